// What the pumps may frame while a request that replaces the program waits, and what is left of the queue
// when its answer comes.
#include "ParserTestUtil.h"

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

#include <functional>
#include <vector>

using namespace parsertest;

namespace {

using Answer = CProgramGate::Answer;

// A program whose output 3 gain and effect noise gate are both `value`.
DevicePreset Program(int value)
{
    CAudio_Data p;
    p.GetOutData(3)->SetGain(value);
    p.GetEffectData(0)->SetNoiseGate(value);
    p.GatherDevicePreset();
    return p.GetDeviceImage();
}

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
    // The processor's reply to the head: `record` (its effect block for an effect preset), or `command` alone.
    Bytes ReplyToHead(const DevicePreset& record, BYTE command = 0) const
    {
        const CSendData* head = cmd.GetHead();
        EXPECT_NE(head, nullptr);
        if (!head)
            return {};
        const std::vector<BYTE> request = head->GetFrame();
        Bytes payload;
        if (command == 0) {
            command = request[kFrameOffCommand];
            const bool effect = command == CMD_EFFECT_PRESET;
            const auto first = record.begin() + static_cast<std::ptrdiff_t>(effect ? kEffectBlockOffset : 0);
            payload.assign(first,
                           first + static_cast<std::ptrdiff_t>(effect ? kEffectBlockSize : kDevicePresetPayloadSize));
        }
        return Frame(command, request[kFrameOffBlock], request[kFrameOffPreset], request[kFrameOffItem], payload);
    }
    // The processor answers the head, written, with `record`.
    void Reply(const DevicePreset& record)
    {
        const Bytes reply = ReplyToHead(record);
        cmd.MarkHeadWritten();
        Feed(reply);
    }
    // With the gate listening to the end of each head, as in the link control.
    template <class F>
    void Hooked(F f)
    {
        cmd.SetHeadFinishedHook([this](const HeadFinished& done) { gate.OnHeadFinished(done); });
        f();
        cmd.SetHeadFinishedHook(nullptr);
    }
    // Bytes from the processor through the parser, whether they answer anything or not.
    void Feed(const Bytes& bytes)
    {
        Hooked([&] { cmd.AssembleFrame(bytes); });
    }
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
        Reply(data.GetDeviceImage());
        EXPECT_EQ(Queued(), c.kept);
        data.GetOutData(6)->SetDelay(50);
        EXPECT_EQ(gate.IsAwaiting(), c.replaces) << "until the answer is loaded";
        if (c.replaces) {
            EXPECT_EQ(NextCommand(), CMD_READ_LEVELS);
        }
        if (c.block == BLOCK_EFFECT)
            gate.LoadEffect();
        else if (c.replaces)
            gate.LoadProgram(c.preset);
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
        Reply(data.GetDeviceImage());
        EXPECT_EQ(gate.LoadEffect(), Answer::Loaded);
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
        // Built from the program before the file: it goes with the answer.
        cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 1, ITEM_NONE));
        data.GetOutData(3)->SetGain(11); // the file's value
        gate.NoteProgramReplaced();
        cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 2, ITEM_NONE));
        data.GetOutData(3)->SetGain(12); // an edit after the import waits for the answer
        Reply(DevicePreset{});           // the processor's: every value 0
        EXPECT_EQ(Queued(), std::vector<BYTE>(c.kept, CMD_WRITE_BLOCK)) << "what was queued after the import stays";
        EXPECT_TRUE(gate.IsAwaiting());
        if (c.block == BLOCK_EFFECT)
            EXPECT_EQ(gate.LoadEffect(), Answer::Obsolete);
        else
            EXPECT_EQ(gate.LoadProgram(c.preset).answer, Answer::Obsolete);
        EXPECT_EQ(data.GetOutData(3)->GetGain(), 12) << "nothing was loaded";
        EXPECT_FALSE(gate.IsAwaiting());
        EXPECT_EQ(NextCommand(), CMD_WRITE_ITEM) << "the edit made after the import goes out";
    }
}

// A pair linked while the program is read copies its left output onto the partner in its place among the
// user's edits: a pair unlinked again before the answer leaves the partner a copy of the processor's left
// output, as the same clicks after the read do, with what the user typed on it after the copy.
TEST_F(ProgramGateTest, APairLinkedAndUnlinkedDuringTheReadLeavesThePartnerACopyOfTheProcessorsLeft)
{
    gate.AttachLoader();
    data.GetOutData(0)->SetDelay(50); // the last session's left output
    ClearChangeFlags(data);
    gate.NoteProgramRead();
    cmd.AddCommand(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 0, 0, ITEM_NONE));
    gate.NoteLink(0, 1, [&] { data.GetOutData(1)->CopyFrom(*data.GetOutData(0)); });
    data.GetOutData(1)->GetFilter(2)->SetGainIndex(215); // typed on the partner after the copy

    CAudio_Data processor;
    processor.GetOutData(0)->SetDelay(70);
    processor.GetOutData(0)->SetGain(12);
    processor.GetOutData(1)->SetDelay(100);
    processor.GetOutData(1)->SetGain(33);
    processor.GatherDevicePreset();
    Reply(processor.GetDeviceImage());
    const CProgramGate::ProgramLoad load = gate.LoadProgram(0);
    EXPECT_EQ(load.answer, Answer::Loaded);
    EXPECT_TRUE(load.relink.empty());
    const CAudio_OutData& partner = *data.GetOutData(1);
    EXPECT_EQ(partner.GetDelay(), 70);
    EXPECT_EQ(partner.GetGain(), 12);
    EXPECT_EQ(partner.GetFilter(2)->GetGainIndex(), 215) << "what the user typed after the copy stays";
}

// A program or effect loads only from the reply that ended its request, with the record that reply brought:
// a copy of that reply, or another reply that overwrote the parser's record before the message was handled,
// loads nothing; nor does any copy of an answer that a file made obsolete.
TEST_F(ProgramGateTest, OnlyTheReplyThatEndedItsRequestLoadsWithTheRecordItBrought)
{
    struct Case
    {
        const char* what;
        BYTE command;
        BYTE block;
        BYTE preset;
        bool imported; // a file imported while the answer was awaited
    };
    const DevicePreset processor = Program(40);
    const DevicePreset other = Program(50);
    gate.AttachLoader();
    for (const bool imported : {false, true}) {
        for (const Case& c : {Case{"a call", CMD_RECALL_PRESET, BLOCK_PROGRAM, 3, imported},
                              Case{"the read", CMD_READ_PRESET, BLOCK_PROGRAM, 0, imported},
                              Case{"an effect preset", CMD_EFFECT_PRESET, BLOCK_EFFECT, 24, imported}}) {
            SCOPED_TRACE(testing::Message() << c.what << (c.imported ? ", a file imported" : ""));
            const bool effect = c.block == BLOCK_EFFECT;
            const auto value = [&] {
                return effect ? data.GetEffectData(0)->GetNoiseGate() : data.GetOutData(3)->GetGain();
            };
            Hooked([&] { cmd.ClearQueue(); });
            data.GetOutData(3)->SetGain(10);
            data.GetEffectData(0)->SetNoiseGate(10);
            ClearChangeFlags(data);
            if (c.command == CMD_READ_PRESET)
                gate.NoteProgramRead();
            cmd.AddCommand(BuildCommandFrame(data, c.command, c.block, c.preset, 0, ITEM_NONE));
            const Bytes copy = ReplyToHead(processor);
            const Bytes another = ReplyToHead(other);
            if (c.imported) {
                data.GetOutData(3)->SetGain(11);
                data.GetEffectData(0)->SetNoiseGate(11);
                gate.NoteProgramReplaced();
            }
            Reply(processor);
            // The same reply again, and one with another program, before the messages are handled.
            Feed(copy);
            Feed(another);
            const auto load = [&] { return effect ? gate.LoadEffect() : gate.LoadProgram(c.preset).answer; };
            EXPECT_EQ(load(), c.imported ? Answer::Obsolete : Answer::Loaded);
            EXPECT_EQ(value(), c.imported ? 11 : 40) << "the reply that ended the request, or the file";
            EXPECT_EQ(load(), Answer::Stray) << "the copy";
            EXPECT_EQ(load(), Answer::Stray) << "the other reply";
            EXPECT_EQ(value(), c.imported ? 11 : 40);
            EXPECT_FALSE(gate.IsAwaiting());
        }
    }
}

// What the screen shows waits for the read of the current program to be merged from the moment the read is
// queued until its answer is loaded; a read refused, given up or gone with its link, or a program file
// imported meanwhile, brings nothing to merge, and the wait ends there.
TEST_F(ProgramGateTest, TheReadIsAwaitedUntilItsAnswerIsLoadedOrItBringsNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> end;
        bool awaited; // afterwards, until the answer's message is handled
    };
    const Case cases[] = {
        {"answered", [this] { Reply(data.GetDeviceImage()); }, true},
        {"refused",
         [this] {
             const Bytes refusal = ReplyToHead({}, CMD_NAK);
             cmd.MarkHeadWritten();
             Feed(refusal);
         },
         false},
        {"given up", [this] { Hooked([&] { cmd.RemoveHead(); }); }, false},
        {"gone with the link", [this] { Hooked([&] { cmd.ClearQueue(); }); }, false},
        {"a file imported", [this] { gate.NoteProgramReplaced(); }, false},
    };
    gate.AttachLoader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hooked([&] { cmd.ClearQueue(); });
        EXPECT_FALSE(gate.AwaitsRead());
        gate.NoteProgramRead();
        cmd.AddCommand(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 0, 0, ITEM_NONE));
        EXPECT_TRUE(gate.AwaitsRead());
        c.end();
        EXPECT_EQ(gate.AwaitsRead(), c.awaited);
        gate.LoadProgram(0);
        EXPECT_FALSE(gate.AwaitsRead());
    }
}

// Answers accepted before their messages are handled wait for them, each paired with its own request by kind
// and group, whatever order the messages come in; and those accepted before the link went are still loaded,
// since they ended their requests.
TEST_F(ProgramGateTest, EachMessageLoadsTheAnswerToItsOwnRequest)
{
    gate.AttachLoader();
    cmd.AddCommand(BuildCommandFrame(data, CMD_RECALL_PRESET, BLOCK_PROGRAM, 3, 0, ITEM_NONE));
    cmd.AddCommand(BuildCommandFrame(data, CMD_EFFECT_PRESET, BLOCK_EFFECT, 24, 0, ITEM_NONE));
    cmd.AddCommand(BuildCommandFrame(data, CMD_RECALL_PRESET, BLOCK_PROGRAM, 13, 0, ITEM_NONE));
    for (const int value : {30, 24, 13})
        Reply(Program(value));
    // The link went with a read of a group still queued, before a message was handled.
    cmd.AddCommand(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 5, 0, ITEM_NONE));
    Hooked([&] { cmd.ClearQueue(); });
    ASSERT_TRUE(gate.IsAwaiting());
    const auto gain = [&] { return data.GetOutData(3)->GetGain(); };

    EXPECT_EQ(gate.LoadEffect(), Answer::Loaded);
    EXPECT_EQ(data.GetEffectData(0)->GetNoiseGate(), 24);
    EXPECT_EQ(gate.LoadProgram(13).answer, Answer::Loaded);
    EXPECT_EQ(gain(), 13);
    EXPECT_EQ(gate.LoadProgram(3).answer, Answer::Loaded);
    EXPECT_EQ(gain(), 30);
    EXPECT_EQ(gate.LoadProgram(3).answer, Answer::Stray) << "each answer loads once";
    EXPECT_FALSE(gate.IsAwaiting());
}

} // namespace
