// Helpers of the reply parser tests: a recording owner, reply frames, fresh process-wide tables.
#pragma once

#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/UsbReceive.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "platform/WinMessage.h"

#include <QCoreApplication>
#include <QObject>

#include <span>
#include <vector>

namespace parsertest {

using Bytes = std::vector<BYTE>;

struct Message
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// Stands for the view: records every window message it receives, in order.
class RecordingOwner : public QObject
{
public:
    std::vector<Message> messages;
    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        const auto* m = static_cast<WinMessageEvent*>(e);
        messages.push_back({m->msg, m->wParam, m->lParam});
        return true;
    }
    // Delivers what was posted and returns everything received so far.
    const std::vector<Message>& Received()
    {
        QCoreApplication::sendPostedEvents(this);
        return messages;
    }
};

inline Bytes Frame(BYTE command, BYTE block, BYTE preset, BYTE item, const Bytes& payload = {}, BYTE id = 0)
{
    return BuildFrame({id, command, block, preset, 0, item}, payload);
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline void ResetTables()
{
    g_aPresets = {};
    ResetSysSettings();
    ResetDeviceIds();
    g_szCurrentPresetName = {};
    ClearUsbReceive();
}

} // namespace parsertest
