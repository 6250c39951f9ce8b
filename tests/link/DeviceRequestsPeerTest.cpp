// The device requests end to end: the link control and the requests against the simulated processor, over a
// pseudo-terminal (COM) and loopback TCP (network), on a virtual clock for the pumps.
#include "ManualLinkTimers.h"

#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/DeviceRequests.h"
#include "link/LinkControl.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "peer/PeerTcpServer.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using peer::Image;

// What a program read from the processor holds: the crossover kind and slope that its records leave
// undefined are forced, so the peer's programs carry the forced values already.
Image Forced(Image image)
{
    // Takes the image by value and returns the changed copy. Four blocks are touched: the three
    // input blocks and the effect block. Each holds two crossover records, at offsets 16 and 20,
    // and the third and fourth bytes of each record are overwritten.
    for (const std::size_t block :
         {peer::InBlockOffset(0), peer::InBlockOffset(1), peer::InBlockOffset(2), peer::kEffectOffset})
        for (const std::size_t xover : {std::size_t{16}, std::size_t{20}}) {
            image[block + xover + 2] = XoverButterworth;
            image[block + xover + 3] = 3;
        }
    return image;
}

peer::EffectBlock ForcedEffect(peer::EffectBlock block)
{
    // The same forcing, applied to a lone effect block at the same two record offsets.
    for (const std::size_t xover : {std::size_t{16}, std::size_t{20}}) {
        block[xover + 2] = XoverButterworth;
        block[xover + 3] = 3;
    }
    return block;
}

testing::AssertionResult SameData(const BYTE* program, const Image& peerImage, std::size_t n = peer::kImageDataSize)
{
    // Compares the first `n` bytes, and `program` must hold at least that many. The failure names
    // the first differing index with both values, shown as integers.
    for (std::size_t i = 0; i < n; ++i)
        if (program[i] != peerImage[i])
            return testing::AssertionFailure()
                << "byte " << i << ": " << int{program[i]} << ", the processor's " << int{peerImage[i]};
    return testing::AssertionSuccess();
}

// Stands for the view: the parser's result messages go to the requests.
class Results : public QObject
{
public:
    // While this is null, messages are only recorded. Once set, each one is recorded and then
    // handed to the requests.
    CDeviceRequests* requests = nullptr;
    std::vector<UINT> got;
    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        const auto* m = static_cast<WinMessageEvent*>(e);
        got.push_back(m->msg);
        if (requests)
            requests->OnResultMessage(m->msg, m->wParam, m->lParam);
        return true;
    }
    std::size_t Count(UINT msg) const { return static_cast<std::size_t>(std::count(got.begin(), got.end(), msg)); }
};

class RequestsToPeer : public testing::TestWithParam<int>
{
protected:
    // The parameter picks the link type. The globals are reset so every run starts from empty
    // presets, default system settings and no name.
    void SetUp() override
    {
        g_aPresets = {};
        ResetSysSettings();
        g_szCurrentPresetName = {};
        g_nLanguage = 0;
        g_nLinkType = GetParam();
        g_nDeviceId = 1;
        data.ResetOutputLinks();

        // A processor whose state differs from the program's start in every part that is read.
        core.SetCurrent(Forced(peer::FactoryProgram(3, "Room 3")));
        for (int n = 1; n <= 20; ++n)
            core.SetPreset(n, Forced(core.Preset(n)));
        peer::SystemValues sys = peer::FactorySystemValues();
        // Bytes 3 and 16, the nine volumes at bytes 7 to 15, and the source selector at byte 6 are
        // set away from the factory values, so the read has to change each of them.
        sys[3] = 2;
        sys[16] = 2;
        const std::array<std::uint8_t, 9> volumes = {40, 22, 17, 45, 31, 12, 48, 29, 8};
        std::copy(volumes.begin(), volumes.end(), sys.begin() + 7);
        sys[6] = core.Current()[InBlockOffset(2) + 10]; // input C's source selector
        core.SetSystem(sys);

        // On COM the pseudo-terminal's slave becomes the port. On the network the server listens
        // on localhost port 0, and the port the system chose is read back.
        if (GetParam() == kLinkCom) {
            pty = std::make_unique<peer::CPeerPty>(core);
            ASSERT_TRUE(pty->Open()) << pty->ErrorText().toStdString();
            g_strComPort = pty->SlavePath();
        } else {
            server = std::make_unique<peer::CPeerTcpServer>(core);
            ASSERT_TRUE(server->Listen(QHostAddress::LocalHost, 0)) << server->ErrorText().toStdString();
            g_strNetIp = QStringLiteral("127.0.0.1");
            g_nNetPort = server->Port();
        }
        auto t = std::make_unique<ManualLinkTimers>();
        // Keeps a raw pointer before ownership moves into the link control; it stays valid only as
        // long as `link` does.
        timers = t.get();
        link = std::make_unique<CLinkControl>(cmd, data, &results, std::move(t));
        CDeviceRequests::Hooks hooks;
        // The hooks tie the requests to the link control and to the counters the tests check.
        hooks.connected = [this] { return link->IsConnected(); };
        hooks.startBusy = [this] { link->SetBusy(); };
        hooks.busyDone = [this] { link->OnBusyDone(); };
        hooks.saveFinished = [this](bool saved, bool) {
            saves.push_back(saved);
            CDeviceRequests::ShowSaveResult(saved);
        };
        hooks.programLoaded = [this] { ++programs; };
        hooks.allPresetsRead = [this] { ++tablesRead; };
        hooks.languageChanged = [this] { ++languageChanges; };
        hooks.refused = [this](const CRefusalNotice::Text& text) { refusals.push_back(text.english); };
        requests = std::make_unique<CDeviceRequests>(cmd, data, link->Gate(), std::move(hooks));
        // `AttachHeadHook` must come first, so that `previous` includes the requests' handler. The
        // wrapper calls `previous` before counting, so `finished` rises only after the requests
        // have dealt with the frame.
        requests->AttachHeadHook();
        results.requests = requests.get();
        // Counts every frame that left the queue, so a step can wait for the answer to what it wrote.
        auto previous = cmd.GetHeadFinishedHook();
        cmd.SetHeadFinishedHook([this, previous](const HeadFinished& f) {
            previous(f);
            ++finished;
        });
    }
    void TearDown() override
    {
        // Results are detached before the requests are destroyed, so a late message cannot reach a
        // freed object. The requests go before `link`, because their gate and hooks refer to it.
        if (link)
            link->CloseLink();
        results.requests = nullptr;
        requests.reset();
        link.reset();
        g_nLinkType = kLinkNone;
        g_nDeviceId = 0;
        g_nLanguage = 1;
        g_strComPort.clear();
        g_strNetIp = QString::fromLatin1(kDefaultDeviceIp);
        g_nNetPort = kDefaultNetPort;
    }

    // One timer period of the chosen link type is the virtual-clock step of each pump.
    int Period() const { return GetParam() == kLinkCom ? CLinkControl::kComTimerMs : CLinkControl::kNetTimerMs; }

    bool Open()
    {
        int outcome = -1;
        link->OpenLink([&](bool ok) { outcome = ok ? 1 : 0; });
        // Opening is asynchronous; without a callback within 5 s, `outcome` stays -1 and the
        // result is false.
        PumpUntil([&] { return outcome >= 0; }, 5000);
        return outcome == 1;
    }
    // One pump step; when the processor is expected to answer the frame written, real time for that answer.
    void Step()
    {
        const CSendData* head = cmd.GetHead();
        // An answer is expected only for a pending head, while the peer is not set silent and the
        // link is not reconnecting. Otherwise the step only settles, without waiting on real time.
        const bool answered = head && head->IsPending() && core.Faults().silent == 0 && !link->IsReconnecting();
        const int before = finished;
        // Advances the virtual clock by one period. When an answer is expected, it then pumps real
        // events for up to 3 s, until a frame finishes or the link drops.
        timers->Advance(Period());
        if (answered)
            PumpUntil([&] { return finished != before || !link->IsConnected(); }, 3000);
        else
            ManualLinkTimers::Settle();
        // While reconnecting with no timer wait registered yet, it waits for one, so the next
        // step's advance has something to fire.
        if (link->IsReconnecting() && !timers->HasWaits())
            PumpUntil([&] { return timers->HasWaits() || !link->IsConnected(); }, 3000);
        // Posted result messages are delivered to `results` before the caller checks the condition
        // again.
        QCoreApplication::sendPostedEvents(&results);
    }
    bool RunUntil(const std::function<bool()>& cond, long long maxMs = 120000)
    {
        // The bound is in virtual time: with a period P, at most `maxMs / P` steps run before it
        // gives up and returns false.
        const long long end = timers->Now() + maxMs;
        while (!cond()) {
            if (timers->Now() >= end)
                return false;
            Step();
        }
        return true;
    }
    // Until nothing but level requests is left to send.
    bool Drain()
    {
        return RunUntil([&] {
            const CSendData* head = cmd.GetHead();
            // The idle state is an empty queue, or a single queued level request.
            return cmd.GetCount() <= 1 && (!head || head->GetCommand() == CMD_READ_LEVELS);
        });
    }
    bool OpenAndRead()
    {
        // Connect, wait for the first program load with no busy period left, then drain what the
        // connect queued.
        return Open() && RunUntil([&] { return programs > 0 && link->Busy() == 0; }) && Drain();
    }
    std::size_t CountReceived(BYTE command) const
    {
        return static_cast<std::size_t>(std::count_if(core.Received().begin(), core.Received().end(),
                                                      [&](const peer::PeerFrame& f) { return f.command == command; }));
    }

    NotifierGuard boxes;
    peer::CPeerCore core{1};
    std::unique_ptr<peer::CPeerPty> pty;
    std::unique_ptr<peer::CPeerTcpServer> server;
    CAudio_Data data;
    CCommand cmd;
    Results results;
    ManualLinkTimers* timers = nullptr;
    std::unique_ptr<CLinkControl> link;
    std::unique_ptr<CDeviceRequests> requests;
    int finished = 0;
    int programs = 0;
    int tablesRead = 0;
    int languageChanges = 0;
    std::vector<bool> saves;
    std::vector<std::string> refusals;
};

TEST_P(RequestsToPeer, ConnectReadsNamesSystemValuesAndTheProgram)
{
    ASSERT_TRUE(OpenAndRead());
    // Names, byte for byte.
    const auto name0 = core.NameBytes(0);
    EXPECT_TRUE(std::equal(name0.begin(), name0.end(), g_szCurrentPresetName.begin()));
    for (int n = 1; n <= 20; ++n) {
        const auto name = core.NameBytes(n);
        EXPECT_TRUE(std::equal(name.begin(), name.end(), PresetNameBytes(n))) << n;
    }
    // Every system value read; the language followed the processor (Chinese) and is kept in byte 0.
    const peer::SystemValues& sys = core.System();
    // Byte 0 is checked on its own below, since it keeps the language.
    for (const std::size_t i : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(g_sysSettings[i], sys[i]) << "system byte " << i;
    EXPECT_TRUE(std::equal(sys.begin() + 18, sys.begin() + 34, g_sysSettings.begin() + 18));
    // The processor's language came in as 1, so the global language and byte 0 follow it, with
    // exactly one change reported.
    EXPECT_EQ(g_nLanguage, 1);
    EXPECT_EQ(g_sysSettings[0], 1);
    EXPECT_EQ(languageChanges, 1);
    // The current program, as received and as the channels hold it.
    EXPECT_TRUE(SameData(data.GetDeviceImage().data(), core.Current()));
    // Rebuilding the image from the channels gives the same bytes, so the channels hold what was
    // received.
    data.GatherDevicePreset();
    EXPECT_TRUE(SameData(data.GetDeviceImage().data(), core.Current()));
    EXPECT_EQ(results.Count(WM_SYSTEM_VALUES_RECEIVED), 1u);
    EXPECT_EQ(link->Busy(), 0);
    // Nothing was written back: the processor's program is unchanged.
    EXPECT_EQ(CountReceived(CMD_WRITE_ITEM), 0u);
}

TEST_P(RequestsToPeer, CallingAGroupMakesTheModelThatGroup)
{
    ASSERT_TRUE(OpenAndRead());
    // Busy is 1 at once. `programs` reaching 2 marks the read after the call; the connect's read
    // was the first.
    link->RecallPreset(5);
    EXPECT_EQ(link->Busy(), 1);
    ASSERT_TRUE(RunUntil([&] { return programs == 2 && link->Busy() == 0; }));
    ASSERT_TRUE(Drain());
    const Image group = core.Preset(5);
    EXPECT_TRUE(SameData(data.GetDeviceImage().data(), group));
    data.GatherDevicePreset();
    EXPECT_TRUE(SameData(data.GetDeviceImage().data(), group));
    // A user group's source becomes the system's, and the processor is told.
    EXPECT_EQ(g_sysSettings[kSysSourceByte], data.GetInData(2)->GetSourceSelector());
    const auto& got = core.Received();
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](const peer::PeerFrame& f) {
        return f.command == CMD_WRITE_ITEM && f.block == BLOCK_SYSTEM && f.item == SYS_SOURCE;
    }));
}

TEST_P(RequestsToPeer, ReadAllFillsThePresetTable)
{
    ASSERT_TRUE(OpenAndRead());
    ASSERT_TRUE(requests->ReadAllPresets());
    EXPECT_EQ(link->Busy(), 1);
    ASSERT_TRUE(RunUntil([&] { return tablesRead == 1 && link->Busy() == 0; }));
    for (int n = 1; n <= 20; ++n) {
        const Image& stored = core.Preset(n);
        // Data from this read, the name from the connect's name reads.
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), g_aPresets[static_cast<std::size_t>(n - 1)].begin())) << n;
    }
}

TEST_P(RequestsToPeer, WriteAllStoresEveryGroupWithItsName)
{
    ASSERT_TRUE(OpenAndRead());
    for (int n = 1; n <= 20; ++n) {
        const Image image = Forced(peer::FactoryProgram(40 + n, "Download " + std::to_string(n)));
        std::copy(image.begin(), image.end(), g_aPresets[static_cast<std::size_t>(n - 1)].begin());
    }
    ASSERT_TRUE(requests->DownloadAllPresets());
    // 40 frames for the 20 groups, plus the idle level request already queued.
    EXPECT_EQ(cmd.GetCount(), 40 + 1);
    // The busy period lasts until the last frame is acknowledged, not until it is written: the processor
    // leaves the first write of the last frame unanswered, and only the pump's second write is answered.
    const int start = finished;
    // The level request finishes first, so start + 40 is 39 of the 40 frames. The last frame is
    // still outstanding, and busy stays 1.
    ASSERT_TRUE(RunUntil([&] { return finished == start + 40; })); // the level request ahead, then 39 of ours
    EXPECT_EQ(link->Busy(), 1);
    // The peer leaves the next frame unanswered. The 20th group write arrives but finishes
    // nothing, so busy stays 1 until a later write of the same frame is answered, which makes 21
    // group writes in all.
    core.Faults().silent = 1;
    ASSERT_TRUE(RunUntil([&] { return CountReceived(CMD_WRITE_PRESET) == 20; }));
    ManualLinkTimers::Settle();
    EXPECT_EQ(link->Busy(), 1);
    ASSERT_TRUE(RunUntil([&] { return link->Busy() == 0; }));
    EXPECT_EQ(CountReceived(CMD_WRITE_PRESET), 21u);
    for (int n = 1; n <= 20; ++n) {
        const auto& mine = g_aPresets[static_cast<std::size_t>(n - 1)];
        EXPECT_TRUE(std::equal(mine.begin(), mine.end(), core.Preset(n).begin())) << n;
    }
}

TEST_P(RequestsToPeer, EffectPresetBecomesTheEffectChannel)
{
    ASSERT_TRUE(OpenAndRead());
    // The effect presets get the same forcing, so the channel and the stored preset can be
    // compared whole.
    for (int n = 0; n < 10; ++n)
        core.SetEffectPreset(n, ForcedEffect(core.EffectPreset(n)));
    const DevicePreset before = data.GetDeviceImage();
    requests->SendCommandA4(3);
    EXPECT_EQ(link->Busy(), 1);
    ASSERT_TRUE(RunUntil([&] { return results.Count(WM_EFFECT_BLOCK_RECEIVED) == 1 && link->Busy() == 0; }));
    const peer::EffectBlock& preset = core.EffectPreset(3);
    const EffectBlock effect = data.GetEffectData(0)->EncodeBlock();
    EXPECT_TRUE(std::equal(preset.begin(), preset.end(), effect.begin()));
    // The rest of the program is untouched.
    const DevicePreset& after = data.GetDeviceImage();
    // Everything before and after the effect block range stays as it was before the request.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kEffectBlockOffset, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + kEffectBlockOffset + kEffectBlockSize, before.end(),
                           after.begin() + kEffectBlockOffset + kEffectBlockSize));
}

TEST_P(RequestsToPeer, LinkingMainCopiesTheLeftOutputIntoTheProcessor)
{
    ASSERT_TRUE(OpenAndRead());
    // Output 0 is edited first, and these edits are drained, so the processor already holds them
    // before the link.
    data.GetOutData(0)->SetGain(150);
    data.GetOutData(0)->SetDelay(90);
    ASSERT_TRUE(Drain());
    // Both outputs are put in group 0. The test expects `LinkOutputs` to return 4 and one block
    // write to follow.
    CDeviceRequests::SetLinkGroup(0, 0);
    CDeviceRequests::SetLinkGroup(1, 0);
    EXPECT_EQ(requests->LinkOutputs(0, 1, 5), 4);
    ASSERT_TRUE(RunUntil([&] { return CountReceived(CMD_WRITE_BLOCK) == 1; }));
    ASSERT_TRUE(Drain());
    const OutBlock right = data.GetOutData(1)->EncodeBlock();
    // The right output's encoded block matches the processor's at that output's offset, and it now
    // has the left's gain 150 and delay 90.
    EXPECT_TRUE(std::equal(right.begin(), right.end(), core.Current().begin() + OutBlockOffset(1)));
    EXPECT_EQ(data.GetOutData(1)->GetGain(), 150);
    EXPECT_EQ(data.GetOutData(1)->GetDelay(), 90);
}

TEST_P(RequestsToPeer, DeviceAddressChangesOnlyOverCom)
{
    ASSERT_TRUE(OpenAndRead());
    requests->SendDeviceAddress(9);
    if (GetParam() != kLinkCom) {
        // Over the network the request queues nothing beyond the idle level request, and the
        // global device ID is expected to be 0.
        EXPECT_EQ(cmd.GetCount(), 1); // the idle level request alone
        EXPECT_EQ(g_nDeviceId, 0);
        return;
    }
    // The global changes only once the processor has taken the new ID, here after the drain.
    EXPECT_EQ(g_nDeviceId, 1) << "until the processor took the new ID";
    ASSERT_TRUE(Drain());
    EXPECT_EQ(core.DeviceId(), 9);
    EXPECT_EQ(g_nDeviceId, 9);
    // The processor now answers to its new ID.
    link->RecallPreset(0);
    ASSERT_TRUE(RunUntil([&] { return programs == 2 && link->Busy() == 0; }));
    // The last frame the peer received carries the new ID 9.
    EXPECT_EQ(core.Received().back().id, 9);
}

TEST_P(RequestsToPeer, SavingTheProgramIsConfirmedOnlyWhenTheProcessorTookIt)
{
    // Language 1 selects that language's confirmation text for the first save.
    g_nLanguage = 1;
    ASSERT_TRUE(OpenAndRead());
    boxes.rec->boxes.clear();
    data.GetOutData(6)->SetGain(111);
    requests->StorePreset(0);
    // No box is shown when the save is queued; the confirmation waits for the processor's answer.
    EXPECT_TRUE(boxes.rec->boxes.empty());
    ASSERT_TRUE(RunUntil([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, std::vector<bool>{true});
    EXPECT_EQ(boxes.rec->Texts(), QStringList{QString::fromUtf8("您已把数据下载到机器!")});
    data.GatherDevicePreset();
    EXPECT_TRUE(std::equal(data.GetDeviceImage().begin(), data.GetDeviceImage().begin() + peer::kImageDataSize,
                           core.Current().begin()));

    // Refused: the failure is reported, never the confirmation.
    g_nLanguage = 0;
    boxes.rec->boxes.clear();
    // With every reply refused, the save reports false and shows only the failure text, now in
    // English.
    core.Faults().refuse = -1;
    requests->StorePreset(0);
    ASSERT_TRUE(RunUntil([&] { return saves.size() == 2; }));
    EXPECT_EQ(saves[1], false);
    EXPECT_EQ(boxes.rec->Texts(), QStringList{QString::fromUtf8(CDeviceRequests::kSaveFailedEnglish)});
}

// Every request the processor refuses is told once, whatever number of frames it took, and the queue moves
// on to the next. Saving the edited program and a new device ID tell their own failure.
TEST_P(RequestsToPeer, EachRefusedRequestIsToldOnce)
{
    ASSERT_TRUE(OpenAndRead());
    EXPECT_TRUE(refusals.empty());
    // -1 refuses every frame from now on, the idle level requests included.
    core.Faults().refuse = -1; // the idle level requests too: those are never told
    struct Case
    {
        const char* what;
        std::function<void()> run;
        BYTE command; // the request's last frame and how many of them reach the processor
        std::size_t frames;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"read all",
         [&] { requests->ReadAllPresets(); },
         CMD_READ_PRESET,
         20,
         {"The device refused to send its preset groups!"}},
        {"call", [&] { link->RecallPreset(4); }, CMD_RECALL_PRESET, 1, {"The device refused to call User group 4!"}},
        {"read current",
         [&] { link->RecallPreset(0); },
         CMD_READ_PRESET,
         1,
         {"The device refused to send its settings!"}},
        {"effect preset",
         [&] { requests->SendCommandA4(22); },
         CMD_EFFECT_PRESET,
         1,
         {"The device refused the effect preset!"}},
        {"write all",
         [&] { requests->DownloadAllPresets(); },
         CMD_WRITE_PRESET,
         20,
         {"The device refused the preset groups!"}},
        {"save as group 7",
         [&] { requests->StorePreset(7); },
         CMD_SAVE_PRESET,
         1,
         {"The device refused to save User group 7!"}},
        {"three volumes",
         [&] {
             for (const int p : {SYS_EFFECT_VOLUME, SYS_MIC_VOLUME, SYS_MUSIC_VOLUME})
                 requests->QueueParam(BLOCK_SYSTEM, p, 0);
         },
         CMD_WRITE_ITEM,
         3,
         {"The device refused a system setting!"}},
        {"linked output",
         [&] {
             // Outputs 4 and 5 share group 4, so linking them queues one block write.
             CDeviceRequests::SetLinkGroup(4, 4);
             CDeviceRequests::SetLinkGroup(5, 4);
             requests->LinkOutputs(4, 5, 0);
         },
         CMD_WRITE_BLOCK,
         1,
         {"The device refused the linked output!"}},
        {"three edits",
         [&] {
             // Gains 22, 23 and 24 go to outputs 2, 3 and 4; the last check below looks for 23.
             for (const int out : {2, 3, 4})
                 data.GetOutData(out)->SetGain(20 + out);
         },
         CMD_WRITE_ITEM,
         3,
         {"The device refused a change: the screen and the device may now differ!"}},
        {"save the program", [&] { requests->StorePreset(0); }, CMD_WRITE_PRESET, 1, {}},
    };
    // Each case waits until its frames reach the peer, then drains. The refusals told must match
    // the case's list exactly; an empty list means nothing is told.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refusals.clear();
        const std::size_t before = CountReceived(c.command);
        c.run();
        ASSERT_TRUE(RunUntil([&] { return CountReceived(c.command) >= before + c.frames; }));
        ASSERT_TRUE(Drain());
        EXPECT_EQ(refusals, c.told);
        // Closing the box before the next case lets that case's refusal be told again.
        requests->RefusalClosed(); // the user closes the box once the request is over
        EXPECT_EQ(link->Busy(), 0);
        EXPECT_TRUE(link->IsConnected());
    }
    // Only saving the program reports through `saveFinished`. Saving as group 7 is told as a
    // refusal.
    EXPECT_EQ(saves, std::vector<bool>{false}) << "the save told its own failure";
    // The processor took nothing of it.
    EXPECT_NE(core.Current()[OutBlockOffset(3) + 14], 23);
}

// Every busy request, with every reply refused: the busy period ends with the batch's last frame.
TEST_P(RequestsToPeer, EachRefusedRequestEndsItsBusyPeriod)
{
    ASSERT_TRUE(OpenAndRead());
    core.Faults().refuse = -1;
    // Each request must start a busy period and end it even though every reply is refused.
    // Afterwards the queue holds at most the level request.
    const std::vector<std::pair<const char*, std::function<void()>>> requestsToRun = {
        {"read all", [&] { requests->ReadAllPresets(); }},      {"call", [&] { link->RecallPreset(4); }},
        {"read current", [&] { link->RecallPreset(0); }},       {"effect", [&] { requests->SendCommandA4(2); }},
        {"write all", [&] { requests->DownloadAllPresets(); }},
    };
    for (const auto& [name, run] : requestsToRun) {
        SCOPED_TRACE(name);
        run();
        ASSERT_EQ(link->Busy(), 1);
        ASSERT_TRUE(RunUntil([&] { return link->Busy() == 0; }));
        EXPECT_TRUE(link->IsConnected());
        EXPECT_LE(cmd.GetCount(), 1);
    }
}

TEST_P(RequestsToPeer, ALinkLostMidBatchEndsTheBusyPeriod)
{
    ASSERT_TRUE(OpenAndRead());
    ASSERT_TRUE(requests->ReadAllPresets());
    // The link is cut partway through the batch, after at least 5 group reads have reached the
    // peer.
    ASSERT_TRUE(RunUntil([&] { return CountReceived(CMD_READ_PRESET) >= 5; }));
    ASSERT_EQ(link->Busy(), 1);
    // With the peer permanently silent, the link ends up disconnected. Busy returns to 0, the
    // queue empties, and the table read is never reported.
    core.Faults().silent = -1;
    ASSERT_TRUE(RunUntil([&] { return !link->IsConnected(); }));
    EXPECT_EQ(link->Busy(), 0);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(tablesRead, 0);
}

// Runs every test once over COM and once over the network, with the suffix Com or Net in the test
// name.
INSTANTIATE_TEST_SUITE_P(Links, RequestsToPeer, testing::Values(kLinkCom, kLinkNet),
                         [](const auto& info) { return info.param == kLinkCom ? "Com" : "Net"; });

} // namespace
