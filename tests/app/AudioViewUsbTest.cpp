// The view's connect button over the USB link to the simulated processor behind a fake HID device: the
// processor's program comes into the model, and pulling the device out takes the link down with its message.
#include "LinkedViewFixture.h"
#include "model/AudioDoc.h"
#include "app/AudioView.h"
#include "app/ConnectChoice.h"
#include "app/DisplayDlg.h"
#include "controls/BitButton.h"
#include "link/Command.h"
#include "link/UsbLink.h"
#include "model/Audio_OutData.h"
#include "peer/PeerImage.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "res/BitmapSet.h"
#include "res/resource.h"
#include "support/EventWait.h"
#include "support/FakeUsbProcessor.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <chrono>

namespace {

class ViewUsb : public LinkedViewTest
{
protected:
    void SetUp() override
    {
        device.WithPeer([](peer::CPeerCore& p) { p.SetCurrent(peer::FactoryProgram(3, "Party")); });
        ShowView(kLinkUsb, ConnectChoice{true, {}, 0}); // the user picks USB
    }

    CFakeUsbProcessor device;
    CFakeUsbProcessor::BackendGuard backend{device};
};

TEST_F(ViewUsb, ConnectBringsTheProgramInAndRemovalTakesTheLinkDown)
{
    const peer::Image image = device.WithPeer([](peer::CPeerCore& p) { return p.Current(); });
    CAudio_Data expected;
    ASSERT_TRUE(expected.LoadDevicePreset(std::span<const BYTE>(image.data(), image.size())));
    const CAudio_Data fresh;
    bool differs = false;
    for (int i = 0; i < 8; ++i)
        differs = differs || fresh.GetOutData(i)->GetGain() != expected.GetOutData(i)->GetGain();
    ASSERT_TRUE(differs) << "the processor's program must be told apart from the start program";

    ClickConnect();
    ASSERT_EQ(view->m_nConnected, 1);
    EXPECT_TRUE(view->Button(IDC_CONNECT)->IsChecked());
    ASSERT_TRUE(PumpUntil([&] { return view->m_nBusy == 0 && view->GetCommand()->GetCount() <= 1; }, 20000));
    QCoreApplication::sendPostedEvents(view.get());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetGain(), expected.GetOutData(i)->GetGain()) << i;
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetDelay(), expected.GetOutData(i)->GetDelay()) << i;
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());

    device.Remove();
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 0; }));
    EXPECT_FALSE(view->Button(IDC_CONNECT)->IsChecked());
    // The view took the processor's language (Chinese) when it connected.
    EXPECT_EQ(g_nLanguage, 1);
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QStringLiteral("不能打开 USB 连接!")});
}

TEST_F(ViewUsb, LosingTheLinkMidBatchTakesTheBusyNoticeDown)
{
    using namespace std::chrono_literals;
    // Short reply waits, so a silent processor loses the link soon.
    view->UsbLink()->Port().SetDurationSeam([](UsbWait kind, std::chrono::milliseconds nominal) {
        return kind == UsbWait::Reply ? 200ms : kind == UsbWait::UiCall ? nominal : std::min(nominal, 20ms);
    });
    // The processor stays silent, so the open's batch never ends by itself.
    device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = -1; });
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "device removed" : "processor silent");
        notifier.rec->boxes.clear();
        ClickConnect();
        ASSERT_EQ(view->m_nConnected, 1);
        ASSERT_EQ(view->m_nBusy, 1);
        ASSERT_TRUE(view->BusyNotice()->isVisible());
        if (removed)
            device.Remove();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 0; }));
        EXPECT_EQ(view->m_nBusy, 0);
        EXPECT_FALSE(view->BusyNotice()->isVisible());
        EXPECT_EQ(notifier.rec->boxes.size(), 1u);
    }
}

TEST_F(ViewUsb, ClosingTheViewWhileTheLinkRunsEndsTheWorker)
{
    ClickConnect();
    ASSERT_EQ(view->m_nConnected, 1);
    ASSERT_TRUE(PumpUntil([&] { return device.Received().size() >= 3; }));
    view.reset(); // the worker is stopped and joined with the view
    const std::size_t sent = device.Received().size();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(device.Received().size(), sent);
}

} // namespace
