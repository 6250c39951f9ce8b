// What the user is told when the processor refuses a request. On COM and TCP a refused frame (0xAB) leaves
// the queue like an answered one; this says which request it was, once: a request of many frames (the
// reads of a link open, reading or writing all groups, a run of system values) gets one message, and so
// does a run of refused edits from the change scan. A run ends when a frame of another request leaves the
// queue. A call, a save, an effect preset and a linked output are one frame each: each refused one is told.
//
// One box at a time: while the box of a message is open, no refusal is told. The edits of one gesture or
// burst keep leaving the queue while it is open, with the pump's idle level requests between them, so a
// level request does not end a run of edits; closing the box does, and a refused edit after that is told
// again.
//
// No message for the pump's own level requests, nor for frames whose outcome has a message of its own
// (the frames of saving the edited program, a new device ID).
#pragma once

#include "link/ReplyMatch.h"

#include <optional>
#include <string>

class CRefusalNotice
{
public:
    struct Text
    {
        std::string english;
        std::string chinese;
    };
    enum class Request {
        Untold, // no message of this kind: also where no frame has left the queue yet
        Edit,
        Setting,
        ReadSettings,
        ReadGroups,
        WriteGroups,
        Call,
        Save,
        EffectPreset,
        OutputLink
    };

    // Called for every frame that leaves the queue, in order; returns the message to show, if any.
    // toldElsewhere: the frame's outcome has a message of its own.
    std::optional<Text> OnHeadFinished(const HeadFinished& finished, bool toldElsewhere = false);
    // The box of the message told last was closed.
    void OnBoxClosed();
    bool IsBoxOpen() const { return m_boxOpen; }

private:
    struct Key
    {
        Request request = Request::Untold;
        int preset = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const HeadFinished& f);

    Key m_run;              // the request whose frames are leaving the queue
    bool m_told = false;    // its refusal was told
    bool m_boxOpen = false; // the box of the message told last is still open
};
