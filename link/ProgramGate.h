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
#pragma once

#include "link/ReplyMatch.h"
#include "model/DeviceImage.h"
#include "model/ProgramMerge.h"

#include <array>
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
    // The send queue's head ended (the command object's head-finished hook).
    void OnHeadFinished(const HeadFinished& f);

    // Output `output` took the values of the other output of its pair (a link made): they are no edit of the
    // user's to keep on top of the program being read.
    void NoteLinkCopy(int output);

    // A pair of outputs: the second takes the first one's values.
    using LinkedPair = std::pair<int, int>;
    // Loads the program received for `preset` (0: the current program). Returns the output pairs the user
    // linked while the current program was read, to be linked again on the loaded program.
    std::vector<LinkedPair> LoadProgram(const DevicePreset& record, int preset);
    // Loads the effect block of the received record.
    void LoadEffect(const DevicePreset& record);

private:
    CCommand& m_command;
    CAudio_Data& m_data;

    // What the screen showed when the read of the current program was queued.
    struct AtRead
    {
        ShownProgram shown{};
        std::array<int, 8> links{};
    };
    std::optional<AtRead> m_atRead;
    bool m_answered = false; // an answer that replaces the program was accepted and not yet loaded
    bool m_loader = false;
};
