// Replaces the message-box notifier for one test and records every box instead of showing it.
#pragma once

#include "platform/MessageBox.h"

#include <QStringList>

#include <memory>

class RecordingNotifier final : public CNotifier
{
public:
    struct Box
    {
        QString text;
        MbIcon icon;
        QString caption;
    };

    // Installs itself; the previous notifier comes back when the returned guard goes.
    static RecordingNotifier* Install()
    {
        auto own = std::make_unique<RecordingNotifier>();
        RecordingNotifier* raw = own.get();
        SetNotifier(std::move(own));
        return raw;
    }

    QMessageBox::StandardButton Show(QWidget*, const QString& text, const QString& caption, MbIcon icon,
                                     QMessageBox::StandardButtons buttons) override
    {
        boxes.push_back({text, icon, caption});
        if (answer != QMessageBox::NoButton)
            return answer;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    }

    QStringList Texts() const
    {
        QStringList out;
        for (const auto& b : boxes)
            out << b.text;
        return out;
    }

    std::vector<Box> boxes;
    QMessageBox::StandardButton answer = QMessageBox::NoButton; // what the "user" presses
};

// Restores the real notifier at the end of a scope.
struct NotifierGuard
{
    RecordingNotifier* rec = RecordingNotifier::Install();
    ~NotifierGuard() { SetNotifier(nullptr); }
};
