// What the USB worker asks of the user-interface thread. The worker never touches the queue, the model or
// the parser itself: it calls these through queued calls and waits for the answer.
#pragma once

#include "link/UsbFrame.h"

#include <optional>
#include <span>

enum class UsbIntake {
    NeedMore,   // the reply frame is not complete yet
    Accepted,   // the reply to the frame written arrived: on to the next frame
    Unanswered, // a sound frame that does not answer the frame written (late, duplicate or another's):
                // no answer, so the wait for the real one goes on
    Bad,        // a damaged reply: reopen and write the frame again
    Refused,    // the processor refused the frame (0xAB): pause, reopen and write it again
};

class IUsbLinkClient
{
public:
    virtual ~IUsbLinkClient() = default;
    // The frame to write next, or nothing yet (the worker asks again).
    virtual std::optional<UsbFrame> UsbPoll() = 0;
    // The data bytes of one input report.
    virtual UsbIntake OnUsbBytes(std::span<const BYTE> data) = 0;
    // Forget any reply frame begun so far (before the frame is written again).
    virtual void ResetUsbReceive() = 0;
};
