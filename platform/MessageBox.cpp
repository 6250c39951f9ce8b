#include "platform/MessageBox.h"

#include "platform/AppTitle.h"
#include "platform/Language.h"
#include "platform/ServiceSlot.h"

namespace {

class CQtNotifier final : public CNotifier
{
public:
    QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                                     QMessageBox::StandardButtons buttons) override
    {
        static constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                      QMessageBox::Warning, QMessageBox::Critical,
                                                      QMessageBox::Question};
        QMessageBox box(icons[static_cast<int>(icon)], caption, text, buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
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
