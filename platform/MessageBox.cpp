#include "platform/MessageBox.h"

#include "platform/AppTitle.h"
#include "platform/Language.h"
#include "platform/ServiceSlot.h"

#include <QEventLoop>
#include <QPointer>

namespace {

// At most one of the program's boxes is open at a time: a box asked for while another is open waits until
// that one is closed, so no message is lost and a question keeps the answer the user gives it. Boxes come
// from timers, the link and the desktop's answers as well as from the user, so two can be asked for at once.
class CQtNotifier final : public CNotifier
{
public:
    QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                                     QMessageBox::StandardButtons buttons) override
    {
        static constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                      QMessageBox::Warning, QMessageBox::Critical,
                                                      QMessageBox::Question};
        WaitForTheOpenBox();
        QMessageBox box(icons[static_cast<int>(icon)], caption, text, buttons, parent);
        // The box this one waited for may still be on the stack below, closed: it is no longer open.
        m_open = &box;
        const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
        m_open = nullptr;
        return answer;
    }

private:
    void WaitForTheOpenBox()
    {
        while (m_open && m_open->isVisible()) {
            QEventLoop wait;
            QObject::connect(m_open, &QDialog::finished, &wait, &QEventLoop::quit);
            QObject::connect(m_open, &QObject::destroyed, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }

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
