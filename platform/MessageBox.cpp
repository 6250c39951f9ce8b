#include "platform/MessageBox.h"

#include "platform/AppTitle.h"
#include "platform/Language.h"
#include "platform/ServiceSlot.h"

#include <QPointer>

namespace {

// At most one of the program's boxes is open at a time: a box asked for while another is open takes its
// place, and the one open gives way (it closes, answered with no button). Boxes come from timers, the link
// and the desktop's answers as well as from the user, so two can be asked for at once; the newer one is
// what its caller waits on.
class CQtNotifier final : public CNotifier
{
public:
    QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                                     QMessageBox::StandardButtons buttons) override
    {
        static constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                      QMessageBox::Warning, QMessageBox::Critical,
                                                      QMessageBox::Question};
        if (m_open)
            m_open->done(QMessageBox::NoButton); // its own loop ends once this box's has
        QMessageBox box(icons[static_cast<int>(icon)], caption, text, buttons, parent);
        m_open = &box;
        const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
        if (m_open == &box)
            m_open = nullptr;
        return answer;
    }

private:
    QPointer<QMessageBox> m_open;
};

using Slot = ServiceSlot<CNotifier, CQtNotifier>;

} // namespace

CNotifier& Notifier() { return Slot::Get(); }

std::unique_ptr<CNotifier> SetNotifier(std::unique_ptr<CNotifier> notifier) { return Slot::Set(std::move(notifier)); }

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, MbIcon icon,
                                       QMessageBox::StandardButtons buttons, const QString& caption)
{
    const QString title = caption.isEmpty() ? QString::fromUtf8(kAppTitle) : caption;
    return Notifier().Show(parent, text, title, icon, buttons);
}

QMessageBox::StandardButton MessageBox2(QWidget* parent, const char* english, const char* chinese, MbIcon icon,
                                        QMessageBox::StandardButtons buttons)
{
    return MessageBox(parent, LangText(english, chinese), icon, buttons);
}
