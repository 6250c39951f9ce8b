// The view connecting to a simulated processor whose program and settings are unlike the program's own: over
// TCP on loopback (the link's pump clock stepped by the test), over COM on a pseudo-terminal and over USB to a
// fake HID device, both at the link's real pace. What the tests of the read after connecting share.
#pragma once

#include "DialogScript.h"
#include "LinkedViewFixture.h"
#include "ScreenAndProcessor.h"

#include "link/SystemReads.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "pages/NumEdit.h"
#include "pages/ValueRow.h"
#include "pages/VeltroOutEQDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerImage.h"
#include "peer/PeerPty.h"
#include "peer/PeerTcpServer.h"
#include "support/FakeUsbProcessor.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// The link the scenario runs over.
enum class Route { Network, Com, Usb };

// The link is the test's parameter, or part of it.
class ReadAfterConnectTest : public LinkedViewTest
{
protected:
    virtual Route LinkRoute() const = 0;

    void SetUp() override
    {
        ResetSysSettings();
        SetProcessor();
        if (LinkRoute() == Route::Network) {
            ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
            ShowView(kLinkNet, ConnectChoice{true, {}, 0}, true);
            g_strNetIp = QStringLiteral("127.0.0.1");
            g_nNetPort = server.Port();
        } else if (LinkRoute() == Route::Usb) {
            ShowView(kLinkUsb, ConnectChoice{true, {}, 0});
        } else {
            ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
            g_strComPort = pty.SlavePath();
            g_nDeviceId = 1;
            ShowView(kLinkCom, ConnectChoice{true, pty.SlavePath(), 1});
        }
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    void TearDown() override
    {
        LinkedViewTest::TearDown();
        ResetSysSettings();
        for (int i = 0; i < kOutputCount; ++i)
            g_eqLink[static_cast<std::size_t>(i)] = i;
    }
    // The simulated processor of the route; the USB one lives behind its device's worker.
    template <class F>
    auto Peer(F f)
    {
        return LinkRoute() == Route::Usb ? device.WithPeer(f) : f(core);
    }
    peer::Image Current()
    {
        return Peer([](peer::CPeerCore& p) { return p.Current(); });
    }
    peer::SystemValues System()
    {
        return Peer([](peer::CPeerCore& p) { return p.System(); });
    }
    std::vector<peer::PeerFrame> Received()
    {
        return Peer([](peer::CPeerCore& p) { return p.Received(); });
    }

    // The processor's program: a stored program of its own, unlike the program on screen.
    virtual peer::Image ProcessorProgram() const
    {
        DevicePreset image = peer::FactoryProgram(3, "Room 3");
        ForcePresetCrossoverFields(image);
        return image;
    }
    // The processor's program and settings, unlike the program's own.
    void SetProcessor()
    {
        Peer([this](peer::CPeerCore& p) {
            p.SetCurrent(ProcessorProgram());
            return 0;
        });
        peer::SystemValues sys = peer::FactorySystemValues();
        sys[kSysLanguageByte] = 0;                                    // English, as the view
        const std::array<BYTE, 6> volumes = {45, 20, 20, 40, 30, 25}; // microphone, music: maximum, current, start
        std::copy(volumes.begin(), volumes.end(), sys.begin() + kSysMicVolumeByte);
        sys[kSysSourceByte] = Current()[InBlockOffset(kInputC) + 10];
        Peer([&sys](peer::CPeerCore& p) {
            p.SetSystem(sys);
            return 0;
        });
    }
    // On the stepped clock, or in real time on COM.
    bool Until(const std::function<bool()>& done) { return clock ? AdvanceUntil(done) : PumpUntil(done, 20000); }

    // Connects and lets the link take `steps` pump steps of the read (on COM: none, the edits come at once).
    void ConnectAndStep(int steps)
    {
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
        if (clock) {
            int taken = 0;
            ASSERT_TRUE(AdvanceUntil([&] { return ++taken > steps; }));
        }
        ASSERT_FALSE(ProgramRead()) << "the edits are to come before the program";
    }
    // A first session read whole and closed, with `text` typed into edit `editId` of output `output`'s page;
    // then the processor moves on (`movesOn`, after its own values are set again), and the program on screen is
    // the last session's.
    void SessionBefore(
        int output, int editId, const char* text, const std::function<void()>& movesOn = [] {})
    {
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
        ASSERT_TRUE(Idle());
        view->SelectPage(4 + output);
        TypeInto(view->OutputPage(), editId, text);
        ASSERT_TRUE(Idle());
        ClickConnect();
        ASSERT_EQ(view->m_nConnected, 0);
        SetProcessor();
        movesOn();
    }
    // Picks row `row` of a combo button of the top bar, as the user does.
    void Pick(int comboId, int row)
    {
        auto* combo = view->findChild<CComBoxBtn*>(QStringLiteral("id%1").arg(comboId));
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_TRUE(combo->DropWnd()->isVisible());
        CDropListBox* list = combo->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCoreApplication::sendPostedEvents();
    }
    int ComboRow(int comboId) { return view->findChild<CComBoxBtn*>(QStringLiteral("id%1").arg(comboId))->GetCurSel(); }

    bool SystemRead()
    {
        const auto got = Received();
        return std::any_of(got.begin(), got.end(), [](const peer::PeerFrame& f) {
            return f.command == CMD_READ_ITEM && f.block == BLOCK_SYSTEM && f.item == kLastSystemRead;
        });
    }
    bool ProgramRead()
    {
        const auto got = Received();
        return std::any_of(got.begin(), got.end(),
                           [](const peer::PeerFrame& f) { return f.command == CMD_READ_PRESET; });
    }
    // Every item write the processor received for one item.
    std::vector<std::vector<BYTE>> Writes(int block, int channel, int item)
    {
        std::vector<std::vector<BYTE>> out;
        for (const peer::PeerFrame& f : Received())
            if (f.command == CMD_WRITE_ITEM && f.block == block && f.channel == channel && f.item == item)
                out.push_back(f.payload);
        return out;
    }

    static void TypeRow(CValueRow* row, const char* text)
    {
        row->Edit()->setFocus();
        row->Edit()->selectAll();
        QTest::keyClicks(row->Edit(), QString::fromLatin1(text));
        QTest::keyClick(row->Edit(), Qt::Key_Return);
    }

    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
    peer::CPeerPty pty{core};
    CFakeUsbProcessor device;
    CFakeUsbProcessor::BackendGuard backend{device};
    DialogRunnerGuard runner;
};

// The link alone is the parameter.
class ReadAfterConnectOnRoute : public ReadAfterConnectTest, public ::testing::WithParamInterface<Route>
{
protected:
    Route LinkRoute() const override { return GetParam(); }
};

inline const char* RouteText(Route route)
{
    switch (route) {
    case Route::Network: return "Network";
    case Route::Com: return "Com";
    case Route::Usb: return "Usb";
    }
    return "";
}
inline std::string RouteName(const ::testing::TestParamInfo<Route>& info) { return RouteText(info.param); }
// Test names and messages show the link by its name.
inline void PrintTo(Route route, std::ostream* os) { *os << RouteText(route); }

// The link and a case of the test's own (a struct with a `name`) are the parameter.
template <class Base, class Case>
class RouteAndCase : public Base, public ::testing::WithParamInterface<std::tuple<Route, Case>>
{
protected:
    Route LinkRoute() const override { return std::get<0>(this->GetParam()); }
    const Case& TheCase() const { return std::get<1>(this->GetParam()); }
};

template <class Case>
std::string RouteAndCaseName(const ::testing::TestParamInfo<std::tuple<Route, Case>>& info)
{
    return std::string(RouteText(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}
