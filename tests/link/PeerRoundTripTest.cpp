// The parser against the simulated processor: requests built by the frame builders go to the peer core, its
// reply bytes come back through the parser, and the tables must then hold the peer's state byte for byte.
#include "ParserTestUtil.h"

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/FrameBuilders.h"

#include "peer/PeerCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace parsertest;

namespace {

class PeerRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTables();
        cmd.SetOwner(&owner);
        cmd.SetHeadFinishedHook([this](const HeadFinished& f) { finished.push_back(f); });
    }

    // One pump cycle: queue, write to the peer, feed back every reply chunk as its own read.
    void Exchange(std::unique_ptr<CSendData> request)
    {
        ASSERT_NE(request, nullptr);
        cmd.AddCommand(std::move(request));
        Resend();
    }
    void Resend()
    {
        CSendData* head = cmd.GetHead();
        ASSERT_NE(head, nullptr);
        head->SetPending(false);
        for (const peer::PeerChunk& chunk : core.Feed(head->GetFrame()))
            cmd.AssembleFrame(std::span<const BYTE>(chunk.bytes));
        // The event loop runs between two pump cycles: the view has the results before the next request.
        owner.Received();
    }
    std::unique_ptr<CSendData> Command(int command, int block, int preset, BYTE item)
    {
        return BuildCommandFrame(program, command, block, preset, 0, item);
    }

    CAudio_Data program;
    peer::CPeerCore core{1};
    CCommand cmd;
    RecordingOwner owner;
    std::vector<HeadFinished> finished;
};

TEST_F(PeerRoundTrip, ConnectReadsMirrorThePeer)
{
    for (BYTE item = 0; item < kSysSettingsSize; ++item)
        if (item != ITEM_DEVICE_ID)
            Exchange(BuildReadFrame(BLOCK_SYSTEM, item, 0));
    for (BYTE n = 0; n <= kPresetCount; ++n)
        Exchange(BuildReadFrame(BLOCK_NAME, ITEM_NAME, n));
    for (int n = 1; n <= kPresetCount; ++n)
        Exchange(Command(CMD_READ_PRESET, 0, n, ITEM_NONE));
    Exchange(Command(CMD_READ_PRESET, 0, 0, ITEM_NONE));
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(finished.size(), 39u + 21u + 21u);
    EXPECT_TRUE(std::all_of(finished.begin(), finished.end(),
                            [](const HeadFinished& f) { return f.end == HeadEnd::Answered; }));

    const peer::SystemValues& sys = core.System();
    EXPECT_EQ(g_sysSettings[0], 0); // the language is reported, not stored
    EXPECT_TRUE(std::equal(sys.begin() + 1, sys.end(), g_sysSettings.begin() + 1));
    const auto currentName = core.NameBytes(0);
    EXPECT_TRUE(std::equal(currentName.begin(), currentName.end(), g_szCurrentPresetName.begin()));
    for (int n = 1; n <= kPresetCount; ++n) {
        const peer::Image& stored = core.Preset(n);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), g_aPresets[static_cast<std::size_t>(n - 1)].begin())) << n;
    }
    const peer::Image& current = core.Current();
    EXPECT_TRUE(
        std::equal(current.begin(), current.begin() + kDevicePresetPayloadSize, cmd.GetReceivedRecord().begin()));

    const auto& messages = owner.Received();
    EXPECT_EQ(messages.front(), (Message{WM_DEVICE_LANGUAGE_RECEIVED, 0, sys[0]}));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Message{WM_SYSTEM_VALUES_RECEIVED, 0, 0}), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Message{WM_ALL_PRESETS_RECEIVED, 20, 0}), 1);
    EXPECT_EQ(messages.back(), (Message{WM_TRANSFER_DONE, 0, 0}));
}

TEST_F(PeerRoundTrip, RecallEffectPresetLevelsAndWrites)
{
    Exchange(Command(CMD_RECALL_PRESET, 0, 7, ITEM_NONE));
    const peer::Image& seven = core.Preset(7);
    EXPECT_TRUE(std::equal(seven.begin(), seven.begin() + kDevicePresetPayloadSize, cmd.GetReceivedRecord().begin()));

    Exchange(Command(CMD_EFFECT_PRESET, BLOCK_EFFECT, 3, ITEM_NONE));
    const peer::EffectBlock& effect = core.EffectPreset(3);
    EXPECT_TRUE(std::equal(effect.begin(), effect.end(), cmd.GetReceivedRecord().begin() + kEffectBlockOffset));

    Exchange(BuildIdleFrame());
    const peer::Levels& levels = core.LevelBytes();
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(cmd.GetLevels()[i], levels[i]) << i;

    // The processor's preset 4 becomes what the program stored for it.
    std::generate(g_aPresets[3].begin(), g_aPresets[3].end(), [v = 0]() mutable { return static_cast<BYTE>(v++ * 7); });
    Exchange(Command(CMD_WRITE_PRESET, 0, 4, 0));
    Exchange(BuildItemFrame(program, BLOCK_OUTPUT, 2, 1));
    EXPECT_TRUE(
        std::equal(g_aPresets[3].begin(), g_aPresets[3].begin() + kDevicePresetPayloadSize, core.Preset(4).begin()));

    ASSERT_EQ(finished.size(), 5u);
    EXPECT_EQ(finished[3].end, HeadEnd::Acknowledged);
    EXPECT_EQ(finished[4].end, HeadEnd::Acknowledged);
    EXPECT_EQ(cmd.GetCount(), 0);
}

// Every effect preset the simulated processor answers with is a legal effect block: decoding it, which clamps
// every field to its range, keeps every value, and its effect volume is below the processor's maximum.
TEST(PeerEffectPresets, EveryValueIsLegalForTheEffectChannel)
{
    const peer::CPeerCore core(1);
    for (int n = 0; n < peer::kEffectPresets; ++n) {
        SCOPED_TRACE(n);
        const peer::EffectBlock& block = core.EffectPreset(n);
        for (std::size_t i = 0; i < kEffectParamMax.size(); ++i)
            EXPECT_LE(block[i], kEffectParamMax[i]) << "parameter " << i;
        EXPECT_LE(block[6], core.System()[kSysEffectVolumeByte]);
        CAudio_EffectData effect;
        effect.DecodeBlock(block.data());
        const EffectBlock again = effect.EncodeBlock();
        for (std::size_t i = 0; i < block.size(); ++i)
            if (i != 18 && i != 19 && i != 22 && i != 23) { // the crossover kind and slope are forced
                EXPECT_EQ(again[i], block[i]) << "byte " << i;
            }
    }
}

TEST_F(PeerRoundTrip, DeviceIdProbeAndFaults)
{
    g_aDeviceIds.fill(0);
    Exchange(BuildDeviceIdFrame(1, true));
    EXPECT_EQ(g_aDeviceIds[0], 1);
    EXPECT_EQ(cmd.GetCount(), 0);

    // A duplicated reply must not end the next, unwritten frame.
    core.Faults().duplicate = 1;
    cmd.AddCommand(BuildIdleFrame());
    cmd.AddCommand(BuildIdleFrame());
    Resend();
    EXPECT_EQ(cmd.GetCount(), 1);

    // A damaged reply leaves the head for the rewrite, which then succeeds.
    core.Faults().badCheck = 1;
    Resend();
    EXPECT_EQ(cmd.GetCount(), 1);
    Resend();
    EXPECT_EQ(cmd.GetCount(), 0);

    // Replies cut into pieces, each its own read.
    core.Faults().pieceSize = 5;
    Exchange(Command(CMD_READ_PRESET, 0, 9, ITEM_NONE));
    EXPECT_TRUE(
        std::equal(core.Preset(9).begin(), core.Preset(9).begin() + kDevicePresetPayloadSize, g_aPresets[8].begin()));
    core.Faults().pieceSize = 0;

    // A refused frame leaves the queue.
    core.Faults().refuse = 1;
    Exchange(Command(CMD_SAVE_PRESET, 0, 2, 0));
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(finished.back().end, HeadEnd::Refused);
}

TEST_F(PeerRoundTrip, UsbReportsOfThePeersReplies)
{
    cmd.SetUsbRefusalPause(std::chrono::milliseconds(0));
    cmd.AddCommand(Command(CMD_READ_PRESET, 0, 12, ITEM_NONE));
    cmd.MarkHeadWritten();
    Bytes reply;
    for (const peer::PeerChunk& chunk : core.Feed(cmd.GetHead()->GetFrame()))
        reply.insert(reply.end(), chunk.bytes.begin(), chunk.bytes.end());
    reply.resize((reply.size() + 63) / 64 * 64, 0);
    int completed = 0;
    for (std::size_t at = 0; at < reply.size(); at += 64)
        completed += cmd.OnUsbBytes(reply.data() + at, 64);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(g_usbReceive.error);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_TRUE(std::equal(core.Preset(12).begin(), core.Preset(12).begin() + kDevicePresetPayloadSize,
                           g_aPresets[11].begin()));
}

} // namespace
