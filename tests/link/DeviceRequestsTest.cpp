// The view's explicit requests: the frames they queue with their marks, the busy period and the save
// confirmation driven by what happens to the frames, and the model effects of the processor's answers.
#include "ManualLinkTimers.h"
#include "ParserTestUtil.h"

#include "link/DeviceRequests.h"
#include "link/LinkControl.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/FrameBuilders.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

using namespace parsertest;

namespace {

class DeviceRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTables();
        g_nLinkType = kLinkCom;
        g_nDeviceId = 37;
        g_nLanguage = 1;
        m_data.ResetOutputLinks();
        m_command.SetOwner(&m_owner);
    }
    void TearDown() override
    {
        g_nDeviceId = 0;
        g_nLinkType = kLinkNone;
    }

    std::vector<CSendData*> Queue()
    {
        std::vector<CSendData*> out;
        std::vector<std::unique_ptr<CSendData>> held;
        const auto hook = m_command.GetHeadFinishedHook();
        m_command.SetHeadFinishedHook(nullptr);
        while (m_command.GetCount() > 0) {
            // Re-queue copies so the queue stays as it was.
            auto copy = std::make_unique<CSendData>();
            const CSendData* h = m_command.GetHead();
            copy->SetData(h->GetFrame());
            copy->SetLongWait(h->IsLongWait());
            copy->SetLastRead(h->IsLastRead());
            copy->SetLastWrite(h->IsLastWrite());
            held.push_back(std::move(copy));
            m_command.RemoveHead();
        }
        m_command.SetHeadFinishedHook(hook);
        for (auto& r : held) {
            out.push_back(r.get());
            m_command.AddCommand(std::move(r));
        }
        return out;
    }

    // The processor's reply to the head frame: written first, then answered.
    void Reply(BYTE command, const Bytes& payload = {})
    {
        const CSendData* head = m_command.GetHead();
        ASSERT_NE(head, nullptr);
        const BYTE* f = head->GetData();
        m_command.MarkHeadWritten();
        m_command.AssembleFrame(Frame(command, f[kFrameOffBlock], f[kFrameOffPreset], f[kFrameOffItem], payload));
    }

    int Busy() const { return m_link.Busy(); }

    // Hands the parser's messages posted since the last call to the requests, as the view does; returns what
    // the requests said of each.
    std::vector<bool> Deliver()
    {
        std::vector<bool> handled;
        const std::vector<Message>& got = m_owner.Received();
        for (; m_delivered < got.size(); ++m_delivered)
            handled.push_back(
                m_requests.OnResultMessage(got[m_delivered].msg, got[m_delivered].wParam, got[m_delivered].lParam));
        return handled;
    }

    RecordingOwner m_owner;
    CCommand m_command;
    CAudio_Data m_data;
    // Only for its busy period: no link is opened, the test says whether one is.
    CLinkControl m_link{m_command, m_data, &m_owner, std::make_unique<ManualLinkTimers>()};
    bool m_connected = true;
    int m_busyStarts = 0;
    std::vector<bool> m_saves;
    int m_exports = 0;
    int m_programsLoaded = 0;
    std::size_t m_delivered = 0;
    std::vector<std::pair<bool, int>> m_idChanges;
    CDeviceRequests m_requests{
        m_command, m_data, m_link.Gate(),
        CDeviceRequests::Hooks{
            .connected = [this] { return m_connected; },
            .startBusy =
                [this] {
                    m_link.SetBusy();
                    ++m_busyStarts;
                },
            .busyDone = [this] { m_link.OnBusyDone(); },
            .saveFinished = [this](bool saved, bool) { m_saves.push_back(saved); },
            .programLoaded = [this] { ++m_programsLoaded; },
            .allPresetsRead = [this] { ++m_exports; },
            .deviceIdFinished = [this](bool changed, int id, bool) { m_idChanges.emplace_back(changed, id); },
        }};
    const bool m_attached = [this] {
        m_requests.AttachHeadHook();
        return true;
    }();
};

struct Marks
{
    bool longWait;
    bool lastRead;
    bool lastWrite;
};

void ExpectMarks(const CSendData* f, Marks m)
{
    EXPECT_EQ(f->IsLongWait(), m.longWait);
    EXPECT_EQ(f->IsLastRead(), m.lastRead);
    EXPECT_EQ(f->IsLastWrite(), m.lastWrite);
}

// A request the view queues: long-wait, marked last read when asked.
std::unique_ptr<CSendData> LongWait(std::unique_ptr<CSendData> frame, bool lastRead = false)
{
    frame->SetLongWait(true);
    frame->SetLastRead(lastRead);
    return frame;
}

void ExpectHeader(const CSendData* f, BYTE command, BYTE block, BYTE preset, BYTE channel, BYTE item)
{
    const auto& b = f->GetFrame();
    ASSERT_GE(b.size(), 14u);
    EXPECT_EQ(b[kFrameOffDeviceId], 37);
    EXPECT_EQ(b[kFrameOffCommand], command);
    EXPECT_EQ(b[kFrameOffBlock], block);
    EXPECT_EQ(b[kFrameOffPreset], preset);
    EXPECT_EQ(b[kFrameOffChannel], channel);
    EXPECT_EQ(b[kFrameOffItem], item);
}

TEST_F(DeviceRequestsTest, NothingIsQueuedWithoutALink)
{
    m_connected = false;
    EXPECT_FALSE(m_requests.ReadAllPresets());
    EXPECT_FALSE(m_requests.DownloadAllPresets());
    m_requests.SendCommandA4(2);
    m_requests.StorePreset(0);
    m_requests.StorePreset(4);
    m_requests.SendDeviceAddress(5);
    m_requests.QueueParam(6, 3, 0);
    EXPECT_EQ(m_command.GetCount(), 0);
    EXPECT_EQ(m_busyStarts, 0);
    EXPECT_EQ(g_nDeviceId, 37);
    EXPECT_FALSE(m_requests.IsSavePending());
}

TEST_F(DeviceRequestsTest, ReadAllQueuesTwentyReadsWithTheLastMarked)
{
    ASSERT_TRUE(m_requests.ReadAllPresets());
    const auto q = Queue();
    ASSERT_EQ(q.size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        ExpectHeader(q[n - 1], 0xA8, 0, static_cast<BYTE>(n), 0, 0xFF);
        ExpectMarks(q[n - 1], {true, n == 20, false});
    }
    EXPECT_EQ(Busy(), 1);
}

TEST_F(DeviceRequestsTest, EffectPresetIsALongWaitLastRead)
{
    m_requests.SendCommandA4(6);
    const auto q = Queue();
    ASSERT_EQ(q.size(), 1u);
    ExpectHeader(q[0], 0xA4, 3, 6, 0, 0xFF);
    ExpectMarks(q[0], {true, true, false});
    EXPECT_EQ(q[0]->GetLength(), 22);
    EXPECT_EQ(Busy(), 1);
}

TEST_F(DeviceRequestsTest, DownloadAllAlternatesNamesAndImages)
{
    for (int n = 1; n <= 20; ++n) {
        auto& image = g_aPresets[static_cast<std::size_t>(n - 1)];
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<BYTE>(n * 7 + i);
    }
    ASSERT_TRUE(m_requests.DownloadAllPresets());
    const auto q = Queue();
    ASSERT_EQ(q.size(), 40u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const auto& image = g_aPresets[static_cast<std::size_t>(n - 1)];
        const CSendData* name = q[2 * (n - 1)];
        const CSendData* write = q[2 * (n - 1) + 1];
        ExpectHeader(name, 0xA1, 5, static_cast<BYTE>(n), 0, 4);
        ExpectMarks(name, {true, false, false});
        EXPECT_TRUE(std::equal(image.begin() + kPresetNameOffset, image.end(), name->GetData() + kFrameHeaderSize));
        ExpectHeader(write, 0xA7, 0, static_cast<BYTE>(n), 0, 0);
        ExpectMarks(write, {true, false, n == 20});
        ASSERT_EQ(write->GetLength(), 1222);
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1208, write->GetData() + kFrameHeaderSize));
    }
    EXPECT_EQ(Busy(), 1);
}

TEST_F(DeviceRequestsTest, StoreIntoAGroupIsOneMarkedSaveFrame)
{
    ClearChangeFlags(m_data); // the program on screen went out
    m_requests.StorePreset(7);
    const auto q = Queue();
    ASSERT_EQ(q.size(), 1u);
    ExpectHeader(q[0], 0xA5, 0, 7, 0, 0);
    ExpectMarks(q[0], {false, false, true});
    EXPECT_EQ(m_busyStarts, 0);
    EXPECT_FALSE(m_requests.IsSavePending());
}

// An edit the pump has not framed yet goes before a group's save, so the processor saves it.
TEST_F(DeviceRequestsTest, AnEditNotFramedYetGoesBeforeAGroupsSave)
{
    ClearChangeFlags(m_data);
    m_data.GetOutData(3)->SetGain(150);
    m_requests.StorePreset(7);
    const auto q = Queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0]->GetCommand(), CMD_WRITE_ITEM);
    EXPECT_EQ(q[0]->GetData()[kFrameOffBlock], BLOCK_OUTPUT);
    EXPECT_EQ(q[0]->GetData()[kFrameOffChannel], 3);
    ExpectHeader(q[1], 0xA5, 0, 7, 0, 0);
    EXPECT_FALSE(HasPendingChanges(m_data));
}

TEST_F(DeviceRequestsTest, StoreOfTheEditedProgramSendsSelectorThenImage)
{
    g_sysSettings[kSysSourceByte] = 0x21;
    m_data.GetOutData(3)->SetGain(150);
    m_requests.StorePreset(0);
    const auto q = Queue();
    ASSERT_EQ(q.size(), 2u);
    ExpectHeader(q[0], 0xA1, 6, 0, 0, 6);
    ExpectMarks(q[0], {true, false, false});
    EXPECT_EQ(q[0]->GetData()[kFrameHeaderSize], 0x21);
    ExpectHeader(q[1], 0xA7, 0, 0, 0, 0);
    ExpectMarks(q[1], {false, false, true});
    // The image carries the program as edited, not as last received.
    const OutBlock out = m_data.GetOutData(3)->EncodeBlock();
    EXPECT_TRUE(std::equal(out.begin(), out.end(), q[1]->GetData() + kFrameHeaderSize + OutBlockOffset(3)));
    // Queued is not saved.
    EXPECT_TRUE(m_saves.empty());
    EXPECT_TRUE(m_requests.IsSavePending());
    EXPECT_EQ(m_busyStarts, 0);
}

// How the two frames of a save end, and what the user is told.
struct SaveCase
{
    const char* name;
    std::vector<BYTE> replies; // 0 stands for a link that drops the head
    std::vector<bool> told;
};

class SaveOutcome : public DeviceRequestsTest, public ::testing::WithParamInterface<SaveCase>
{};

TEST_P(SaveOutcome, ToldOnlyWhatThePeerDid)
{
    // A frame queued before the save is not part of it.
    m_requests.QueueParam(6, 3, 0);
    m_requests.StorePreset(0);
    Reply(0xAB); // the earlier frame refused: the save is not told about it
    EXPECT_TRUE(m_saves.empty());
    for (const BYTE r : GetParam().replies) {
        if (r == 0)
            m_command.RemoveHead();
        else
            Reply(r);
    }
    EXPECT_EQ(m_saves, GetParam().told);
    EXPECT_FALSE(m_requests.IsSavePending());
    EXPECT_EQ(m_command.GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveOutcome,
                         ::testing::Values(SaveCase{"BothAcknowledged", {0xAA, 0xAA}, {true}},
                                           SaveCase{"SelectorRefused", {0xAB, 0xAA}, {false}},
                                           SaveCase{"ImageRefused", {0xAA, 0xAB}, {false}},
                                           SaveCase{"SelectorDropped", {0, 0xAA}, {false}},
                                           SaveCase{"ImageDropped", {0xAA, 0}, {false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame queued ahead of the save that leaves the queue unanswered (a program's answer takes it out) does
// not shift which frames are the save's.
TEST_F(DeviceRequestsTest, AFrameTakenOutAheadOfTheSaveDoesNotShiftIt)
{
    for (const SaveCase& c :
         {SaveCase{"first refused", {0xAB, 0xAA}, {false}}, SaveCase{"both taken", {0xAA, 0xAA}, {true}}}) {
        SCOPED_TRACE(c.name);
        m_saves.clear();
        m_command.AddCommand(BuildCommandFrame(m_data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 1, ITEM_NONE));
        m_requests.StorePreset(0);
        m_command.DropUnwritten([](const CSendData& f) { return f.GetCommand() == CMD_WRITE_BLOCK; });
        for (const BYTE r : c.replies)
            Reply(r);
        EXPECT_EQ(m_saves, c.told);
        EXPECT_FALSE(m_requests.IsSavePending());
    }
}

TEST_F(DeviceRequestsTest, AClosedLinkFailsAWaitingSave)
{
    m_requests.StorePreset(0);
    Reply(0xAA);
    m_command.ClearQueue();
    EXPECT_EQ(m_saves, std::vector<bool>{false});
    EXPECT_FALSE(m_requests.IsSavePending());
}

// A save asked while the read of the current program is awaited waits for it: once the answer came, a
// group's save is queued behind the edit the read held back, framed from the processor's program, and once it
// is merged the download's image is that program; a read refused or given up lets it go the same way, from
// what the screen shows, and a link that goes takes it along.
TEST_F(DeviceRequestsTest, ASaveAskedDuringTheReadGoesBehindTheHeldEditOnceTheReadEnds)
{
    constexpr int kOut = 5;
    constexpr std::size_t kGainAt = 14;
    constexpr std::size_t kDelayAt = 12;
    struct Case
    {
        const char* what;
        std::function<void()> end; // of the read
        int delay;                 // the output's delay afterwards
        bool saved;                // the save was queued
    };
    CAudio_Data processor;
    processor.GetOutData(kOut)->SetDelay(77);
    processor.GetOutData(kOut)->SetGain(kChannelGainZero - 7);
    processor.GatherDevicePreset();
    const Bytes image(processor.GetDeviceImage().begin(),
                      processor.GetDeviceImage().begin() + static_cast<std::ptrdiff_t>(kDevicePresetPayloadSize));
    int group = 0;
    const Case cases[] = {
        {"answered",
         [&] {
             Reply(CMD_READ_PRESET, image);
             EXPECT_EQ(m_command.GetCount(), 0) << "a save waits until the answer is loaded";
             EXPECT_EQ(Deliver(), (std::vector<bool>{true, true}));
         },
         77, true},
        {"refused", [&] { Reply(CMD_NAK); }, 10, true},
        {"given up", [&] { m_command.RemoveHead(); }, 10, true},
        {"gone with the link", [&] { m_command.ClearQueue(); }, 10, false},
    };
    for (const int g : {5, 0}) {
        group = g;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", group " << group);
            m_saves.clear();
            CAudio_OutData& out = *m_data.GetOutData(kOut);
            out.SetDelay(10); // the screen before the read
            out.SetGain(kChannelGainZero - 1);
            ClearChangeFlags(m_data);
            m_link.Gate().NoteProgramRead();
            m_command.AddCommand(
                LongWait(BuildCommandFrame(m_data, CMD_READ_PRESET, BLOCK_PROGRAM, 0, 0, ITEM_NONE), true));
            out.SetGain(kChannelGainZero - 3); // typed while the gate holds the scan back
            m_requests.StorePreset(group);
            ASSERT_EQ(m_command.GetCount(), 1) << "only the read";
            EXPECT_TRUE(m_requests.IsSavePending());
            c.end();

            std::vector<const CSendData*> q;
            m_command.ForEachQueued([&q](const CSendData& f) { q.push_back(&f); });
            if (!c.saved) {
                EXPECT_TRUE(q.empty());
                EXPECT_EQ(m_saves, group == 0 ? std::vector<bool>{false} : std::vector<bool>{});
                EXPECT_FALSE(m_requests.IsSavePending());
                continue;
            }
            // A group: the held edit, with the rest of its item as the program now has it, then the save. The
            // download: its image carries the edit, which does not go out again.
            const std::size_t saveFrames = group == 0 ? 2 : 1;
            if (group == 0) {
                ASSERT_EQ(q.size(), saveFrames);
                EXPECT_FALSE(HasPendingChanges(m_data));
            } else {
                ASSERT_GT(q.size(), saveFrames);
                const auto edit =
                    std::find_if(q.begin(), q.end() - static_cast<std::ptrdiff_t>(saveFrames), [](auto* f) {
                        const BYTE* b = f->GetData();
                        return b[kFrameOffCommand] == CMD_WRITE_ITEM && b[kFrameOffBlock] == BLOCK_OUTPUT &&
                            b[kFrameOffChannel] == kOut && b[kFrameOffItem] == 1;
                    });
                ASSERT_NE(edit, q.end() - static_cast<std::ptrdiff_t>(saveFrames)) << "the edit goes before the save";
                EXPECT_EQ((*edit)->GetData()[kFrameHeaderSize + kGainAt - 8], kChannelGainZero - 3);
                EXPECT_EQ(GetU16((*edit)->GetData() + kFrameHeaderSize + kDelayAt - 8), c.delay);
            }
            if (group != 0) {
                ExpectHeader(q.back(), CMD_SAVE_PRESET, 0, static_cast<BYTE>(group), 0, 0);
                EXPECT_FALSE(m_requests.IsSavePending());
            } else {
                ExpectHeader(q[q.size() - 2], CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 0, SYS_SOURCE);
                ExpectHeader(q.back(), CMD_WRITE_PRESET, 0, 0, 0, 0);
                const BYTE* saved = q.back()->GetData() + kFrameHeaderSize + OutBlockOffset(kOut);
                EXPECT_EQ(saved[kGainAt], kChannelGainZero - 3);
                EXPECT_EQ(GetU16(saved + kDelayAt), c.delay);
                // Told by its own frames.
                while (m_command.GetCount() > 0)
                    Reply(CMD_ACK);
                EXPECT_EQ(m_saves, std::vector<bool>{true});
            }
            m_command.ClearQueue();
        }
    }
}

// The messages of a reply that answered nothing (a copy of an answer already taken) load nothing, tell the
// view of no program and end no busy period, whatever request is under way.
TEST_F(DeviceRequestsTest, AReplyThatAnsweredNothingLoadsNothingAndEndsNoBusyPeriod)
{
    struct Case
    {
        const char* what;
        BYTE command;
        BYTE block;
        std::size_t size;
    };
    for (const Case& c : {Case{"a call", CMD_RECALL_PRESET, BLOCK_PROGRAM, kDevicePresetPayloadSize},
                          Case{"an effect preset", CMD_EFFECT_PRESET, BLOCK_EFFECT, kEffectBlockSize}}) {
        SCOPED_TRACE(c.what);
        m_programsLoaded = 0;
        m_command.AddCommand(LongWait(BuildCommandFrame(m_data, c.command, c.block, 3, 0, ITEM_NONE)));
        const Bytes reply = Frame(c.command, c.block, 3, ITEM_NONE, Bytes(c.size, 9));
        m_command.MarkHeadWritten();
        m_command.AssembleFrame(reply);
        EXPECT_EQ(Deliver(), (std::vector<bool>{true, true}));
        m_data.GetEffectData(0)->SetNoiseGate(20); // edited since
        m_data.GetOutData(1)->SetDelay(20);
        ASSERT_TRUE(m_requests.ReadAllPresets());
        m_command.MarkHeadWritten();
        const int loaded = m_programsLoaded;

        m_command.AssembleFrame(reply); // the copy
        EXPECT_EQ(Deliver(), (std::vector<bool>{false, false}));
        EXPECT_EQ(Busy(), 1) << "the read of the groups goes on";
        EXPECT_EQ(m_programsLoaded, loaded);
        EXPECT_EQ(m_data.GetEffectData(0)->GetNoiseGate(), 20);
        EXPECT_EQ(m_data.GetOutData(1)->GetDelay(), 20);
        m_command.ClearQueue();
    }
}

TEST_F(DeviceRequestsTest, BusyEndsWithTheBatchsLastFrameWhateverBecameOfIt)
{
    struct Case
    {
        const char* name;
        BYTE reply; // 0: dropped by the link
    };
    for (const Case c : {Case{"answered", 0xA8}, Case{"refused", 0xAB}, Case{"dropped", 0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_requests.ReadAllPresets());
        for (int n = 1; n < 20; ++n) {
            Reply(0xAB); // refusals in between do not end it
            ASSERT_EQ(Busy(), 1);
        }
        if (c.reply == 0xA8)
            Reply(0xA8, Bytes(kDevicePresetPayloadSize, 1));
        else if (c.reply == 0xAB)
            Reply(0xAB);
        else
            m_command.RemoveHead();
        EXPECT_EQ(Busy(), 0);
        EXPECT_EQ(m_command.GetCount(), 0);
    }
}

TEST_F(DeviceRequestsTest, OnlyTheReadTheUserAskedForOffersTheExport)
{
    // Group 20 arriving unasked, or a second time, must not open the export dialog again.
    EXPECT_TRUE(m_requests.OnResultMessage(WM_ALL_PRESETS_RECEIVED, 20, 0));
    EXPECT_EQ(m_exports, 0);

    ASSERT_TRUE(m_requests.ReadAllPresets());
    for (int n = 1; n <= 20; ++n)
        Reply(0xA8, Bytes(kDevicePresetPayloadSize, static_cast<BYTE>(n)));
    m_requests.OnResultMessage(WM_ALL_PRESETS_RECEIVED, 20, 0);
    m_requests.OnResultMessage(WM_ALL_PRESETS_RECEIVED, 20, 0); // a duplicate reply
    EXPECT_EQ(m_exports, 1);

    ASSERT_TRUE(m_requests.ReadAllPresets());
    while (m_command.GetCount() > 1)
        Reply(0xA8, Bytes(kDevicePresetPayloadSize, 1));
    Reply(0xAB); // the last group refused: this read offers nothing, now or later
    m_requests.OnResultMessage(WM_ALL_PRESETS_RECEIVED, 20, 0);
    EXPECT_EQ(m_exports, 1);
}

TEST_F(DeviceRequestsTest, BusyOfADownloadEndsWithTheLastAcknowledgement)
{
    ASSERT_TRUE(m_requests.DownloadAllPresets());
    for (int i = 1; i < 40; ++i) {
        Reply(0xAA);
        ASSERT_EQ(Busy(), 1) << i;
    }
    Reply(0xAA);
    EXPECT_EQ(Busy(), 0);
    // A store's acknowledgement is no busy period's end.
    m_link.SetBusy();
    m_requests.StorePreset(5);
    Reply(0xAA);
    EXPECT_EQ(Busy(), 1);
}

TEST_F(DeviceRequestsTest, DeviceAddressOnlyOnComAndOnlyInRange)
{
    struct Case
    {
        int link;
        int id;
        bool sent;
    };
    for (const Case c :
         {Case{kLinkCom, 5, true}, Case{kLinkCom, 1, true}, Case{kLinkCom, 250, true}, Case{kLinkCom, 0, false},
          Case{kLinkCom, 251, false}, Case{kLinkCom, -3, false}, Case{kLinkUsb, 5, false}, Case{kLinkNet, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.link << " " << c.id);
        g_nLinkType = c.link;
        g_nDeviceId = 37;
        m_requests.SendDeviceAddress(c.id);
        const auto q = Queue();
        ASSERT_EQ(q.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            ExpectHeader(q[0], 0xA1, 6, 0, 0, 21); // the processor's present ID in byte 3
            ExpectMarks(q[0], {true, false, false});
            ASSERT_EQ(q[0]->GetLength(), 15);
            EXPECT_EQ(q[0]->GetData()[kFrameHeaderSize], c.id);
            EXPECT_EQ(g_nDeviceId, 37) << "not before the processor took it";
            m_command.ClearQueue();
        } else {
            EXPECT_EQ(g_nDeviceId, 37);
        }
    }
}

TEST_F(DeviceRequestsTest, TheDeviceIdSwitchesOnlyWhenTheProcessorAcknowledges)
{
    using Change = std::pair<bool, int>;
    // Acknowledged: the link takes the new ID, and so does the frame that waited behind the change.
    m_requests.SendDeviceAddress(9);
    m_requests.QueueParam(6, 3, 0);
    Reply(0xAA);
    EXPECT_EQ(g_nDeviceId, 9);
    EXPECT_EQ(m_idChanges, std::vector<Change>{Change(true, 9)});
    auto q = Queue();
    ASSERT_EQ(q.size(), 1u);
    const auto& waiting = q[0]->GetFrame();
    EXPECT_EQ(waiting[kFrameOffDeviceId], 9);
    EXPECT_TRUE(FrameCloses(std::span<const BYTE>(waiting.data(), waiting.size() - 2), waiting[waiting.size() - 2],
                            waiting.back()))
        << "the check byte follows the new ID";
    m_command.ClearQueue();

    // Refused, or lost with the queue (at its head or behind another frame): the ID stays.
    m_idChanges.clear();
    m_requests.SendDeviceAddress(12);
    Reply(0xAB);
    m_requests.SendDeviceAddress(14);
    m_command.ClearQueue();
    m_requests.QueueParam(6, 3, 0);
    m_requests.SendDeviceAddress(15);
    m_command.ClearQueue();
    EXPECT_EQ(g_nDeviceId, 9);
    EXPECT_EQ(m_idChanges, (std::vector<Change>{Change(false, 12), Change(false, 14), Change(false, 15)}));
    EXPECT_FALSE(m_requests.IsDeviceIdPending());

    // Given up by the link (no answer): the ID stays as well.
    m_idChanges.clear();
    m_requests.SendDeviceAddress(16);
    m_command.MarkHeadWritten();
    m_command.RemoveHead();
    EXPECT_EQ(g_nDeviceId, 9);
    EXPECT_EQ(m_idChanges, std::vector<Change>{Change(false, 16)});
    EXPECT_FALSE(m_requests.IsDeviceIdPending());

    // An acknowledgement of some other write leaves a waiting change waiting.
    m_idChanges.clear();
    m_requests.QueueParam(6, 3, 0);
    m_requests.SendDeviceAddress(20);
    Reply(0xAA);
    EXPECT_TRUE(m_idChanges.empty());
    EXPECT_EQ(g_nDeviceId, 9);
    Reply(0xAA);
    EXPECT_EQ(g_nDeviceId, 20);
}

TEST_F(DeviceRequestsTest, LinkingCopiesTheOutputAndWritesItsBlock)
{
    m_data.GetOutData(4)->SetGain(123);
    m_data.GetOutData(4)->SetDelay(77);
    g_eqLink[4] = 4;
    g_eqLink[5] = 4;
    EXPECT_EQ(m_requests.LinkOutputs(4, 5, 0), -1);
    EXPECT_EQ(m_data.GetOutData(5)->GetGain(), 123);
    EXPECT_EQ(m_data.GetOutData(5)->GetDelay(), 77);
    EXPECT_EQ(g_eqLink[5], 4);
    const auto q = Queue();
    ASSERT_EQ(q.size(), 1u);
    ExpectHeader(q[0], 0xA3, 4, 0, 5, 0xFF);
    ExpectMarks(q[0], {false, false, false});
    const OutBlock out = m_data.GetOutData(5)->EncodeBlock();
    EXPECT_TRUE(std::equal(out.begin(), out.end(), q[0]->GetData() + kFrameHeaderSize));

    // Without a link the model still links, nothing is queued.
    m_command.ClearQueue();
    m_connected = false;
    g_eqLink[1] = 0;
    m_requests.LinkOutputs(0, 1, 0);
    EXPECT_EQ(m_command.GetCount(), 0);
    EXPECT_EQ(g_eqLink[1], 0);
}

// The new member copies the first other output of its new group, which need not be the output it was linked to;
// a group that has no other member leaves it as it was.
TEST_F(DeviceRequestsTest, LinkingCopiesTheFirstOtherMemberOfTheGroup)
{
    struct Case
    {
        std::array<int, 8> links; // before the call
        int a;
        int b;
        int source; // -1: nothing copied, nothing queued
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, 4, 5, 4},  // a pair
        {{0, 0, 2, 3, 4, 5, 6, 7}, 0, 4, 0},  // a third member
        {{1, 1, 2, 3, 4, 5, 6, 7}, 1, 4, 0},  // the group's lowest member, not a
        {{7, 1, 2, 3, 4, 5, 6, 7}, 7, 5, 0},  // likewise
        {{1, 1, 2, 3, 4, 5, 6, 7}, 0, 4, -1}, // no entry names 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b << " links " << testing::PrintToString(c.links));
        m_data.ResetOutputLinks();
        for (int i = 0; i < kOutputCount; ++i)
            m_data.GetOutData(i)->SetGain(10 + i);
        g_eqLink = c.links;
        m_command.ClearQueue();
        m_requests.LinkOutputs(c.a, c.b, 0);
        EXPECT_EQ(g_eqLink[static_cast<std::size_t>(c.b)], c.a);
        EXPECT_EQ(m_data.GetOutData(c.b)->GetGain(), 10 + (c.source >= 0 ? c.source : c.b));
        EXPECT_EQ(m_command.GetCount(), c.source >= 0 ? 1 : 0);
    }
}

TEST_F(DeviceRequestsTest, LinkingMovesOffAnEmptiedRightPage)
{
    struct Case
    {
        std::array<int, 8> links; // after the settings dialog set both entries
        int a;
        int b;
        int page;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 2, 3, 4, 5, 6, 7}, 0, 1, 5, 4},   // MAIN linked while its right page shows
        {{0, 1, 2, 3, 4, 4, 6, 7}, 4, 5, 9, 8},   // SURR, MAIN unlinked
        {{0, 0, 2, 3, 4, 4, 6, 7}, 4, 5, 9, 8},   // SURR while MAIN is linked too
        {{0, 1, 2, 3, 4, 5, 6, 6}, 6, 7, 11, 10}, // SURR.B
        {{0, 0, 2, 3, 4, 5, 6, 7}, 0, 1, 9, -1},  // another pair's page stays
        {{0, 0, 2, 3, 4, 5, 6, 7}, 0, 1, 4, -1},  // a left page stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b << " page " << c.page);
        g_eqLink = c.links;
        EXPECT_EQ(m_requests.LinkOutputs(c.a, c.b, c.page), c.expected);
    }
}

TEST_F(DeviceRequestsTest, ReceivedProgramSyncsTheSourceSelector)
{
    // The processor's program with input C's selector 0x13.
    Bytes image(kDevicePresetPayloadSize, 0);
    image[InBlockOffset(2) + 10] = 0x13;
    const BYTE selector = [&] {
        m_command.AssembleFrame(Frame(0xA6, 0, 3, 0xFF, image));
        m_data.LoadDevicePreset(m_command.SetRecordDefaults());
        return m_data.GetInData(2)->GetSourceSelector();
    }();
    struct Case
    {
        int preset;
        CDeviceRequests::SourceSync sync;
        BYTE system; // system byte 6 after
        BYTE input;  // input C's selector after
        bool flagged;
    };
    for (const Case c : {Case{3, CDeviceRequests::SourceSync::ToSystem, selector, selector, false},
                         Case{13, CDeviceRequests::SourceSync::None, 0x02, selector, false},
                         Case{0, CDeviceRequests::SourceSync::ToInput, 0x02, 0x02, true}}) {
        SCOPED_TRACE(c.preset);
        g_sysSettings[kSysSourceByte] = 0x02;
        const BYTE command = c.preset == 0 ? CMD_READ_PRESET : CMD_RECALL_PRESET;
        m_command.AddCommand(BuildCommandFrame(m_data, command, BLOCK_PROGRAM, c.preset, 0, ITEM_NONE));
        Reply(command, image);
        m_data.GetInData(2)->SetItem1Changed(false);
        g_eqLink = {0, 0, 2, 3, 4, 4, 6, 6};
        EXPECT_EQ(m_requests.LoadReceivedProgram(c.preset).sync, c.sync);
        EXPECT_EQ(g_sysSettings[kSysSourceByte], c.system);
        EXPECT_EQ(m_data.GetInData(2)->GetSourceSelector(), c.input);
        EXPECT_EQ(m_data.GetInData(2)->IsItem1Changed(), c.flagged);
        EXPECT_EQ(g_eqLink, (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST_F(DeviceRequestsTest, EffectAnswerBecomesTheEffectChannelOnly)
{
    const DevicePreset before = m_data.GetDeviceImage();
    Bytes block(kEffectBlockSize);
    std::iota(block.begin(), block.end(), BYTE{3});
    g_sysSettings[kSysEffectVolumeByte] = 50;
    m_requests.SendCommandA4(2);
    Reply(0xA4, block);
    EXPECT_TRUE(m_requests.LoadReceivedEffect());
    CAudio_Data expected;
    DevicePreset record = m_command.GetReceivedRecord();
    expected.GetEffectData(0)->DecodeBlock(record.data() + kEffectBlockOffset);
    EXPECT_EQ(m_data.GetEffectData(0)->EncodeBlock(), expected.GetEffectData(0)->EncodeBlock());
    EXPECT_EQ(m_data.GetEffectData(0)->GetReverbTime(), expected.GetEffectData(0)->GetReverbTime());
    const DevicePreset& after = m_data.GetDeviceImage();
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kEffectBlockOffset, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + kEffectBlockOffset + kEffectBlockSize, before.end(),
                           after.begin() + kEffectBlockOffset + kEffectBlockSize));
}

TEST(DeviceLanguage, FollowsTheProcessor)
{
    struct Case
    {
        int current;
        long long reported;
        bool changed;
        int language;
    };
    for (const Case c :
         {Case{0, 0, false, 0}, Case{1, 1, false, 1}, Case{0, 5, true, 1}, Case{1, 0, true, 0}, Case{0, 1, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.current << " <- " << c.reported);
        g_nLanguage = c.current;
        g_sysSettings[kSysLanguageByte] = 9;
        EXPECT_EQ(CDeviceRequests::ApplyDeviceLanguage(c.reported), c.changed);
        EXPECT_EQ(g_nLanguage, c.language);
        EXPECT_EQ(g_sysSettings[kSysLanguageByte], c.changed ? c.language : 9);
    }
    g_nLanguage = 1;
}

} // namespace
