// A window that records the WinMessages it receives.
#pragma once

#include "platform/WinMessage.h"

#include <QObject>

#include <vector>

// Keeps each WinMessageEvent delivered to it in arrival order in got and passes every other event
// to QObject.
class WinMessageRecorder : public QObject
{
public:
    struct Msg
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };

    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        const auto* m = static_cast<WinMessageEvent*>(e);
        got.push_back({m->msg, m->wParam, m->lParam});
        return true;
    }

    // Counts the recorded messages whose code equals msg.
    std::size_t Count(UINT msg) const
    {
        std::size_t n = 0;
        for (const auto& m : got)
            n += m.msg == msg ? 1 : 0;
        return n;
    }

    std::vector<Msg> got;
};
