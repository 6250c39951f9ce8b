// The Connect dialog's device-ID scan as the program runs it: the real dialog, opened by the real main view's
// connect button, scans a pseudo-terminal with the simulated processor on it. The port's events go to the
// view, which must have the answers read and parsed; the COM link that follows uses the ID found.
#include "LinkedViewFixture.h"
#include "app/AudioView.h"
#include "app/ConnectChoice.h"
#include "ConnectDlgControls.h"
#include "app/ConnectDlg.h"
#include "controls/GradientProgressCtrl.h"
#include "link/Command.h"
#include "link/EnumComPorts.h"
#include "link/ManualLinkTimers.h" // tests/link: the scan's virtual clock
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "pages/LivePage.h"
#include "peer/PeerBus.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/LinkSettings.h"
#include "support/EventWait.h"
#include "support/ListedPorts.h"
#include "support/WindowMouse.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kStepMs = static_cast<int>(CConnectDlg::kScanStep.count());
constexpr int kReplyBoundMs = 10000; // a guard against a hang, not a speed check

class ConnectScanView : public LinkedViewTest
{
protected:
    using Script = std::function<void(CConnectDlg&)>;

    void SetUp() override
    {
        m_savedIds = g_aDeviceIds;
        m_savedSettings = g_sysSettings;
        m_savedPresets = g_aPresets;
        m_savedName = g_szCurrentPresetName;
        ResetSysSettings();
        g_aPresets = {};
        g_strComPort.clear();
        m_savedPorts = SetPortListSource(std::make_unique<ListedPorts>(QList<ComPortInfo>{}));
        ASSERT_NO_FATAL_FAILURE(NewLine());
        ShowView(kLinkNone, {});
    }
    void TearDown() override
    {
        LinkedViewTest::TearDown();
        m_line.reset();
        SetPortListSource(std::move(m_savedPorts));
        g_aDeviceIds = m_savedIds;
        g_sysSettings = m_savedSettings;
        g_aPresets = m_savedPresets;
        g_szCurrentPresetName = m_savedName;
    }

    // A pseudo-terminal with nothing on its other end yet, the only port the system lists.
    void NewLine()
    {
        m_line.reset();
        m_line = std::make_unique<Line>();
        ASSERT_TRUE(m_line->pty.Open()) << m_line->pty.ErrorText().toStdString();
        QObject::connect(&m_line->pty, &peer::CPeerPty::BytesReceived, [this](int n) { m_bytesIn += n; });
        const QString path = m_line->pty.SlavePath();
        SetPortListSource(
            std::make_unique<ListedPorts>(QList<ComPortInfo>{{path, path.mid(5), path, true, QStringLiteral("pty")}}));
    }
    QString PortPath() const { return m_line->pty.SlavePath(); }

    // A processor with this ID on the line, speaking English so the view stays in English, with a program
    // of its own that tells apart from the view's start program.
    peer::CPeerCore& AddProcessor(std::uint8_t id)
    {
        peer::CPeerCore& core = m_line->bus.Add(id);
        peer::SystemValues sys = peer::FactorySystemValues();
        sys[0] = 0;
        core.SetSystem(sys);
        core.SetCurrent(peer::FactoryProgram(3, "Party"));
        return core;
    }

    // The next press of the view's connect button runs the Connect dialog as the program builds it, on the
    // scan's virtual clock and modal as the program runs it, and the script then works it; what the dialog
    // chose goes back to the view.
    void ScriptConnectDialog(Script script)
    {
        SetConnectDialogRunner([this, script](CAudioView& v) {
            CConnectDlg dlg(nullptr);
            dlg.SetView(&v);
            dlg.SetCommand(v.GetCommand());
            auto timers = std::make_unique<ManualLinkTimers>();
            scanClock = timers.get();
            dlg.SetTimers(std::move(timers));
            dlg.setWindowModality(Qt::ApplicationModal);
            dlg.show();
            dlg.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
            script(dlg);
            m_idItems = IdItems(dlg);
            scanClock = nullptr;
            ConnectChoice choice;
            choice.accepted = dlg.result() == QDialog::Accepted;
            choice.comPort = dlg.GetComPort();
            choice.deviceId = dlg.GetDeviceId();
            return choice;
        });
    }

    static void Click(CConnectDlg& dlg, int id)
    {
        auto* button = Ctl<QPushButton>(dlg, id);
        WindowMouse(button).Click(button->rect().center());
    }
    static int ProbedId(CConnectDlg& dlg)
    {
        return Ctl<CGradientProgressCtrl>(dlg, CConnectDlg::IDC_SCAN_PROGRESS)->GetPos();
    }

    // One step of the scan clock. A probe written on it is let reach the line whole, and the answer of a
    // processor that has its ID is let come back and be read, before the clock moves on: the line takes
    // real time, the scan's waits do not.
    void Step(CConnectDlg& dlg)
    {
        const long long bytesBefore = m_bytesIn;
        const int before = ProbedId(dlg);
        scanClock->Advance(kStepMs);
        const int id = ProbedId(dlg);
        if (id == before || !dlg.IsScanning())
            return;
        ASSERT_TRUE(PumpUntil([&] { return m_bytesIn >= bytesBefore + ProbeLength(); }, kReplyBoundMs)) << id;
        if (Answers(id)) {
            ASSERT_TRUE(
                PumpUntil([&] { return !dlg.IsScanning() || g_aDeviceIds[static_cast<std::size_t>(id - 1)] == id; },
                          kReplyBoundMs))
                << "the answer of ID " << id << " was never read";
        }
    }
    // Steps until the scan ends, or (with a bound) until that many probes went out.
    void RunScan(CConnectDlg& dlg, std::optional<int> probes = std::nullopt)
    {
        for (int i = 0; i < 10 * kDeviceIdCount && dlg.IsScanning() && (!probes || ProbedId(dlg) < *probes); ++i)
            ASSERT_NO_FATAL_FAILURE(Step(dlg));
        if (!probes) {
            ASSERT_FALSE(dlg.IsScanning()) << "the scan did not end";
        }
    }
    bool Answers(int id)
    {
        for (std::size_t i = 0; i < m_line->bus.Count(); ++i)
            if (m_line->bus.At(i).DeviceId() == id)
                return true;
        return false;
    }
    static long long ProbeLength() { return BuildDeviceIdFrame(1, true)->GetLength(); }

    bool PortClosedAndQueueEmpty() const
    {
        return !view->GetCommand()->IsCommOpen() && view->GetCommand()->GetCount() == 0;
    }

    ManualLinkTimers* scanClock = nullptr; // the open dialog's
    QStringList m_idItems;                 // the ID list as the dialog ended
    long long m_bytesIn = 0;               // what reached the processors' side of the line

private:
    struct Line
    {
        peer::CPeerBus bus;
        peer::CPeerPty pty{bus};
    };
    std::unique_ptr<Line> m_line;
    std::array<std::uint16_t, kDeviceIdCount> m_savedIds{};
    SysSettings m_savedSettings{};
    std::array<DevicePreset, kPresetCount> m_savedPresets{};
    PresetName m_savedName{};
    std::unique_ptr<CPortListSource> m_savedPorts;
};

TEST_F(ConnectScanView, TheScanFindsTheProcessorsIdAndTheComLinkUsesIt)
{
    struct Case
    {
        const char* what;
        std::optional<std::uint8_t> processor; // none: nothing on the line answers
        QStringList list;
        int id;
    };
    const Case cases[] = {
        {"processor with ID 1", 1, {"1"}, 1},
        {"processor set to ID 2", 2, {"2"}, 2},
        {"no processor", std::nullopt, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer::CPeerCore* core = c.processor ? &AddProcessor(*c.processor) : nullptr;
        bool scanned = false;
        ScriptConnectDialog([&](CConnectDlg& dlg) {
            ASSERT_EQ(dlg.GetComPort(), PortPath());
            Click(dlg, CConnectDlg::IDC_SEARCH_ID);
            ASSERT_TRUE(dlg.IsScanning());
            ASSERT_NO_FATAL_FAILURE(RunScan(dlg));
            scanned = true;
            EXPECT_TRUE(PortClosedAndQueueEmpty());
            if (core)
                core->ClearReceived();
            Click(dlg, CConnectDlg::IDC_COM);
        });
        QSignalSpy programLoaded(view->PageDialog(g_curPage.nPage), &CLivePage::pageRefreshed);
        ClickConnect();
        ASSERT_TRUE(scanned);
        EXPECT_EQ(m_idItems, c.list);
        EXPECT_EQ(g_nLinkType, kLinkCom);
        EXPECT_EQ(g_strComPort, PortPath());
        EXPECT_EQ(g_nDeviceId, c.id);
        ASSERT_EQ(view->m_nConnected, 1);

        if (core) {
            const auto programReads = [&] {
                return std::count_if(core->Received().begin(), core->Received().end(),
                                     [](const peer::PeerFrame& f) { return f.command == CMD_READ_PRESET; });
            };
            ASSERT_TRUE(PumpUntil(
                [&] { return programReads() == 1 && view->m_nBusy == 0 && programLoaded.count() > 0; }, 20000));
            for (const peer::PeerFrame& f : core->Received())
                EXPECT_EQ(f.id, c.id) << "command " << int{f.command};
            CAudio_Data expected;
            ASSERT_TRUE(
                expected.LoadDevicePreset(std::span<const BYTE>(core->Current().data(), core->Current().size())));
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetGain(), expected.GetOutData(i)->GetGain()) << i;
        }

        ClickConnect(); // the link goes again, and the next case has a line of its own
        ASSERT_EQ(view->m_nConnected, 0);
        ASSERT_NO_FATAL_FAILURE(NewLine());
    }
}

TEST_F(ConnectScanView, ASecondScanOrAnEndMidScanLeavesThePortClosedAndTheQueueEmpty)
{
    AddProcessor(1);
    const auto scanTo = [this](CConnectDlg& dlg, std::optional<int> probes) {
        Click(dlg, CConnectDlg::IDC_SEARCH_ID);
        ASSERT_TRUE(dlg.IsScanning());
        ASSERT_NO_FATAL_FAILURE(RunScan(dlg, probes));
    };
    struct Way
    {
        const char* what;
        Script script;
    };
    const Way ways[] = {
        {"second scan",
         [&](CConnectDlg& dlg) {
             ASSERT_NO_FATAL_FAILURE(scanTo(dlg, std::nullopt));
             ASSERT_NO_FATAL_FAILURE(scanTo(dlg, std::nullopt));
             EXPECT_EQ(IdItems(dlg), QStringList{"1"});
             EXPECT_TRUE(PortClosedAndQueueEmpty());
             QTest::keyClick(dlg.windowHandle(), Qt::Key_Escape);
         }},
        {"Escape mid-scan",
         [&](CConnectDlg& dlg) {
             ASSERT_NO_FATAL_FAILURE(scanTo(dlg, 3));
             ASSERT_TRUE(dlg.IsScanning());
             QTest::keyClick(dlg.windowHandle(), Qt::Key_Escape);
         }},
        {"title-bar close mid-scan",
         [&](CConnectDlg& dlg) {
             ASSERT_NO_FATAL_FAILURE(scanTo(dlg, 3));
             ASSERT_TRUE(dlg.IsScanning());
             dlg.windowHandle()->close(); // through the window system, as the title bar's button closes it
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        g_aDeviceIds.fill(0);
        bool ended = false;
        bool leftClean = false;
        ScriptConnectDialog([&](CConnectDlg& dlg) {
            way.script(dlg);
            // Before the dialog object goes: ending it must have stopped the scan by itself.
            ended = !dlg.isVisible() && dlg.result() == QDialog::Rejected && !dlg.IsScanning();
            leftClean = PortClosedAndQueueEmpty();
        });
        ClickConnect();
        EXPECT_TRUE(ended);
        EXPECT_TRUE(leftClean);
        EXPECT_EQ(view->m_nConnected, 0);
        EXPECT_TRUE(PortClosedAndQueueEmpty());
        EXPECT_EQ(g_aDeviceIds[0], 1) << "the processor's answer was read";
    }
}

} // namespace
