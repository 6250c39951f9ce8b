// Saves into groups asked while the processor's program is awaited (the read after connecting, a call), and
// what each one stores.
//
// A save stores what the screen stood for the moment it was pressed, whatever the user asks around it. It keeps
// its place in the send queue (CSendDataQueue::Keep), so every request asked after it waits behind it in the
// order asked. Its picture of the screen stays with the program gate (CProgramGate::NoteSaveAsked), which lays
// every answer loaded after the press beneath what the user did before it: so the picture is what the save
// stands for, by what came last before it:
// - the read: the processor's program with what the user did until the save replayed over it in order (the
//   edits, and the output pairs linked, each copy in its place among them); after a read that ended
//   unanswered, the same over what the screen showed at the read;
// - a call: the called program with the edits made after the call was pressed;
// - a program file: the file with what was edited on it since;
// - an effect preset: beside the rest, the preset's effect block with the effect edits made after its press.
// Once what the processor holds is known again (the read's answer, a call's, an effect preset's), the queue
// takes what waits in order, up to the first save still behind a call or an effect preset whose answer is to
// come; each save released becomes the item writes that take the processor from what it holds at that point to
// what the save stands for, then the save itself. Nothing the user does after the save is in it; it goes out
// behind the save.
//
// User-interface thread only.
#pragma once

#include "link/SendDataQueue.h"
#include "model/DeviceImage.h"
#include "model/ProgramMerge.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CAudio_Data;
class CCommand;

class CHeldSaves
{
public:
    // What the processor holds once everything released has gone out, as far as it is known.
    struct Holds
    {
        DevicePreset image{};
        bool program = true; // false behind a call, until its answer is loaded
        bool effect = true;  // false behind an effect preset, until its answer is loaded
    };
    struct Released
    {
        Holds holds{};
        // The serials of the frames of each download of the edited program (group 0): first, end excluded.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> downloads{};
    };
    // The picture of the save that keeps `place`, taken over every answer loaded since its press.
    using PictureOf = std::function<ShownProgram(CSendDataQueue::Place)>;

    bool IsEmpty() const { return m_saves.empty(); }
    // Whether a save that waits was asked after the request numbered `serial`.
    bool HoldsAfter(std::uint64_t serial) const
    {
        return std::any_of(m_saves.begin(), m_saves.end(), [serial](const Save& s) { return s.place > serial; });
    }
    // A save into `group` (0: the download of the edited program) keeps `place`.
    void Add(CSendDataQueue::Place place, int group) { m_saves.push_back({place, group}); }
    // What the processor holds is known: the program an answer brought (the read's, a call's), or what the
    // screen showed when the request that would have brought it ended unanswered.
    void Known(const DevicePreset& program) { m_base = program; }
    // An effect preset's answer: the processor holds its effect block, and an everyday preset (`preset`) puts
    // input C's effect into its mode.
    void KnownEffect(const DevicePreset& record, int preset);
    bool IsKnown() const { return m_base.has_value(); }
    // The queue takes what waits, up to the first save whose program is not known yet; nothing while what the
    // processor holds is unknown. `data` is the program on screen, which frames are built with (never from).
    Released ReleaseHeld(CCommand& command, CAudio_Data& data, const PictureOf& pictureOf);
    // The link went, and the queue with it: returns how many downloads of the edited program went along.
    int Drop();

private:
    struct Save
    {
        CSendDataQueue::Place place = 0;
        int group = 0;
    };
    CSendDataQueue::Frames FramesOf(const Save& save, Released& out, CAudio_Data& data, const ShownProgram& picture,
                                    std::uint64_t firstSerial) const;
    static void Passing(const CSendData& frame, Holds& holds);

    std::vector<Save> m_saves;
    std::optional<DevicePreset> m_base; // what the processor holds before what is still queued
};
