// What the pumps may frame while a request that replaces the program waits, and what is left of the queue
// when its answer comes.
#include "link/Command.h"
#include "link/ProgramGate.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct GateCase
{
    const char* what;
    BYTE command;
    BYTE block;
    BYTE preset;
    bool replaces;          // the scan is held while it waits, until its answer is loaded
    std::vector<BYTE> kept; // commands of the frames queued behind it that stay after its answer
    BYTE editAfterLoad;     // what the scan makes of an edit made while it waited, once it is loaded
};

class ProgramGateTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearChangeFlags(data); }
    BYTE NextCommand() { return gate.NextChangeFrame()->GetCommand(); }
    std::vector<BYTE> Queued() const
    {
        std::vector<BYTE> out;
        cmd.ForEachQueued([&out](const CSendData& f) { out.push_back(f.GetCommand()); });
        return out;
    }
    // What the user and the view queue behind the request: an output's item, a linked output's block, a
    // system value and an effect item.
    void QueueBehind()
    {
        data.GetOutData(3)->SetGain(20);
        cmd.AddCommand(GetNextChangeFrame(data));
        cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 1, ITEM_NONE));
        cmd.AddCommand(BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_MODE, 0));
        data.GetEffectData(0)->SetNoiseGate(30);
        cmd.AddCommand(GetNextChangeFrame(data));
    }

    CCommand cmd;
    CAudio_Data data;
    CProgramGate gate{cmd, data};
};

TEST_F(ProgramGateTest, TheScanWaitsForTheAnswerAndWhatWasBuiltBeforeItGoes)
{
    const GateCase cases[] = {
        {"a call gives the edit up", CMD_RECALL_PRESET, BLOCK_PROGRAM, 3, true, {CMD_WRITE_ITEM}, CMD_READ_LEVELS},
        {"the read of the current program keeps the edit",
         CMD_READ_PRESET,
         BLOCK_PROGRAM,
         0,
         true,
         {CMD_WRITE_ITEM},
         CMD_WRITE_ITEM},
        {"an effect preset gives up effect edits only",
         CMD_EFFECT_PRESET,
         BLOCK_EFFECT,
         24,
         true,
         {CMD_WRITE_ITEM, CMD_WRITE_BLOCK, CMD_WRITE_ITEM},
         CMD_WRITE_ITEM},
        {"the read of a stored group replaces nothing",
         CMD_READ_PRESET,
         BLOCK_PROGRAM,
         5,
         false,
         {CMD_WRITE_ITEM, CMD_WRITE_BLOCK, CMD_WRITE_ITEM, CMD_WRITE_ITEM},
         CMD_WRITE_ITEM},
    };
    gate.AttachLoader();
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        cmd.ClearQueue();
        ClearChangeFlags(data);
        gate.OnHeadFinished({HeadEnd::Cleared});
        if (c.command == CMD_READ_PRESET && c.preset == 0)
            gate.NoteProgramRead();
        cmd.AddCommand(BuildCommandFrame(data, c.command, c.block, c.preset, 0, ITEM_NONE));
        cmd.GetHead()->SetPending(false);
        cmd.MarkHeadWritten();
        ASSERT_EQ(gate.IsAwaiting(), c.replaces);
        data.GetOutData(6)->SetDelay(40);
        EXPECT_EQ(NextCommand(), c.replaces ? CMD_READ_LEVELS : CMD_WRITE_ITEM) << "while it is queued";
        EXPECT_EQ(HasPendingChanges(data), c.replaces) << "the edit waits in its flag";
        QueueBehind();

        // The answer: what was built from the program before and waits behind it goes.
        const DevicePreset record = data.GetDeviceImage();
        cmd.RemoveHead();
        gate.OnHeadFinished({HeadEnd::Answered, c.command, c.block, c.preset});
        EXPECT_EQ(Queued(), c.kept);
        data.GetOutData(6)->SetDelay(50);
        EXPECT_EQ(gate.IsAwaiting(), c.replaces) << "until the answer is loaded";
        if (c.replaces) {
            EXPECT_EQ(NextCommand(), CMD_READ_LEVELS);
        }
        if (c.block == BLOCK_EFFECT)
            gate.LoadEffect(record);
        else if (c.replaces)
            gate.LoadProgram(record, c.preset);
        EXPECT_FALSE(gate.IsAwaiting());
        EXPECT_EQ(NextCommand(), c.editAfterLoad);
    }
}

// Without anything that loads answers (the link on its own), the wait ends with the answer.
TEST_F(ProgramGateTest, WithoutALoaderTheWaitEndsWithTheAnswer)
{
    cmd.AddCommand(BuildCommandFrame(data, CMD_RECALL_PRESET, BLOCK_PROGRAM, 2, 0, ITEM_NONE));
    data.GetOutData(6)->SetDelay(40);
    EXPECT_EQ(NextCommand(), CMD_READ_LEVELS);
    cmd.RemoveHead();
    gate.OnHeadFinished({HeadEnd::Answered, CMD_RECALL_PRESET, BLOCK_PROGRAM, 2});
    EXPECT_FALSE(gate.IsAwaiting());
    EXPECT_EQ(NextCommand(), CMD_WRITE_ITEM);
}

// An effect preset gives up the effect edits made while it was awaited; edits elsewhere go out. An everyday
// preset puts input C's effect into its mode, whatever the program loaded meanwhile brought.
TEST_F(ProgramGateTest, AnEffectPresetGivesUpEffectEditsAndSetsInputCsMode)
{
    struct Case
    {
        int preset;
        BYTE modeAfter;
    };
    gate.AttachLoader();
    for (const Case c : {Case{24, 4}, Case{28, 8}, Case{25, 0}}) {
        SCOPED_TRACE(c.preset);
        ClearChangeFlags(data);
        data.GetInData(kInputC)->SetEffectModeBytes(0);
        cmd.AddCommand(BuildCommandFrame(data, CMD_EFFECT_PRESET, BLOCK_EFFECT, c.preset, 0, ITEM_NONE));
        data.GetEffectData(0)->SetNoiseGate(30);
        data.GetOutData(6)->SetDelay(40);
        cmd.RemoveHead();
        gate.OnHeadFinished({HeadEnd::Answered, CMD_EFFECT_PRESET, BLOCK_EFFECT, static_cast<BYTE>(c.preset)});
        EXPECT_TRUE(gate.LoadEffect(data.GetDeviceImage()));
        const auto frame = gate.NextChangeFrame();
        EXPECT_EQ(frame->GetData()[kFrameOffBlock], BLOCK_OUTPUT) << "the output's edit goes";
        EXPECT_FALSE(HasPendingChanges(data)) << "the effect's edit was given up";
        const std::array<BYTE, 4> modes = {c.modeAfter, c.modeAfter, c.modeAfter, c.modeAfter};
        EXPECT_EQ(data.GetInData(kInputC)->GetEffectModeBytes(), modes);
    }
}

// A program file imported while an answer is awaited replaces the program after the request: the answer loads
// nothing, and what was queued after the import stays.
TEST_F(ProgramGateTest, AnAnswerToARequestQueuedBeforeAnImportLoadsNothing)
{
    struct Case
    {
        const char* what;
        BYTE command;
        BYTE block;
        BYTE preset;
        std::size_t kept; // of the two output blocks queued behind it
    };
    gate.AttachLoader();
    for (const Case& c : {Case{"a call", CMD_RECALL_PRESET, BLOCK_PROGRAM, 3, 1},
                          Case{"the read", CMD_READ_PRESET, BLOCK_PROGRAM, 0, 1},
                          Case{"an effect preset", CMD_EFFECT_PRESET, BLOCK_EFFECT, 24, 2}}) {
        SCOPED_TRACE(c.what);
        cmd.ClearQueue();
        ClearChangeFlags(data);
        if (c.preset == 0 && c.command == CMD_READ_PRESET)
            gate.NoteProgramRead();
        cmd.AddCommand(BuildCommandFrame(data, c.command, c.block, c.preset, 0, ITEM_NONE));
        const std::uint64_t request = cmd.GetHead()->GetSerial();
        // Built from the program before the file: it goes with the answer.
        cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 1, ITEM_NONE));
        data.GetOutData(3)->SetGain(11); // the file's value
        gate.NoteProgramReplaced();
        cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 2, ITEM_NONE));
        data.GetOutData(3)->SetGain(12); // an edit after the import waits for the answer
        const DevicePreset record{};     // the processor's: every value 0
        cmd.RemoveHead();
        gate.OnHeadFinished({HeadEnd::Answered, c.command, c.block, c.preset, 0, 0, true, false, false, request});
        EXPECT_EQ(Queued(), std::vector<BYTE>(c.kept, CMD_WRITE_BLOCK)) << "what was queued after the import stays";
        EXPECT_TRUE(gate.IsAwaiting());
        if (c.block == BLOCK_EFFECT)
            EXPECT_FALSE(gate.LoadEffect(record));
        else
            EXPECT_FALSE(gate.LoadProgram(record, c.preset).has_value());
        EXPECT_EQ(data.GetOutData(3)->GetGain(), 12) << "nothing was loaded";
        EXPECT_FALSE(gate.IsAwaiting());
        EXPECT_EQ(NextCommand(), CMD_WRITE_ITEM) << "the edit made after the import goes out";
    }
}

// A pair linked while the program is read copies its left output onto the partner: that copy is the pair's,
// not an edit of the user's, so a pair unlinked again before the answer leaves the partner the processor's.
TEST_F(ProgramGateTest, APairLinkedAndUnlinkedDuringTheReadLeavesThePartnerTheProcessors)
{
    gate.AttachLoader();
    data.GetOutData(0)->SetDelay(50); // the last session's left output
    ClearChangeFlags(data);
    gate.NoteProgramRead();
    data.GetOutData(1)->CopyFrom(*data.GetOutData(0));
    gate.NoteLinkCopy(1);
    data.GetOutData(1)->GetFilter(2)->SetGainIndex(215); // typed on the partner after the copy

    CAudio_Data processor;
    processor.GetOutData(1)->SetDelay(100);
    processor.GetOutData(1)->SetGain(33);
    processor.GatherDevicePreset();
    EXPECT_TRUE(gate.LoadProgram(processor.GetDeviceImage(), 0)->empty());
    const CAudio_OutData& partner = *data.GetOutData(1);
    EXPECT_EQ(partner.GetDelay(), 100);
    EXPECT_EQ(partner.GetGain(), 33);
    EXPECT_EQ(partner.GetFilter(2)->GetGainIndex(), 215) << "what the user typed after the copy stays";
}

} // namespace
