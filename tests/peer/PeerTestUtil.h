// Helpers of the peer tests: hex literals, an independent XOR, waiting for the event loop.
#pragma once

#include "peer/PeerCore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdint>
#include <string_view>
#include <vector>

namespace peertest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Hex(std::string_view text)
{
    Bytes out;
    int nibble = -1;
    for (const char c : text) {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        if (v < 0)
            continue;
        if (nibble < 0)
            nibble = v;
        else {
            out.push_back(static_cast<std::uint8_t>(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

inline Bytes Joined(const std::vector<peer::PeerChunk>& chunks)
{
    Bytes out;
    for (const auto& c : chunks)
        out.insert(out.end(), c.bytes.begin(), c.bytes.end());
    return out;
}

// Runs the event loop until pred holds or 10 s passed (a guard against hanging, not a speed check).
template <typename Pred>
bool WaitFor(Pred pred)
{
    QDeadlineTimer deadline(10000);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace peertest
