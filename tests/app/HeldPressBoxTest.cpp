// A modal box that opens while the mouse button is held, on the live view over a TCP link to the simulated
// processor on loopback, with the program's real message box. The box opens in the middle of a band drag
// on MAIN.R's graph or of a held gain arrow (the processor refuses the edit, or the link is lost), and the
// button is let go while the box blocks the window, which therefore never gets the release. After the box
// the gesture is over: moving the mouse without a button changes and sends nothing, one box was shown, and
// the next press works as usual.
#include "LinkedViewFixture.h"

#include "app/AudioView.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/EQ.h"
#include "pages/BandRowStrip.h"
#include "pages/CFStatic.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "pages/VeltroOutEQDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "support/ModalBoxWatcher.h"
#include "support/WindowMouse.h"

#include <algorithm>

namespace {

constexpr int kMainRPage = 5;
constexpr int kMainR = 1;
constexpr int kBand = 1; // band 2: its row and its marker

const std::string kEditRefused = "The device refused a change: the screen and the device may now differ!";

struct BandValues
{
    int freq = 0;
    int width = 0;
    int gain = 0;
    bool operator==(const BandValues&) const = default;
};

void PrintTo(const BandValues& v, std::ostream* os)
{
    *os << v.freq << " Hz, width " << v.width << ", gain " << v.gain;
}

class HeldPressBox : public LinkedViewTest
{
protected:
    // Connected on MAIN.R in English, with the program's real message boxes.
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectToEnglishPeer(core, server));
        view->SelectPage(kMainRPage);
        ASSERT_EQ(g_nCurOutput, kMainR);
        SetNotifier(nullptr);
    }

    CFilter& Band() const { return *view->m_pAudioData->GetOutData(kMainR)->GetEQ()->GetAt(kBand); }
    BandValues Model() const { return {Band().GetFreq(), Band().GetWidthIndex(), Band().GetGainIndex()}; }
    BandValues Processor() const
    {
        CAudio_Data image;
        if (!image.LoadDevicePreset(std::span<const BYTE>(core.Current().data(), core.Current().size())))
            return {};
        const CFilter& f = *image.GetOutData(kMainR)->GetEQ()->GetAt(kBand);
        return {f.GetFreq(), f.GetWidthIndex(), f.GetGainIndex()};
    }
    CCFStatic* Graph() const { return view->OutputPage()->Graph(); }
    QPoint Marker() const
    {
        const Point c = Band().GetMainBox().CenterPoint();
        return {c.x, c.y};
    }
    std::size_t Writes() const
    {
        return static_cast<std::size_t>(
            std::count_if(core.Received().begin(), core.Received().end(),
                          [](const peer::PeerFrame& f) { return f.command == CMD_WRITE_ITEM; }));
    }
    // Time passes, on the link's clock and in real time (a held arrow repeats every 50 ms).
    void Wait()
    {
        for (int i = 0; i < 8; ++i) {
            clock->Advance(CLinkControl::kNetTimerMs);
            PumpUntil([] { return false; }, 80);
        }
    }

    // What the program and the processor hold when the box is closed.
    struct AtClose
    {
        BandValues model;
        peer::Image processor{};
        std::size_t writes = 0;
    };
    AtClose Now() const { return {Model(), core.Current(), Writes()}; }
    // After the box: the pointer wanders over `over` with no button held, time passes, and nothing changes.
    void ExpectNothingFollows(const AtClose& atClose, QWidget* over)
    {
        const WindowMouse mouse(over);
        for (const QPoint p : {QPoint(over->width() / 3, over->height() / 3), QPoint(over->width() / 2, 2),
                               QPoint(over->width() - 3, over->height() - 3), QPoint(2, over->height() / 2)})
            mouse.Move(p);
        Wait();
        EXPECT_EQ(Model(), atClose.model);
        EXPECT_EQ(core.Current(), atClose.processor);
        EXPECT_EQ(Writes(), atClose.writes) << "nothing further was written";
        EXPECT_FALSE(Band().IsMainDragged());
    }

    // A whole band drag on the graph, from its marker by `by`.
    void DragBand(QPoint by) const
    {
        const WindowMouse mouse(Graph());
        const QPoint from = Marker();
        mouse.Move(from);
        mouse.Press(from);
        mouse.Move(from + by);
        mouse.Release(from + by);
    }

    // A band drag on the graph that `cutOff` interrupts with a box while the button is held.
    void DragCutOffByABox(const std::function<void()>& cutOff, const ModalBoxWatcher& boxes)
    {
        const WindowMouse mouse(Graph());
        const QPoint from = Marker();
        mouse.Move(from);
        ASSERT_EQ(Graph()->GetHoveredFilter(), &Band());
        const BandValues before = Model();
        mouse.Press(from);
        mouse.Move(from + QPoint(40, 25));
        ASSERT_NE(Model(), before) << "the band follows the drag";
        cutOff();
        ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 5000));
    }

    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
};

TEST_F(HeldPressBox, ABandDragEndsWhereItStandsWhenARefusalBoxOpens)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    core.Faults().refuse = -1;
    const WindowMouse mouse(Graph());
    AtClose atClose;
    int opened = 0;
    ModalBoxWatcher boxes([&](QMessageBox&) {
        if (++opened > 1)
            return;                               // a box too many: the count says so
        mouse.Release(Marker() + QPoint(90, 40)); // the box blocks the window: this goes nowhere
        mouse.Move(Marker() + QPoint(120, 60));
        EXPECT_TRUE(Idle()) << "the edits still waiting are refused while the box is open";
        atClose = Now();
    });
    ASSERT_NO_FATAL_FAILURE(
        DragCutOffByABox([&] { ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() > 0; })); }, boxes));
    EXPECT_NE(atClose.model, Processor()) << "the processor refused the drag";
    ASSERT_NO_FATAL_FAILURE(ExpectNothingFollows(atClose, Graph()));
    EXPECT_EQ(boxes.Texts().join(u'|').toStdString(), kEditRefused);

    // The next drag works as usual and, taken by the processor, tells nothing.
    core.Faults().refuse = 0;
    DragBand({-50, -20});
    ASSERT_NE(Model(), atClose.model);
    EXPECT_TRUE(AdvanceUntil([&] { return Processor() == Model(); }));
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(HeldPressBox, ABandDragEndsWhereItStandsWhenTheLinkIsLost)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const WindowMouse mouse(Graph());
    AtClose atClose;
    int opened = 0;
    ModalBoxWatcher boxes([&](QMessageBox&) {
        if (++opened > 1)
            return;
        mouse.Release(Marker() + QPoint(90, 40));
        atClose = Now();
    });
    ASSERT_NO_FATAL_FAILURE(DragCutOffByABox([&] { server.DropConnections(); }, boxes));
    EXPECT_EQ(view->m_nConnected, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectNothingFollows(atClose, Graph()));
    EXPECT_EQ(boxes.Count(), 1);

    // The next drag moves the band again.
    DragBand({-50, -20});
    EXPECT_NE(Model(), atClose.model);
}

TEST_F(HeldPressBox, AHeldGainArrowStopsWhenARefusalBoxOpensAndTheNextClickStepsOnce)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    core.Faults().refuse = -1;
    CNumSpin* spin = view->OutputPage()->Bands()->GainSpin(kBand);
    ASSERT_EQ(view->OutputPage()->Bands()->BandOfRow(kBand), kBand);
    const QPoint up(spin->width() / 2, spin->height() / 4);
    const WindowMouse mouse(spin);
    const BandValues before = Model();
    AtClose atClose;
    int opened = 0;
    ModalBoxWatcher boxes([&](QMessageBox&) {
        if (++opened > 1)
            return;
        mouse.Release(up); // goes nowhere: the box blocks the window
        Wait();            // a held arrow would go on stepping meanwhile
        EXPECT_TRUE(Idle());
        atClose = Now();
    });
    mouse.Press(up);
    ASSERT_TRUE(spin->IsHeld());
    // The arrow repeats in real time and tells the page every 400 ms; then the pump sends the gain.
    ASSERT_TRUE(PumpUntil([&] { return Model().gain > before.gain; }, 3000));
    ASSERT_TRUE(AdvanceUntil([&] { return boxes.Count() > 0; }));
    EXPECT_FALSE(spin->IsHeld());
    EXPECT_GT(atClose.model.gain, before.gain);
    EXPECT_EQ(spin->GetBuddy()->Index(), atClose.model.gain);
    ASSERT_NO_FATAL_FAILURE(ExpectNothingFollows(atClose, spin));
    EXPECT_EQ(boxes.Texts().join(u'|').toStdString(), kEditRefused);

    // A click on the arrow is not swallowed: it steps once, and the processor takes it.
    core.Faults().refuse = 0;
    mouse.Click(up);
    EXPECT_EQ(Model().gain, atClose.model.gain + 1);
    EXPECT_TRUE(AdvanceUntil([&] { return Processor().gain == atClose.model.gain + 1; }));
    Wait();
    EXPECT_EQ(Model().gain, atClose.model.gain + 1);
    EXPECT_EQ(boxes.Count(), 1);
}

} // namespace
