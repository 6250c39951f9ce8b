// Keeps what was framed from one program away from another.
//
// A request that brings the processor's program or effect block (the read of the current program, a call of
// a stored group, an effect preset) replaces what the user edits on. From the moment it is queued until its
// answer has been loaded, the change scan frames nothing: what the user edits meanwhile waits in its change
// flags. When its answer is accepted, the frames of what it replaces that are still queued behind it, built
// from the program before, go before they are written.
//
// What the loaded answer does with the edits that waited: the read of the current program keeps them on top
// of the processor's program and frames them again, with the output pairs linked meanwhile; a call or an
// effect preset gives up those of what it replaced, since the user asked for its program instead.
//
// A program file imported while such an answer is awaited replaces the program after the request: the file
// goes to the processor behind it, and the answer, when it comes, loads nothing.
#pragma once

#include "link/ReplyMatch.h"
#include "model/DeviceImage.h"
#include "model/ProgramMerge.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CAudio_Data;
class CCommand;
class CSendData;

class CProgramGate
{
public:
    CProgramGate(CCommand& command, CAudio_Data& data) : m_command(command), m_data(data) {}

    // What the pump queues next: the change scan's frame, or the level request while a program is awaited.
    std::unique_ptr<CSendData> NextChangeFrame();
    // Whether a request that replaces the program is queued, or its answer is still to be loaded.
    bool IsAwaiting() const;

    // Something loads the answers (LoadProgram, LoadEffect); until then a gate's wait ends with the answer.
    void AttachLoader() { m_loader = true; }
    // The read of the current program is about to be queued: the user's edits are told from what the screen
    // shows now.
    void NoteProgramRead();
    // The whole program on screen was just replaced (a program file imported), before anything it queues:
    // the answers to the requests queued until now no longer replace it.
    void NoteProgramReplaced();
    // The send queue's head ended (the command object's head-finished hook).
    void OnHeadFinished(const HeadFinished& f);

    // Output `output` took the values of the other output of its pair (a link made): they are no edit of the
    // user's to keep on top of the program being read.
    void NoteLinkCopy(int output);

    // A pair of outputs: the second takes the first one's values.
    using LinkedPair = std::pair<int, int>;
    // Loads the program received for `preset` (0: the current program). Returns the output pairs the user
    // linked while the current program was read, to be linked again on the loaded program; nothing when the
    // program the answer would replace was replaced since, so nothing was loaded.
    std::optional<std::vector<LinkedPair>> LoadProgram(const DevicePreset& record, int preset);
    // Loads the effect block of the received record; false when nothing was loaded (as for LoadProgram).
    bool LoadEffect(const DevicePreset& record);

private:
    CCommand& m_command;
    CAudio_Data& m_data;

    // What the screen showed when the read of the current program was queued.
    struct AtRead
    {
        ShownProgram shown{};
        std::array<int, 8> links{};
    };
    // An accepted answer that is still to be loaded.
    struct Answer
    {
        BYTE preset = 0;
        bool stale = false; // the program it would replace was replaced after the request
    };
    std::optional<Answer> TakeAnswer();

    std::optional<AtRead> m_atRead;
    std::deque<Answer> m_answers;       // oldest first, as their results arrive
    std::uint64_t m_replacedBefore = 0; // requests with a lower serial were queued before the last import
    bool m_loader = false;
};
