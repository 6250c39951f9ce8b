// The USB link as the view runs it, end to end: link control, command queue and reply parser on this
// thread, the USB worker moving reports to the simulated processor behind a fake HID device.
#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/LinkControl.h"
#include "link/UsbLink.h"
#include "link/UsbReceive.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "peer/PeerImage.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "support/EventWait.h"
#include "support/FakeUsbProcessor.h"
#include "support/RecordingNotifier.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace {

using namespace std::chrono_literals;

class UsbLinkE2E : public testing::Test
{
protected:
    void SetUp() override
    {
        g_nLanguage = 0;
        g_nLinkType = kLinkUsb;
        g_aPresets = {};
        ClearUsbReceive();
    }
    void TearDown() override
    {
        control.CloseLink();
        g_nLinkType = kLinkNone;
    }

    std::size_t PeerGot(BYTE command, int preset = -1)
    {
        const auto got = device.Received();
        return static_cast<std::size_t>(std::count_if(got.begin(), got.end(), [&](const peer::PeerFrame& f) {
            return f.command == command && (preset < 0 || f.preset == preset);
        }));
    }
    bool Got(UINT msg, std::size_t n = 1, int boundMs = 10000)
    {
        return PumpUntil([&] { return results.Count(msg) >= n; }, boundMs);
    }
    // The open's reads are all answered.
    bool Opened()
    {
        return control.OpenLink() && Got(WM_DEVICE_PRESET_RECEIVED) && PumpUntil([&] { return cmd.GetCount() <= 1; });
    }
    void Queue(std::unique_ptr<CSendData> f, bool lastRead = false, bool lastWrite = false)
    {
        ASSERT_NE(f, nullptr);
        f->SetLongWait(true);
        f->SetLastRead(lastRead);
        f->SetLastWrite(lastWrite);
        cmd.AddCommand(std::move(f));
    }
    // Waits for the reply wait only as long as a test needs when the processor stays silent.
    void ShortReplyWaits(std::chrono::milliseconds reply)
    {
        usb.Port().SetDurationSeam([reply](UsbWait kind, std::chrono::milliseconds nominal) {
            return kind == UsbWait::Reply ? reply : kind == UsbWait::UiCall ? nominal : std::min(nominal, 20ms);
        });
    }

    NotifierGuard boxes;
    CFakeUsbProcessor device;
    CAudio_Data data;
    CCommand cmd;
    WinMessageRecorder results;
    CLinkControl control{cmd, data, &results};
    CUsbLink usb{control, cmd, device.Backend()};
};

TEST_F(UsbLinkE2E, OpenReadsNamesSystemValuesAndTheProgramThenPollsLevels)
{
    ResetSysSettings();
    // Names and system values unlike the program's start, so each one read can be told apart.
    const peer::SystemValues sys = device.WithPeer([](peer::CPeerCore& p) {
        p.SetName(0, "Karaoke Room 3");
        for (int n = 1; n <= 20; ++n)
            p.SetName(n, "Group " + std::to_string(n * 7));
        peer::SystemValues values = p.System();
        values[3] = 2;
        values[16] = 2;
        const std::array<std::uint8_t, 9> volumes = {40, 22, 17, 45, 31, 12, 48, 29, 8};
        std::copy(volumes.begin(), volumes.end(), values.begin() + 7);
        values[19] = 'X';
        values[30] = 99;
        p.SetSystem(values);
        return values;
    });
    ASSERT_TRUE(Opened());
    EXPECT_TRUE(control.IsConnected());
    EXPECT_TRUE(usb.Port().IsConnected());
    EXPECT_EQ(PeerGot(CMD_READ_ITEM), 32u);
    EXPECT_EQ(PeerGot(CMD_READ_PRESET, 0), 1u);
    EXPECT_EQ(results.Count(WM_SYSTEM_VALUES_RECEIVED), 1u);
    const std::string name(g_szCurrentPresetName.begin(), g_szCurrentPresetName.end());
    EXPECT_EQ(name.substr(0, 14), "Karaoke Room 3");
    for (int n = 1; n <= 20; ++n) {
        const auto expected = device.WithPeer([n](peer::CPeerCore& p) { return p.NameBytes(n); });
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), PresetNameBytes(n))) << "name " << n;
    }
    for (const std::size_t i : {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(g_sysSettings[i], sys[i]) << "system byte " << i;
    EXPECT_TRUE(std::equal(sys.begin() + 18, sys.begin() + 34, g_sysSettings.begin() + 18));
    const auto current = device.WithPeer([](peer::CPeerCore& p) { return p.Current(); });
    const auto& got = cmd.GetReceivedRecord();
    // The received program is the processor's (volumes may be clamped to the maxima read before it).
    EXPECT_TRUE(std::equal(current.begin() + peer::kOutOffset, current.begin() + peer::kImageDataSize,
                           got.begin() + peer::kOutOffset));
    // With nothing to send the link keeps asking for levels.
    ASSERT_TRUE(PumpUntil([&] { return PeerGot(CMD_READ_LEVELS) >= 3; }));
    // The open cleared the change flags: nothing of the program's start was written over the processor's.
    EXPECT_EQ(PeerGot(CMD_WRITE_ITEM), 0u);
    EXPECT_EQ(device.OpenCount(), 1);
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(UsbLinkE2E, AnEditIsWrittenByTheChangeScanAndTheProcessorTakesIt)
{
    ASSERT_TRUE(Opened());
    data.GetOutData(2)->SetGain(150);
    const OutBlock block = data.GetOutData(2)->EncodeBlock();
    const std::size_t at = peer::OutBlockOffset(2) + 8; // item 1: levels
    ASSERT_TRUE(PumpUntil([&] {
        const auto cur = device.WithPeer([](peer::CPeerCore& p) { return p.Current(); });
        return std::equal(block.begin() + 8, block.begin() + 16, cur.begin() + static_cast<std::ptrdiff_t>(at));
    }));
    EXPECT_GE(PeerGot(CMD_WRITE_ITEM), 1u);
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetHead() && cmd.GetHead()->GetCommand() == CMD_READ_LEVELS; }));
}

TEST_F(UsbLinkE2E, PresetAndEffectPresetRequests)
{
    ASSERT_TRUE(Opened());
    // Select effect preset 2: its block comes back.
    Queue(BuildCommandFrame(data, CMD_EFFECT_PRESET, BLOCK_EFFECT, 2, 0, ITEM_NONE));
    ASSERT_TRUE(Got(WM_EFFECT_BLOCK_RECEIVED));
    const auto effect = device.WithPeer([](peer::CPeerCore& p) { return p.EffectPreset(2); });
    const auto& rec = cmd.GetReceivedRecord();
    EXPECT_TRUE(std::equal(effect.begin() + 7, effect.end(), rec.begin() + peer::kEffectOffset + 7));

    // Save the program into group 3, then call group 5.
    Queue(BuildCommandFrame(data, CMD_SAVE_PRESET, BLOCK_PROGRAM, 3, 0, ITEM_NONE));
    control.RecallPreset(5);
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& m : results.got)
            if (m.msg == WM_DEVICE_PRESET_RECEIVED && m.wParam == 5)
                return true;
        return false;
    }));
    EXPECT_EQ(PeerGot(CMD_SAVE_PRESET, 3), 1u);

    // Read all twenty groups.
    for (int n = 1; n <= 20; ++n)
        Queue(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, n, 0, ITEM_NONE), n == 20);
    ASSERT_TRUE(Got(WM_ALL_PRESETS_RECEIVED));
    for (int n = 1; n <= 20; ++n) {
        const auto stored = device.WithPeer([n](peer::CPeerCore& p) { return p.Preset(n); });
        EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + peer::kImageDataSize, g_aPresets[n - 1].begin())) << n;
    }

    // Write group 7 from the table: 20 reports out, an acknowledgement back.
    g_aPresets[6][100] = 0x3C;
    Queue(BuildCommandFrame(data, CMD_WRITE_PRESET, BLOCK_PROGRAM, 7, 0, ITEM_NONE), false, true);
    ASSERT_TRUE(
        PumpUntil([&] { return device.WithPeer([](peer::CPeerCore& p) { return p.Preset(7)[100]; }) == 0x3C; }));
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetCount() == 0 || cmd.GetHead()->GetCommand() == CMD_READ_LEVELS; }));
    EXPECT_EQ(device.OpenCount(), 1);
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(UsbLinkE2E, ARefusedWriteStaysQueuedAndIsWrittenAgain)
{
    ASSERT_TRUE(Opened());
    device.WithPeer([](peer::CPeerCore& p) { p.Faults().refuse = 1; });
    Queue(BuildCommandFrame(data, CMD_SAVE_PRESET, BLOCK_PROGRAM, 9, 0, ITEM_NONE));
    ASSERT_TRUE(PumpUntil([&] { return PeerGot(CMD_SAVE_PRESET, 9) == 2; }));
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetCount() == 0 || cmd.GetHead()->GetCommand() != CMD_SAVE_PRESET; }));
    EXPECT_EQ(device.OpenCount(), 2);
    EXPECT_TRUE(control.IsConnected());
}

TEST_F(UsbLinkE2E, AReplyCutShortByATimeOutDoesNotSpoilTheAnswerToTheRewrite)
{
    ShortReplyWaits(500ms);
    ASSERT_TRUE(Opened());
    // A reply that starts but never ends, then silence: the rewrite's whole answer must still parse. The
    // device answers the first write with the start, so it arrives before the wait ends however late this
    // thread runs.
    device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = 1; });
    std::atomic<bool> cutShort{false};
    device.InterjectOnce([&](std::span<const std::uint8_t> report) -> std::vector<CFakeHidBackend::Report> {
        if (report.size() < 7 || report[6] != CMD_SAVE_PRESET) // report ID, then the frame
            return {};
        cutShort = true;
        CFakeHidBackend::Report partial(64, 0);
        const std::vector<BYTE> start =
            BuildFrame({0, CMD_ACK, 0, 2, 0, 0xFF}, std::vector<BYTE>(200, 1)); // more than one report
        std::copy_n(start.begin(), 20, partial.begin());
        return {partial};
    });
    Queue(BuildCommandFrame(data, CMD_SAVE_PRESET, BLOCK_PROGRAM, 2, 0, ITEM_NONE));
    ASSERT_TRUE(PumpUntil([&] { return PeerGot(CMD_SAVE_PRESET, 2) == 2; }));
    EXPECT_TRUE(cutShort);
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetCount() == 0 || cmd.GetHead()->GetCommand() != CMD_SAVE_PRESET; }));
    EXPECT_EQ(PeerGot(CMD_SAVE_PRESET, 2), 2u);
    EXPECT_TRUE(control.IsConnected());
    EXPECT_EQ(device.OpenCount(), 2);
}

// A reply that answers nothing written now (a duplicate, or one later than the wait) must not be taken
// for the answer to the next frame: the link would stay one reply behind and write every frame twice.
TEST_F(UsbLinkE2E, DuplicateRepliesLeaveNoFrameWrittenTwice)
{
    ASSERT_TRUE(Opened());
    device.WithPeer([](peer::CPeerCore& p) { p.Faults().duplicate = -1; });
    for (int n = 1; n <= 20; ++n)
        Queue(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, n, 0, ITEM_NONE), n == 20);
    ASSERT_TRUE(Got(WM_ALL_PRESETS_RECEIVED));
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(PeerGot(CMD_READ_PRESET, n), 1u) << "group " << n;

    // A single edit goes out once, and the link goes back to its level polls.
    data.GetOutData(2)->SetGain(150);
    const OutBlock block = data.GetOutData(2)->EncodeBlock();
    const std::size_t at = peer::OutBlockOffset(2) + 8;
    ASSERT_TRUE(PumpUntil([&] {
        const auto cur = device.WithPeer([](peer::CPeerCore& p) { return p.Current(); });
        return std::equal(block.begin() + 8, block.begin() + 16, cur.begin() + static_cast<std::ptrdiff_t>(at));
    }));
    const std::size_t levels = PeerGot(CMD_READ_LEVELS);
    ASSERT_TRUE(PumpUntil([&] { return PeerGot(CMD_READ_LEVELS) >= levels + 3; }));
    EXPECT_EQ(PeerGot(CMD_WRITE_ITEM), 1u);
    EXPECT_EQ(device.OpenCount(), 1);
    EXPECT_TRUE(control.IsConnected());
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(UsbLinkE2E, AReplyLaterThanTheWaitIsNoAnswerToTheNextFrame)
{
    ShortReplyWaits(300ms);
    ASSERT_TRUE(Opened());
    // Group 1's first answer comes after the wait: the frame is written again and answered at once; the
    // late answer then arrives while group 2 waits for its own.
    device.WithPeer([](peer::CPeerCore& p) { p.Faults().lateMs = 450; });
    Queue(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 1, 0, ITEM_NONE));
    ASSERT_TRUE(PumpUntil([&] { return PeerGot(CMD_READ_PRESET, 1) == 1; }));
    device.WithPeer([](peer::CPeerCore& p) { p.Faults().lateMs = 0; });
    for (int n = 2; n <= 5; ++n)
        Queue(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, n, 0, ITEM_NONE), n == 5);
    ASSERT_TRUE(PumpUntil([&] { return PeerGot(CMD_READ_PRESET, 5) == 1 && cmd.GetCount() <= 1; }));
    PumpUntil([] { return false; }, 600); // the late answer has come and gone
    EXPECT_EQ(PeerGot(CMD_READ_PRESET, 1), 2u);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(PeerGot(CMD_READ_PRESET, n), 1u) << "group " << n;
    EXPECT_TRUE(control.IsConnected());
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(UsbLinkE2E, ASilentProcessorLosesTheLinkWithOneMessageInEachLanguage)
{
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        g_nLanguage = lang;
        boxes.rec->boxes.clear();
        results.got.clear();
        ShortReplyWaits(300ms);
        device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = 0; });
        ASSERT_TRUE(Opened());
        device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = -1; });
        data.GetOutData(1)->SetGain(120);
        ASSERT_TRUE(PumpUntil([&] { return !control.IsConnected(); }));
        PumpUntil([] { return false; }, 200);
        const QString text = lang == 0 ? "Unable to Open USB Link!" : QString::fromUtf8("不能打开 USB 连接!");
        EXPECT_EQ(boxes.rec->Texts(), QStringList{text});
        EXPECT_EQ(cmd.GetCount(), 0);
        EXPECT_FALSE(usb.Port().IsConnected());
        EXPECT_EQ(g_usbReceive.position, 0);
    }
}

TEST_F(UsbLinkE2E, RemovingTheDeviceClosesTheLinkWithTheUsbMessage)
{
    ASSERT_TRUE(Opened());
    device.Remove();
    ASSERT_TRUE(PumpUntil([&] { return !control.IsConnected(); }));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open USB Link!"});
    EXPECT_FALSE(usb.Port().IsConnected());
    EXPECT_EQ(cmd.GetCount(), 0);
    // Unplugged, the next open fails with the same message.
    boxes.rec->boxes.clear();
    EXPECT_FALSE(control.OpenLink());
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open USB Link!"});
}

TEST_F(UsbLinkE2E, ClosingByTheConnectButtonStopsTheWorkerAndReopeningWorks)
{
    ASSERT_TRUE(Opened());
    control.CloseLink();
    EXPECT_FALSE(control.IsConnected());
    EXPECT_FALSE(usb.Port().IsConnected());
    const std::size_t levels = PeerGot(CMD_READ_LEVELS);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(PeerGot(CMD_READ_LEVELS), levels);
    results.got.clear();
    ASSERT_TRUE(Opened());
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

// Edits on this thread while the worker exchanges frames: the model, queue and parser stay on this thread
// (run under ThreadSanitizer with -DSONAVELT_TSAN=ON).
TEST_F(UsbLinkE2E, EditsWhileTheWorkerExchangesFrames)
{
    ASSERT_TRUE(Opened());
    for (int i = 0; i < 200; ++i) {
        data.GetOutData(i % 8)->SetGain(100 + i % 50);
        data.GetOutData((i + 3) % 8)->SetDelay(i % 300);
        if (i % 40 == 0)
            control.RecallPreset(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    data.GetOutData(4)->SetGain(177);
    const OutBlock block = data.GetOutData(4)->EncodeBlock();
    const std::size_t at = peer::OutBlockOffset(4) + 8;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto cur = device.WithPeer([](peer::CPeerCore& p) { return p.Current(); });
            return std::equal(block.begin() + 8, block.begin() + 16, cur.begin() + static_cast<std::ptrdiff_t>(at));
        },
        30000));
    EXPECT_TRUE(control.IsConnected());
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

// A device that answers every frame with a sound frame that answers something else: no answer ever came,
// so each frame is written three times in all and the link is lost once, as with silence.
TEST(UsbLinkScripted, ADeviceAnsweringEveryFrameWithAnotherReplyLosesTheLinkOnce)
{
    NotifierGuard boxes;
    g_nLanguage = 0;
    g_nLinkType = kLinkUsb;
    ClearUsbReceive();
    const std::string path = "/dev/hidraw-sonavelt-scripted";
    // System value 35: a reply to nothing the link asks for.
    const std::vector<BYTE> other = BuildFrame({0, CMD_READ_ITEM, BLOCK_SYSTEM, 0, 0, 35}, std::vector<BYTE>(8, 1));
    CFakeHidBackend::Report report(64, 0);
    std::copy(other.begin(), other.end(), report.begin());
    std::atomic<int> writes{0};
    CFakeHidBackend backend;
    backend.Attach({path, kUsbVendorId, kUsbProductId, kUsbVersion}, [&](std::span<const std::uint8_t>) {
        ++writes;
        return std::vector<CFakeHidBackend::Report>{report};
    });
    CAudio_Data data;
    CCommand cmd;
    WinMessageRecorder results;
    CLinkControl control{cmd, data, &results};
    CUsbLink usb{control, cmd, backend};
    usb.Port().SetDurationSeam([](UsbWait kind, std::chrono::milliseconds nominal) {
        return kind == UsbWait::Reply ? 100ms : kind == UsbWait::UiCall ? nominal : std::min(nominal, 20ms);
    });
    ASSERT_TRUE(control.OpenLink());
    ASSERT_TRUE(PumpUntil([&] { return !control.IsConnected(); }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(writes.load(), 3); // the first name read: written, then twice after a reopen
    EXPECT_EQ(backend.OpenCount(path), 3);
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open USB Link!"});
    EXPECT_EQ(cmd.GetCount(), 0);
    g_nLinkType = kLinkNone;
}

} // namespace
