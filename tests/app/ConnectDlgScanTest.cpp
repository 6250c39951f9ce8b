// The Connect dialog's device-ID scan against simulated processors on a pseudo-terminal, on a virtual clock.
#include "ConnectDlgControls.h"
#include "app/ConnectDlg.h"
#include "controls/GradientProgressCtrl.h"
#include "link/Command.h"
#include "link/EnumComPorts.h"
#include "link/ManualLinkTimers.h" // tests/link: the link control's virtual clock
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "peer/PeerBus.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "platform/SerialWnd.h"
#include "support/EventWait.h"
#include "support/ListedPorts.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <numeric>
#include <memory>

namespace {

constexpr int kStepMs = static_cast<int>(CConnectDlg::kScanStep.count());
constexpr int kReplyBoundMs = 10000; // a guard against a hang, not a speed check

// The view's part in a scan: every port event is read into the command object, which parses it.
class ViewStandIn : public QObject
{
public:
    explicit ViewStandIn(CCommand& c) : cmd(c) {}
    bool event(QEvent* e) override
    {
        if (e->type() != WinMessageEvent::EventType())
            return QObject::event(e);
        const auto* m = static_cast<WinMessageEvent*>(e);
        if (m->msg == CSerialWnd::DefaultComMsg() && (LoWord(m->wParam) & CSerial::EEventRecv))
            cmd.ReadComm();
        return true;
    }
    CCommand& cmd;
};

class ConnectDlgScan : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedLanguage = g_nLanguage;
        m_savedLinkType = g_nLinkType;
        m_savedComPort = g_strComPort;
        m_savedIds = g_aDeviceIds;
        g_nLanguage = 0;
        g_strComPort.clear();
        ResetDeviceIds();
        ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
        const QString path = pty.SlavePath();
        m_savedPorts = SetPortListSource(
            std::make_unique<ListedPorts>(QList<ComPortInfo>{{path, path.mid(5), path, true, QStringLiteral("pty")}}));
    }
    void TearDown() override
    {
        cmd.CloseComm();
        SetPortListSource(std::move(m_savedPorts));
        g_nLanguage = m_savedLanguage;
        g_nLinkType = m_savedLinkType;
        g_strComPort = m_savedComPort;
        g_aDeviceIds = m_savedIds;
    }

    std::unique_ptr<CConnectDlg> Open()
    {
        auto dlg = std::make_unique<CConnectDlg>();
        dlg->SetView(&view);
        dlg->SetCommand(&cmd);
        auto timers = std::make_unique<ManualLinkTimers>();
        clock = timers.get();
        dlg->SetTimers(std::move(timers));
        dlg->show();
        return dlg;
    }
    // One step of the scan clock. A probe written on it is let reach the line, and the answer of a processor
    // that has its ID is let come back and be parsed, before the clock moves on: the line takes real time,
    // the scan's waits do not.
    void Step(CConnectDlg& dlg)
    {
        const std::size_t seen = bus.At(0).Received().size();
        const int before = Progress(dlg)->GetPos();
        clock->Advance(kStepMs);
        const int id = Progress(dlg)->GetPos();
        if (id == before || !dlg.IsScanning())
            return;
        ASSERT_TRUE(PumpUntil([&] { return bus.At(0).Received().size() > seen; }, kReplyBoundMs)) << id;
        if (Answers(id)) {
            ASSERT_TRUE(
                PumpUntil([&] { return !dlg.IsScanning() || g_aDeviceIds[static_cast<std::size_t>(id - 1)] == id; },
                          kReplyBoundMs))
                << id;
        }
    }
    // Steps until the scan ends; false when it does not end within a bound of steps.
    bool RunScan(CConnectDlg& dlg)
    {
        for (int i = 0; i < 10 * kDeviceIdCount && dlg.IsScanning(); ++i) {
            Step(dlg);
            if (testing::Test::HasFatalFailure())
                return false;
        }
        return !dlg.IsScanning();
    }
    bool Answers(int id)
    {
        for (std::size_t i = 0; i < bus.Count(); ++i)
            if (bus.At(i).DeviceId() == id)
                return true;
        return false;
    }
    static CGradientProgressCtrl* Progress(CConnectDlg& dlg)
    {
        return Ctl<CGradientProgressCtrl>(dlg, CConnectDlg::IDC_SCAN_PROGRESS);
    }
    static void StartScan(CConnectDlg& dlg)
    {
        QTest::mouseClick(Ctl<QPushButton>(dlg, CConnectDlg::IDC_SEARCH_ID), Qt::LeftButton);
    }
    // The probed IDs in the order the processors received them.
    std::vector<int> ProbesSeen()
    {
        std::vector<int> ids;
        for (const auto& f : bus.At(0).Received())
            ids.push_back(f.id);
        return ids;
    }
    // Hands the parser an answer from ID 250, as a late reply on the line would arrive.
    void ParseAnswerFrom250()
    {
        peer::CPeerCore late(250);
        for (const peer::PeerChunk& c : late.Feed(BuildDeviceIdFrame(250, true)->GetFrame()))
            cmd.AssembleFrame(std::span<const BYTE>(c.bytes));
    }

    NotifierGuard boxes;
    peer::CPeerBus bus;
    peer::CPeerPty pty{bus};
    CCommand cmd;
    ViewStandIn view{cmd};
    ManualLinkTimers* clock = nullptr; // owned by the dialog last opened

private:
    int m_savedLanguage = 1;
    int m_savedLinkType = 0;
    QString m_savedComPort;
    std::array<std::uint16_t, kDeviceIdCount> m_savedIds{};
    std::unique_ptr<CPortListSource> m_savedPorts;
};

TEST_F(ConnectDlgScan, FindsTheAnsweringIdsAndEndsAtTheAnswerOf250)
{
    bus.Add(3);
    bus.Add(250);
    auto dlg = Open();
    EXPECT_EQ(dlg->GetComPort(), pty.SlavePath());
    StartScan(*dlg);
    EXPECT_TRUE(dlg->IsScanning());
    EXPECT_EQ(clock->Interval(CConnectDlg::kScanTimerId), 30);
    EXPECT_FALSE(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_SEARCH_ID)->isEnabled());
    EXPECT_TRUE(Progress(*dlg)->isVisible());
    EXPECT_EQ(Progress(*dlg)->GetLower(), 1);
    EXPECT_EQ(Progress(*dlg)->GetUpper(), 250);
    EXPECT_EQ(Progress(*dlg)->GetPos(), 0);
    const long long start = clock->Now();
    ASSERT_TRUE(RunScan(*dlg));
    // IDs 3 and 250 answered on the step that wrote them; every other ID waited four more steps.
    EXPECT_EQ(clock->Now() - start, (248 * 5 + 2) * kStepMs);

    EXPECT_EQ(IdItems(*dlg), QStringList({"3", "250"}));
    EXPECT_EQ(dlg->GetDeviceId(), 3);
    for (int i = 0; i < kDeviceIdCount; ++i)
        EXPECT_EQ(g_aDeviceIds[static_cast<std::size_t>(i)], i == 2 || i == 249 ? i + 1 : 0) << i;
    std::vector<int> want(kDeviceIdCount);
    std::iota(want.begin(), want.end(), 1);
    EXPECT_EQ(ProbesSeen(), want) << "every ID probed once, in ascending order";
    EXPECT_EQ(Progress(*dlg)->GetPos(), 250);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(cmd.IsCommOpen());
    EXPECT_TRUE(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_SEARCH_ID)->isEnabled());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(boxes.rec->boxes.empty());

    // The chosen ID goes with a COM choice.
    QTest::mouseClick(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_COM), Qt::LeftButton);
    EXPECT_EQ(g_nLinkType, kLinkCom);
    EXPECT_EQ(dlg->GetDeviceId(), 3);
}

TEST_F(ConnectDlgScan, WithoutAnAnswerFrom250TheScanGivesUpOnItAndEmptiesTheQueue)
{
    bus.Add(7);
    auto dlg = Open();
    StartScan(*dlg);
    const long long start = clock->Now();
    ASSERT_TRUE(RunScan(*dlg));
    // Each probe: one step to write it, four to wait; ID 7 answered on the step that wrote it.
    EXPECT_EQ(clock->Now() - start, (249 * 5 + 1) * kStepMs);
    EXPECT_EQ(IdItems(*dlg), QStringList({"7"}));
    EXPECT_EQ(dlg->GetDeviceId(), 7);
    EXPECT_EQ(ProbesSeen().size(), 250u);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(cmd.IsCommOpen());
}

TEST_F(ConnectDlgScan, EndingTheDialogDuringAScanStopsItWhicheverWayItEnds)
{
    bus.Add(1);
    struct Way
    {
        const char* what;
        std::function<void(CConnectDlg&)> end;
        QDialog::DialogCode result;
    };
    const Way ways[] = {
        {"Escape", [](CConnectDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"title-bar close", [](CConnectDlg& d) { d.close(); }, QDialog::Rejected},
        {"COM", [](CConnectDlg& d) { QTest::mouseClick(Ctl<QPushButton>(d, CConnectDlg::IDC_COM), Qt::LeftButton); },
         QDialog::Accepted},
        {"USB", [](CConnectDlg& d) { QTest::mouseClick(Ctl<QPushButton>(d, CConnectDlg::IDC_USB), Qt::LeftButton); },
         QDialog::Accepted},
    };
    for (const Way& way : ways) {
        bus.At(0).ClearReceived();
        auto dlg = Open();
        StartScan(*dlg);
        while (bus.At(0).Received().size() < 3 && !HasFatalFailure())
            Step(*dlg);
        const QStringList listBefore = IdItems(*dlg);
        way.end(*dlg);
        EXPECT_FALSE(dlg->isVisible()) << way.what;
        EXPECT_EQ(dlg->result(), way.result) << way.what;
        EXPECT_FALSE(dlg->IsScanning()) << way.what;
        EXPECT_EQ(cmd.GetCount(), 0) << way.what;
        EXPECT_FALSE(cmd.IsCommOpen()) << way.what;

        // Nothing more goes out, and the parser no longer reports to the ended dialog.
        const std::size_t sent = bus.At(0).Received().size();
        clock->Advance(6 * kStepMs);
        ManualLinkTimers::Settle();
        EXPECT_EQ(bus.At(0).Received().size(), sent) << way.what;
        ParseAnswerFrom250();
        EXPECT_EQ(g_aDeviceIds[249], 250) << way.what;
        EXPECT_EQ(IdItems(*dlg), listBefore) << way.what;
        ResetDeviceIds();
    }
}

TEST_F(ConnectDlgScan, DestroyingTheDialogDuringAScanStopsIt)
{
    bus.Add(1);
    auto dlg = Open();
    StartScan(*dlg);
    Step(*dlg);
    ASSERT_FALSE(bus.At(0).Received().empty());
    dlg.reset();
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(cmd.IsCommOpen());
    ParseAnswerFrom250(); // would reach a destroyed dialog if it were still registered
    EXPECT_EQ(g_aDeviceIds[249], 250);
}

TEST_F(ConnectDlgScan, APortThatWillNotOpenQueuesNothing)
{
    SetPortListSource(std::make_unique<ListedPorts>(QList<ComPortInfo>{}));
    auto dlg = Open();
    ASSERT_EQ(dlg->GetComPort(), "NULL");
    const auto idsBefore = g_aDeviceIds;
    StartScan(*dlg);
    EXPECT_EQ(boxes.rec->Texts(), QStringList({"Unable to open COM-port!"}));
    EXPECT_FALSE(dlg->IsScanning());
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_TRUE(g_aDeviceIds == idsBefore);
    EXPECT_TRUE(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_SEARCH_ID)->isEnabled());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

} // namespace
