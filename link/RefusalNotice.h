// What the user is told when the processor refuses a request: one box for each thing the user did, one box
// at a time, and no refusal lost.
//
// On COM and TCP a refused frame (0xAB) leaves the queue like an answered one. A call, a save, an effect
// preset and a linked output are one frame each: each refused one is told. The other requests take many
// frames (the reads of a link open, reading or writing all groups, system values, the edits that the change
// scan frames): once one of their frames was refused and told, the request's run takes every further
// refusal of its kind while its box is open, and after the box closed every frame of that kind that was
// already queued, or that the edits made before the close still bring (the rest of a crossover's octave
// steps). The run ends when all of those have left the queue; a refusal of a frame queued after that is
// told again.
//
// While a box is open, a refusal of another request is held and told, all together in one box, when the
// open box closes.
//
// No message for the pump's own level requests, nor for frames whose outcome has a message of its own
// (the frames of saving the edited program, a new device ID).
#pragma once

#include "link/ReplyMatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRefusalNotice
{
public:
    struct Text
    {
        std::string english;
        std::string chinese;
    };
    enum class Request {
        Untold, // no message of this kind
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
    // What is still on its way at the moment of a call.
    struct Outstanding
    {
        std::uint64_t nextSerial = 0; // every frame queued so far has a smaller serial
        bool editsUnframed = false;   // edits the change scan has still to frame
    };

    // Called for every frame that leaves the queue, in order; returns the message to show now, if any.
    // toldElsewhere: the frame's outcome has a message of its own.
    std::optional<Text> OnHeadFinished(const HeadFinished& finished, const Outstanding& now,
                                       bool toldElsewhere = false);
    // The open box was closed. Returns what was held meanwhile, to be shown next in one box, if anything.
    std::optional<Text> OnBoxClosed(const Outstanding& now);
    bool IsBoxOpen() const { return m_boxOpen; }

private:
    struct Key
    {
        Request request = Request::Untold;
        int preset = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const HeadFinished& f);

    // A request of many frames whose refusal was told (or is held to be told).
    struct Run
    {
        enum class Phase {
            Held,     // its message waits for the open box to close
            Shown,    // its box is open
            Draining, // its box closed while edits from before were still to be framed
            Ending,   // its frames are those with a serial below `end`
        };
        Request request = Request::Untold;
        Phase phase = Phase::Shown;
        std::uint64_t end = 0;
    };
    using Phase = Run::Phase;
    Run* RunOf(Request r);

    std::vector<Run> m_runs;
    std::vector<Text> m_held;
    bool m_boxOpen = false;
};
