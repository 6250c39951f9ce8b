// Saves into groups asked while the program's read after connecting is awaited, and what each one stores.
//
// A save stores what the screen stood for the moment it was pressed, whatever the user asks around it. It keeps
// its place in the send queue (CSendDataQueue::Keep), so every request asked after it waits behind it in the
// order asked. When the read's answer is accepted, or the read ends unanswered, the queue takes everything in
// that order, and each save becomes the item writes that take the processor from what it holds at that point
// to what the save stands for, then the save itself. What it stands for, by what came last before it:
// - the read: the processor's program with what the user did until the save replayed over it in order (the
//   edits, and the output pairs linked, each copy in its place among them); after a read that ended
//   unanswered, the same over what the screen showed at the read;
// - a call: the called program, which the screen takes whole when it arrives (edits made before are given up);
// - a program file: the file with what was edited on it since;
// - an effect preset: beside the rest, the preset's effect block, which the screen takes whole.
// Nothing the user does after the save is in it; it goes out behind the save.
//
// User-interface thread only.
#pragma once

#include "link/ProgramGate.h"
#include "link/SendDataQueue.h"
#include "model/DeviceImage.h"
#include "model/ProgramMerge.h"

#include <cstdint>
#include <memory>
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

    bool IsEmpty() const { return m_saves.empty(); }
    // A save into `group` (0: the download of the edited program) keeps `place`: `shown` is the screen at the
    // press, `read` what the user did since the read it waits for (the first save's counts).
    void Add(CSendDataQueue::Place place, int group, ShownProgram shown, std::shared_ptr<const ReadRecord> read);
    // The queue takes what waits; `answer` is the read's record, or null when the read ended unanswered.
    // `data` is the program on screen, which frames are built with (never from).
    Released Release(CCommand& command, CAudio_Data& data, const DevicePreset* answer);
    // The link went, and the queue with it: returns how many downloads of the edited program went along.
    int Drop();

private:
    struct Save
    {
        CSendDataQueue::Place place = 0;
        int group = 0;
        ShownProgram shown{};
    };
    struct Walk
    {
        const DevicePreset& received;
        bool behindFile = false; // the saves released from here on stand on a program file, not on the read
        Released out{};
    };
    CSendDataQueue::Frames FramesOf(const Save& save, Walk& walk, CAudio_Data& data, std::uint64_t firstSerial) const;
    static void Passing(const CSendData& frame, Walk& walk);

    std::vector<Save> m_saves;
    std::shared_ptr<const ReadRecord> m_read;
};
