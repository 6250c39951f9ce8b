// A save made while the program is still being read after connecting, or the moment it came, stores the
// program the screen shows when the user saved: an output gain typed during the read, then a user group saved
// through the preset group dialog, or the program downloaded as the processor's current one. Over TCP to the simulated processor on
// loopback (the link's pump clock stepped by the test), over COM on a pseudo-terminal and over USB to a fake HID
// device, on a first connect and on a reconnect after the processor's values changed, with a processor whose
// program and settings are unlike the program's own. Each case ends with the screen and the processor agreeing
// block by block, the settings equal and the save told by its own frames.
#include "DialogScript.h"
#include "ReadAfterConnectFixture.h"
#include "ScreenAndProcessor.h"

#include "app/SystemDlg.h"
#include "link/DeviceRequests.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "pages/VeltroOutEQDlg.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kOutput = 2;     // the output whose gain is typed
constexpr int kGroupRow = 2;   // the preset group dialog's row of user group 3
constexpr int kGroup = 3;      // the group saved into
constexpr int kTypedGain = -3; // dB
constexpr std::size_t kOutGain = 14;

// How the save is made.
enum class Save { Group, Download };

struct SaveCase
{
    Route route;
    bool reconnect; // a session came before, and the processor's values changed since
    Save save;
    bool rightAfter; // made the moment the program came, while the edit the read held back is still to go out
};

std::string Named(const SaveCase& c)
{
    return std::string(RouteText(c.route)) + (c.reconnect ? "OnAReconnect" : "OnAFirstConnect") +
        (c.save == Save::Group ? "SavingAGroup" : "DownloadingTheProgram") + (c.rightAfter ? "RightAfterIt" : "");
}
std::string CaseName(const ::testing::TestParamInfo<SaveCase>& info) { return Named(info.param); }
// Messages show the case by its name.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << Named(c); }

class SavesDuringRead : public ReadAfterConnectTest, public ::testing::WithParamInterface<SaveCase>
{
protected:
    Route LinkRoute() const override { return GetParam().route; }

    // The processor's output gain and high-pass (an item of its own), in its program; its stored group holds
    // another program again.
    void SetProcessorOutput(int dB, int highPass)
    {
        Peer([dB, highPass](peer::CPeerCore& p) {
            peer::Image image = p.Current();
            image[OutBlockOffset(kOutput) + kOutGain] = static_cast<BYTE>(kChannelGainZero + dB);
            PutU16(image.data() + OutBlockOffset(kOutput) + kXoverFieldsOffset, highPass);
            p.SetCurrent(image);
            peer::Image group = peer::FactoryProgram(kGroup + 20, "Group");
            ForcePresetCrossoverFields(group);
            p.SetPreset(kGroup, group);
            return 0;
        });
    }
    // The preset group dialog in its save mode, saving the group's row.
    void SaveToTheGroup()
    {
        ScriptDialogs<CSystemDlg>([](CSystemDlg& d) {
            QTableWidget* list = d.List();
            const QRect cell = list->visualItemRect(list->item(kGroupRow, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id2167")), Qt::LeftButton);
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        QTest::mouseClick(view->Button(IDC_PRESET_SAVE), Qt::LeftButton);
    }
    std::size_t Saves()
    {
        const auto got = Received();
        return static_cast<std::size_t>(std::count_if(got.begin(), got.end(), [](const peer::PeerFrame& f) {
            return (f.command == CMD_SAVE_PRESET && f.preset == kGroup) ||
                (f.command == CMD_WRITE_PRESET && f.preset == 0);
        }));
    }
};

TEST_P(SavesDuringRead, TheSaveStoresTheScreensProgramAsTheUserSavedIt)
{
    const SaveCase c = GetParam();
    SetProcessorOutput(-7, 150);
    if (c.reconnect) {
        ASSERT_NO_FATAL_FAILURE(SessionBefore(kOutput, IDC_OUT_DELAY, "30", [&] { SetProcessorOutput(-12, 400); }));
    }
    Peer([](peer::CPeerCore& p) {
        p.ClearReceived();
        return 0;
    });
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    ASSERT_TRUE(view->Link()->Gate().AwaitsRead());

    view->SelectPage(4 + kOutput);
    TypeInto(view->OutputPage(), IDC_OUT_GAIN, std::to_string(kTypedGain).c_str());
    if (c.rightAfter) {
        ASSERT_TRUE(Until([&] { return ProgramRead(); }));
        // The stepped pump has framed nothing since; at the real pace of the other links it may have.
        if (c.route == Route::Network) {
            ASSERT_TRUE(HasPendingChanges(*view->m_pAudioData)) << "the held edit is still to go out";
        }
    }
    if (c.save == Save::Group)
        SaveToTheGroup();
    else
        view->StorePreset(0); // as the import of a program file asks it
    ASSERT_EQ(ProgramRead(), c.rightAfter) << "when the save was made";

    ASSERT_TRUE(Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Until([&] { return !view->Requests()->IsSavePending() && QueueIdle(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Saves(), 1u);

    CAudio_Data& screen = *view->m_pAudioData;
    EXPECT_EQ(screen.GetOutData(kOutput)->GetGain(), kChannelGainZero + kTypedGain);
    ExpectScreenIsProcessor(screen, Current());
    const peer::SystemValues theirs = System();
    EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
    if (c.save == Save::Group) {
        SCOPED_TRACE("the stored group");
        ExpectScreenIsProcessor(screen, Peer([](peer::CPeerCore& p) { return p.Preset(kGroup); }));
    } else {
        const QStringList told = notifier.rec->Texts();
        EXPECT_EQ(told.count(QString::fromUtf8(CDeviceRequests::kSavedEnglish)), 1) << told.join('|').toStdString();
        EXPECT_FALSE(told.contains(QString::fromUtf8(CDeviceRequests::kSaveFailedEnglish)));
    }
}

std::vector<SaveCase> Cases()
{
    std::vector<SaveCase> out;
    for (const Route route : {Route::Network, Route::Com, Route::Usb})
        for (const bool reconnect : {false, true})
            for (const Save save : {Save::Group, Save::Download})
                for (const bool rightAfter : {false, true})
                    out.push_back({route, reconnect, save, rightAfter});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Links, SavesDuringRead, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
