// What the user is told when the processor refuses a request: one box for each thing the user did, one box
// at a time, and no refusal lost.
//
// On COM and TCP a refused frame (0xAB) leaves the queue like an answered one. A call, a save, an effect
// preset and a linked output are one frame each: each refused one is told. The other requests take many
// frames (the reads of a link open, reading or writing all groups, system values, the edits that the change
// scan frames): once one of their frames was refused and told, the request's run takes every further
// refusal of its kind while its box is open, and after the box closed every frame of that kind that was
// already queued, or that the edits made before the close still bring (an edit not yet framed, the rest of
// a crossover's octave steps). An edit made after the close is a new thing: its refusal is told in a box
// of its own, even while the run's frames still go out. The run ends when all of its frames have left the
// queue; a refusal of a frame queued after that is told again.
//
// While a box is open, a refusal of another request is held and told, all together in one box, when the
// open box closes.
//
// No message for the pump's own level requests, nor for frames whose outcome has a message of its own
// (the frames of saving the edited program, a new device ID).
#pragma once

#include "link/ReplyMatch.h"
#include "model/ChangeScan.h"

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
        std::uint64_t nextSerial = 0;     // every frame queued so far has a smaller serial
        std::vector<ChangeItem> unframed; // the items the change scan has still to frame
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
    };
    static Key KeyOf(const HeadFinished& f);

    // A request of many frames whose refusal was told (or is held to be told).
    struct Run
    {
        enum class Phase {
            Held,   // its message waits for the open box to close
            Shown,  // its box is open: every refusal of its kind is its own
            Closed, // its box closed: its frames are those queued before, and those its edits still bring
        };
        // An edit made before the box closed that was still to be framed then. Once it is framed in full
        // (seen at the first frame to leave after that), its frames are those of its item with a serial
        // below `end`; a later frame of the item carries a later edit.
        struct Owed
        {
            ChangeItem item;
            std::optional<std::uint64_t> end;
        };
        Request request = Request::Untold;
        Phase phase = Phase::Shown;
        std::uint64_t end = 0; // closed: the frames queued before the close have a smaller serial
        std::vector<Owed> owed;

        // Whether `f`, a frame of the run's kind, is one of its frames.
        bool Takes(const HeadFinished& f) const;
        // Every frame of the run has left the queue before `f`.
        bool EndsBefore(const HeadFinished& f) const;
    };
    using Phase = Run::Phase;

    std::vector<Run> m_runs;
    std::vector<Text> m_held;
    bool m_boxOpen = false;
};
