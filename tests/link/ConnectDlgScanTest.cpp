// The Connect dialog's device-ID scan against simulated processors on a pseudo-terminal.
#include "link/Command.h"
#include "link/ConnectDlg.h"
#include "link/EnumComPorts.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "peer/PeerBus.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "platform/SerialWnd.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <numeric>
#include <memory>

namespace {

// A step short enough to keep the test brief, long enough for a reply over the pseudo-terminal.
constexpr std::chrono::milliseconds kStep{20};
constexpr int kScanBoundMs = 90000; // a guard against a hang, not a speed check

// Gives the dialog a fixed port list in place of a real enumeration; `Ports` returns a copy of
// that list on each call.
class ListedPorts final : public CPortListSource
{
public:
    explicit ListedPorts(QList<ComPortInfo> ports) : m_ports(std::move(ports)) {}
    QList<ComPortInfo> Ports() override { return m_ports; }

private:
    QList<ComPortInfo> m_ports;
};

// The view's part in a scan: every port event is read into the command object, which parses it.
class ViewStandIn : public QObject
{
public:
    explicit ViewStandIn(CCommand& c) : cmd(c) {}
    // Only port messages with the receive bit lead to a read, and its result is ignored. Every
    // other WinMessageEvent, results included, is swallowed by returning true.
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
        // Saves each global the dialog or the scan writes, and TearDown puts it back.
        // `ResetDeviceIds` gives the found-ID table the all-zero state the scan tests compare
        // against.
        m_savedLanguage = g_nLanguage;
        m_savedLinkType = g_nLinkType;
        m_savedComPort = g_strComPort;
        m_savedIds = g_aDeviceIds;
        g_nLanguage = 0;
        g_strComPort.clear();
        ResetDeviceIds();
        ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
        const QString path = pty.SlavePath();
        // The single listed port is the pseudo-terminal's slave, with its path minus the first
        // five characters as the second field. `SetPortListSource` returns the source it replaces,
        // which is kept so TearDown can restore it.
        m_savedPorts = SetPortListSource(
            std::make_unique<ListedPorts>(QList<ComPortInfo>{{path, path.mid(5), path, true, QStringLiteral("pty")}}));
    }
    void TearDown() override
    {
        // Also closes the port if a failed test left a scan holding it open.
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
        dlg->SetScanStep(kStep);
        dlg->show();
        return dlg;
    }
    template <typename T>
    static T* Ctl(CConnectDlg& dlg, int id)
    {
        // Controls are found by the object name "id" followed by the control number. `findChild`
        // gives null when no control has that name.
        return dlg.findChild<T*>(QStringLiteral("id%1").arg(id));
    }
    static void StartScan(CConnectDlg& dlg)
    {
        QTest::mouseClick(Ctl<QPushButton>(dlg, CConnectDlg::IDC_SEARCH_ID), Qt::LeftButton);
    }
    static QStringList IdItems(CConnectDlg& dlg)
    {
        auto* list = Ctl<QComboBox>(dlg, CConnectDlg::IDC_ID_LIST);
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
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
        // A separate peer with ID 250 turns a device-ID answer into the chunks it would send.
        // These go straight to `AssembleFrame`, skipping the port, so parsing can be checked after
        // the scan has closed it.
        peer::CPeerCore late(250);
        for (const peer::PeerChunk& c : late.Feed(BuildDeviceIdFrame(250, true)->GetFrame()))
            cmd.AssembleFrame(std::span<const BYTE>(c.bytes));
    }

    NotifierGuard boxes;
    // `bus` is declared before the `pty` that is given it, and `cmd` before the `view` that refers
    // to it.
    peer::CPeerBus bus;
    peer::CPeerPty pty{bus};
    CCommand cmd;
    ViewStandIn view{cmd};

private:
    // These defaults are always overwritten in SetUp before use.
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
    EXPECT_FALSE(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_SEARCH_ID)->isEnabled());
    EXPECT_TRUE(Ctl<QProgressBar>(*dlg, CConnectDlg::IDC_SCAN_PROGRESS)->isVisible());
    // `kScanBoundMs` only guards against a hang; on a timeout the ASSERT stops the test.
    ASSERT_TRUE(PumpUntil([&] { return !dlg->IsScanning(); }, kScanBoundMs));

    EXPECT_EQ(IdItems(*dlg), QStringList({"3", "250"}));
    // The first ID found, 3, becomes the selected one.
    EXPECT_EQ(dlg->GetDeviceId(), 3);
    for (int i = 0; i < kDeviceIdCount; ++i)
        EXPECT_EQ(g_aDeviceIds[static_cast<std::size_t>(i)], i == 2 || i == 249 ? i + 1 : 0) << i;
    std::vector<int> want(kDeviceIdCount);
    std::iota(want.begin(), want.end(), 1);
    EXPECT_EQ(ProbesSeen(), want) << "every ID probed once, in ascending order";
    // The progress bar ends at 250, one step for each probed ID.
    EXPECT_EQ(Ctl<QProgressBar>(*dlg, CConnectDlg::IDC_SCAN_PROGRESS)->value(), 250);
    EXPECT_EQ(cmd.GetCount(), 0);
    // The scan closes the port it opened, and its queue is empty.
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
    ASSERT_TRUE(PumpUntil([&] { return !dlg->IsScanning(); }, kScanBoundMs));
    EXPECT_EQ(IdItems(*dlg), QStringList({"7"}));
    EXPECT_EQ(dlg->GetDeviceId(), 7);
    // Without an answer from 250 the scan still sends all 250 probes before it ends.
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
        // Each pass starts a new dialog with the probe record cleared. It waits for at least three
        // probes, so the dialog is ended in the middle of a scan.
        bus.At(0).ClearReceived();
        auto dlg = Open();
        StartScan(*dlg);
        ASSERT_TRUE(PumpUntil([&] { return bus.At(0).Received().size() >= 3; }, kScanBoundMs)) << way.what;
        const QStringList listBefore = IdItems(*dlg);
        way.end(*dlg);
        EXPECT_FALSE(dlg->isVisible()) << way.what;
        // Escape and the title-bar close reject the dialog; choosing COM or USB accepts it.
        EXPECT_EQ(dlg->result(), way.result) << way.what;
        EXPECT_FALSE(dlg->IsScanning()) << way.what;
        EXPECT_EQ(cmd.GetCount(), 0) << way.what;
        EXPECT_FALSE(cmd.IsCommOpen()) << way.what;

        // Nothing more goes out, and the parser no longer reports to the ended dialog.
        const std::size_t sent = bus.At(0).Received().size();
        // Six steps' worth of waiting would be enough for further probes to go out if the scan
        // were still running.
        QTest::qWait(static_cast<int>(kStep.count()) * 6);
        EXPECT_EQ(bus.At(0).Received().size(), sent) << way.what;
        // The parser still records ID 250 in the global table, but the ended dialog's list stays
        // as it was. `ResetDeviceIds` then clears the table for the next pass.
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
    ASSERT_TRUE(PumpUntil([&] { return !bus.At(0).Received().empty(); }, kScanBoundMs));
    // Destroying the dialog in the middle of a scan must leave an empty queue and a closed port.
    dlg.reset();
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(cmd.IsCommOpen());
    ParseAnswerFrom250(); // would reach a destroyed dialog if it were still registered
    EXPECT_EQ(g_aDeviceIds[249], 250);
}

TEST_F(ConnectDlgScan, APortThatWillNotOpenQueuesNothing)
{
    // With no ports listed, the dialog's port becomes "NULL", so the search cannot open anything.
    SetPortListSource(std::make_unique<ListedPorts>(QList<ComPortInfo>{}));
    auto dlg = Open();
    ASSERT_EQ(dlg->GetComPort(), "NULL");
    const auto idsBefore = g_aDeviceIds;
    StartScan(*dlg);
    // Exactly one box, the English open failure; the ID table compares equal to its state before
    // the click.
    EXPECT_EQ(boxes.rec->Texts(), QStringList({"Unable to open COM-port!"}));
    EXPECT_FALSE(dlg->IsScanning());
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_TRUE(g_aDeviceIds == idsBefore);
    EXPECT_TRUE(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_SEARCH_ID)->isEnabled());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

} // namespace
