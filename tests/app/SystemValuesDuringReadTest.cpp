// System values the user sets while the processor's are still being read after connecting: a music maximum
// lowered in the settings dialog and applied, a music volume applied and moved back to what the dialog showed
// and applied again, a music maximum set to what it showed and a start typed beyond the range, each applied, a
// music maximum set by its spin arrow once the read of the last setting was refused, and a program file
// imported, whose source selector becomes the settings'. Over TCP and COM to the simulated processor, on a
// first connect and on a reconnect after the processor's values changed while the link was down. Each case
// ends with the screen and the processor agreeing block by block and with the same settings.
#include "ReadAfterConnectFixture.h"
#include "ScreenAndProcessor.h"

#include "app/SetupDlg.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "link/ProgramGate.h"
#include "model/Archive.h"
#include "model/Audio_InData.h"
#include "model/FileBytes.h"
#include "model/ProgramSerialize.h"
#include "pages/NumSpin.h"
#include "platform/FileName.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QTemporaryDir>

#include <array>
#include <tuple>
#include <utility>

namespace {

using Triple = std::array<BYTE, 3>; // a channel's maximum, current and start volume
constexpr std::size_t kSelectorAt = 10;
constexpr std::size_t kInVolumeAt = 8;
constexpr BYTE kInputVolume = 24;
constexpr int kApplyButton = 1945;

// The processor's settings in a session: its music volumes and its source selector, which its input C holds too.
struct SessionValues
{
    Triple music;
    BYTE source;
};
// The session before a reconnect leaves the screen on these; the processor changed them while the link was down.
constexpr SessionValues kEarlier{{50, 38, 20}, 0x00}; // VOD on HDMI 1
constexpr SessionValues kNow{{45, 11, 40}, 0x02};     // Optical on HDMI 1

Triple MusicOf(const SysSettings& s)
{
    return {s[kSysMusicVolumeByte], s[kSysMusicVolumeByte + 1], s[kSysMusicVolumeByte + 2]};
}

class SystemValuesDuringRead : public ReadAfterConnectTest
{
protected:
    void SetProcessorTo(const SessionValues& v)
    {
        SetProcessor();
        peer::Image program = Current();
        program[InBlockOffset(kInputC) + kSelectorAt] = v.source;
        // The music inputs' own volumes within the maximum the cases lower: one above it would be held to it
        // on screen alone when the program arrives.
        for (const int input : {0, 1})
            program[InBlockOffset(input) + kInVolumeAt] = kInputVolume;
        peer::SystemValues sys = System();
        std::copy(v.music.begin(), v.music.end(), sys.begin() + kSysMusicVolumeByte);
        sys[kSysSourceByte] = v.source;
        Peer([&](peer::CPeerCore& p) {
            p.SetCurrent(program);
            p.SetSystem(sys);
            p.ClearReceived();
            return 0;
        });
    }
    // Opens the link to the processor on kNow and leaves its values being read; on a reconnect, a session
    // with the processor on kEarlier came first.
    void OpenSession(bool reconnect)
    {
        if (reconnect) {
            SetProcessorTo(kEarlier);
            ClickConnect();
            ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
            ASSERT_TRUE(FinishRead());
            ClickConnect();
            ASSERT_EQ(view->m_nConnected, 0);
            ASSERT_EQ(MusicOf(g_sysSettings), kEarlier.music);
        }
        SetProcessorTo(kNow);
        ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System));
    }
    void SetLate(int ms)
    {
        Peer([ms](peer::CPeerCore& p) {
            p.Faults().lateMs = ms;
            return 0;
        });
    }
    // Until the program read has been answered and loaded and what the user did has gone out.
    bool FinishRead()
    {
        return Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }) && Idle();
    }
    bool Asked(int param)
    {
        const auto got = Received();
        return std::any_of(got.begin(), got.end(), [param](const peer::PeerFrame& f) {
            return f.command == CMD_READ_ITEM && f.block == BLOCK_SYSTEM && f.item == param;
        });
    }

    // The screen and the processor agree block by block, and so do their settings.
    void ExpectBothSidesAgree()
    {
        ExpectScreenIsProcessor(*view->m_pAudioData, Current());
        const peer::SystemValues theirs = System();
        EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
    }
};

template <class Case>
using SystemValueCase = RouteAndCase<SystemValuesDuringRead, Case>;

// ---- A maximum applied in the settings dialog --------------------------------------------------------------

struct MaximumCase
{
    const char* name;
    bool reconnect;
    bool afterMusicCame; // applied once the processor's music volumes came, before the rest of its settings
};

void PrintTo(const MaximumCase& c, std::ostream* os) { *os << c.name; }

// The music maximum lowered to 30: on a reconnect the screen still shows the earlier current volume 38 and
// start 20, on a first connect the program's own 0 and 0; the processor holds 11 and 40.
const MaximumCase kMaximumCases[] = {
    {"BeforeTheVolumesCameOnAReconnect", true, false},
    {"AfterTheVolumesCameOnAFirstConnect", false, true},
    {"AfterTheVolumesCameOnAReconnect", true, true},
};

using MaximumAppliedDuringRead = SystemValueCase<MaximumCase>;

TEST_P(MaximumAppliedDuringRead, HoldsTheProcessorsCurrentAndStartVolumesToIt)
{
    const MaximumCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(OpenSession(c.reconnect));
    // On COM the answers come at the link's own pace: late enough for the dialog to come before them.
    if (LinkRoute() == Route::Com)
        SetLate(150);
    DialogRunnerGuard guard;
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        TypeRow(d.MaxRow(CSetupDlg::kMusic), "30");
        ASSERT_EQ(d.MaxRow(CSetupDlg::kMusic)->Value(), 30);
        if (c.afterMusicCame) {
            ASSERT_TRUE(Until([] { return g_sysSettings[kSysMusicVolumeByte + 1] == kNow.music[1]; }));
            ASSERT_NE(d.StartRow(CSetupDlg::kMusic)->Value(), kNow.music[2]) << "the dialog shows the earlier start";
        } else {
            ASSERT_FALSE(Asked(SYS_MUSIC_VOLUME)) << "applied before the processor was asked for the volumes";
        }
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System)) << "applied before all the settings came";
        auto* apply = d.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kApplyButton));
        ASSERT_NE(apply, nullptr);
        QTest::mouseClick(apply, Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    SetLate(0);
    ASSERT_TRUE(FinishRead());

    // The user's maximum; the processor's current volume, within it; the processor's start, held to it.
    const Triple expected = {30, kNow.music[1], 30};
    EXPECT_EQ(MusicOf(g_sysSettings), expected);
    EXPECT_EQ(MusicOf(System()), expected);
    EXPECT_EQ(view->m_nMusicVolume, kNow.music[1]);
    ExpectBothSidesAgree();
}

// ---- A value applied and moved back in the settings dialog -------------------------------------------------

struct MovedBackCase
{
    const char* name;
    bool max;           // the music maximum row, else the music start row
    Triple theirs;      // the processor's music volumes
    bool applyWhenCame; // applied once more after the processor's settings came
    Triple expected;    // on both sides, and the dialog's maximum and start
};

void PrintTo(const MovedBackCase& c, std::ostream* os) { *os << c.name; }

// The screen's music volumes when the link opens, as an apply before connecting left them.
constexpr Triple kScreenMusic = {50, 0, 30};

const MovedBackCase kMovedBackCases[] = {
    // Moved back to the screen's maximum, which is what the record held when the read was queued.
    {"MaximumOverTheProcessors", true, {45, 11, 40}, false, {50, 11, 40}},
    // The processor's maximum below the start moved back: it gives way to the start, as for any start applied.
    {"StartAboveTheProcessorsMaximum", false, {25, 11, 10}, true, {30, 11, 30}},
};

using MovedBackDuringRead = SystemValueCase<MovedBackCase>;

TEST_P(MovedBackDuringRead, StaysTheUsersInTheDialogTheSettingsAndOnTheProcessor)
{
    const MovedBackCase& c = TheCase();
    std::copy(kScreenMusic.begin(), kScreenMusic.end(), g_sysSettings.begin() + kSysMusicVolumeByte);
    SetProcessorTo({c.theirs, kNow.source});
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    SetLate(150);               // the dialog comes before the answers
    std::array<int, 2> shown{}; // the dialog's music maximum and start, once everything came
    DialogRunnerGuard guard;
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        CValueRow* row = c.max ? d.MaxRow(CSetupDlg::kMusic) : d.StartRow(CSetupDlg::kMusic);
        const QByteArray given = QByteArray::number(row->Value());
        auto* apply = d.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kApplyButton));
        ASSERT_NE(apply, nullptr);
        TypeRow(row, "35");
        QTest::mouseClick(apply, Qt::LeftButton);
        TypeRow(row, given.constData());
        QTest::mouseClick(apply, Qt::LeftButton);
        ASSERT_FALSE(Asked(SYS_MUSIC_VOLUME)) << "applied before the processor was asked for the volumes";
        SetLate(0);
        ASSERT_TRUE(Until([&] { return !view->IsAwaiting(CAwaitedValues::Part::System); }));
        if (c.applyWhenCame)
            QTest::mouseClick(apply, Qt::LeftButton);
        shown = {d.MaxRow(CSetupDlg::kMusic)->Value(), d.StartRow(CSetupDlg::kMusic)->Value()};
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(FinishRead());

    EXPECT_EQ(shown[0], c.expected[0]);
    EXPECT_EQ(shown[1], c.expected[2]);
    EXPECT_EQ(MusicOf(g_sysSettings), c.expected);
    EXPECT_EQ(MusicOf(System()), c.expected);
    EXPECT_EQ(view->m_nMusicVolume, c.expected[1]);
    ExpectBothSidesAgree();
}

// ---- A maximum set to the value it showed, and a start typed beyond the range -------------------------------

struct SetAsShownCase
{
    const char* name;
    bool afterMusicCame; // set once the processor's music volumes came into the settings, not yet into the dialog
};

void PrintTo(const SetAsShownCase& c, std::ostream* os) { *os << c.name; }

const SetAsShownCase kSetAsShownCases[] = {
    {"BeforeTheVolumesCame", false},
    {"AfterTheVolumesCame", true},
};

using SetAsShownDuringRead = SystemValueCase<SetAsShownCase>;

// The dialog shows the screen's music maximum and start, 50 and 50; the processor holds 41 and 41. End on the
// maximum, which leaves it at 50, and apply; then 1000 typed into the start, which its edit takes as 50, and
// apply. What the user set is stored, and after each apply every row shows what the settings hold.
TEST_P(SetAsShownDuringRead, IsStoredAndEachApplyLeavesTheDialogShowingTheSettings)
{
    const SetAsShownCase& c = TheCase();
    const Triple screen = {50, 0, 50};
    const Triple theirs = {41, 20, 41};
    std::copy(screen.begin(), screen.end(), g_sysSettings.begin() + kSysMusicVolumeByte);
    SetProcessorTo({theirs, kNow.source});
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    SetLate(150); // the dialog comes before the answers
    const auto expectRowsShowTheSettings = [](CSetupDlg& d) {
        const int max = g_sysSettings[kSysMusicVolumeByte];
        const int start = g_sysSettings[kSysMusicVolumeByte + 2];
        for (const auto& [row, held] :
             {std::pair{d.MaxRow(CSetupDlg::kMusic), max}, std::pair{d.StartRow(CSetupDlg::kMusic), start}}) {
            EXPECT_EQ(row->Edit()->text(), QString::number(held));
            EXPECT_EQ(row->Slider()->GetPos(), held);
        }
        EXPECT_GE(max, start);
    };
    std::array<int, 2> shown{}; // the dialog's music maximum and start, once everything came
    DialogRunnerGuard guard;
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        CValueRow* max = d.MaxRow(CSetupDlg::kMusic);
        CValueRow* start = d.StartRow(CSetupDlg::kMusic);
        ASSERT_EQ(max->Value(), screen[0]);
        ASSERT_EQ(start->Value(), screen[2]);
        if (c.afterMusicCame) {
            ASSERT_TRUE(Until([&] { return g_sysSettings[kSysMusicVolumeByte] == theirs[0]; }));
            ASSERT_EQ(max->Value(), screen[0]) << "the processor's maximum is not shown yet";
        } else {
            ASSERT_FALSE(Asked(SYS_MUSIC_VOLUME)) << "set before the processor was asked for the volumes";
        }
        auto* apply = d.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kApplyButton));
        ASSERT_NE(apply, nullptr);

        max->Slider()->setFocus();
        QTest::keyClick(max->Slider(), Qt::Key_End);
        QCoreApplication::sendPostedEvents();
        QTest::mouseClick(apply, Qt::LeftButton);
        expectRowsShowTheSettings(d);
        EXPECT_EQ(int{g_sysSettings[kSysMusicVolumeByte]}, 50);

        start->Edit()->setFocus();
        start->Edit()->selectAll();
        QTest::keyClicks(start->Edit(), QStringLiteral("1000"));
        QTest::mouseClick(apply, Qt::LeftButton);
        expectRowsShowTheSettings(d);
        EXPECT_EQ(int{g_sysSettings[kSysMusicVolumeByte + 2]}, 50);
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System)) << "applied before all the settings came";

        SetLate(0);
        ASSERT_TRUE(Until([&] { return !view->IsAwaiting(CAwaitedValues::Part::System); }));
        expectRowsShowTheSettings(d);
        shown = {max->Value(), start->Value()};
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(FinishRead());

    const Triple expected = {50, theirs[1], 50};
    EXPECT_EQ(shown[0], expected[0]);
    EXPECT_EQ(shown[1], expected[2]);
    EXPECT_EQ(MusicOf(g_sysSettings), expected);
    EXPECT_EQ(MusicOf(System()), expected);
    EXPECT_EQ(view->m_nMusicVolume, expected[1]);
    ExpectBothSidesAgree();
}

// ---- A maximum set by its spin arrow once the wait for the settings ended unanswered ------------------------

// The processor refuses the read of its last system value: the wait for the settings ends there, with the
// values on screen to step from, and the dialog's arrows step again. Only where the test steps the link's clock
// (TCP) can it pick that reply.
class LastSettingRefused : public SystemValuesDuringRead
{
protected:
    Route LinkRoute() const override { return Route::Network; }
};

// The dialog shows the screen's music maximum and start, 50 and 0; the processor holds 41 and 35, which come
// into the settings but not into the dialog. The maximum's down arrow and then its up arrow set it to the 50
// it showed: it is the user's, so apply stores it and the program arriving after passes it by; the start,
// left alone, shows what came.
TEST_F(LastSettingRefused, AMusicMaximumSetByItsArrowIsStoredAndStaysTheUsersWhenTheValuesCome)
{
    const Triple theirs = {41, 20, 35};
    SetProcessorTo({theirs, kNow.source});
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    const auto press = [](CNumSpin* spin, bool up) {
        const QPoint at(spin->width() / 2, up ? 2 : spin->height() - 3);
        QTest::mousePress(spin, Qt::LeftButton, {}, at);
        QTest::mouseRelease(spin, Qt::LeftButton, {}, at);
    };
    const auto expectRows = [](CSetupDlg& d, int max, int start) {
        for (const auto& [row, held] :
             {std::pair{d.MaxRow(CSetupDlg::kMusic), max}, std::pair{d.StartRow(CSetupDlg::kMusic), start}}) {
            EXPECT_EQ(row->Edit()->text(), QString::number(held));
            EXPECT_EQ(row->Slider()->GetPos(), held);
        }
    };
    DialogRunnerGuard guard;
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        CValueRow* max = d.MaxRow(CSetupDlg::kMusic);
        ASSERT_EQ(max->Value(), 50);
        press(max->Spin(), false);
        ASSERT_EQ(max->Value(), 50) << "the arrows wait for the settings";

        ASSERT_TRUE(AdvanceUntil([&] {
            const CSendData* head = view->GetCommand()->GetHead();
            return head && head->IsPending() && head->GetCommand() == CMD_READ_ITEM &&
                head->GetData()[kFrameOffBlock] == BLOCK_SYSTEM && head->GetData()[kFrameOffItem] == kLastSystemRead;
        }));
        core.Faults().refuse = 1;
        ASSERT_TRUE(AdvanceUntil([&] { return !view->IsAwaiting(CAwaitedValues::Part::System); }));
        ASSERT_EQ(MusicOf(g_sysSettings), theirs) << "the processor's volumes came into the settings";
        ASSERT_EQ(max->Value(), 50) << "and not into the dialog";
        ASSERT_FALSE(ProgramRead()) << "set before the program came";

        press(max->Spin(), false);
        ASSERT_EQ(max->Value(), 49);
        press(max->Spin(), true);
        ASSERT_EQ(max->Value(), 50);
        auto* apply = d.findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kApplyButton));
        ASSERT_NE(apply, nullptr);
        QTest::mouseClick(apply, Qt::LeftButton);
        expectRows(d, 50, theirs[2]);

        ASSERT_TRUE(FinishRead());
        expectRows(d, 50, theirs[2]);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_FALSE(HasFatalFailure());

    const Triple expected = {50, theirs[1], theirs[2]};
    EXPECT_EQ(MusicOf(g_sysSettings), expected);
    EXPECT_EQ(MusicOf(System()), expected);
    ExpectScreenIsProcessor(*view->m_pAudioData, Current());
}

// ---- A program file imported -------------------------------------------------------------------------------

struct ImportCase
{
    const char* name;
    bool reconnect;
    int lateMs;     // how long the processor takes over each answer from the import on
    int hdmiPicked; // the row of the HDMI port picked on the bar after the import, or -1
    BYTE expected;  // the settings' source selector and input C's, on both sides
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

// The file is on VOD with HDMI 3 (0x20), the screen on VOD with HDMI 1 and the processor on Optical with
// HDMI 1: the file's source equals the screen's.
constexpr BYTE kFileSource = 0x20;
const ImportCase kImportCases[] = {
    {"PromptOnAFirstConnect", false, 0, -1, kFileSource}, {"LateOnAFirstConnect", false, 700, -1, kFileSource},
    {"PromptOnAReconnect", true, 0, -1, kFileSource},     {"LateOnAReconnect", true, 700, -1, kFileSource},
    {"ThenHdmi1PickedPrompt", false, 0, 0, 0x00},         {"ThenHdmi1PickedLate", false, 700, 0, 0x00},
};

class FileImportedDuringRead : public SystemValueCase<ImportCase>
{
protected:
    QString WriteFile()
    {
        CAudio_Data program;
        program.SetProgramName("From file");
        program.GetInData(kInputC)->SetSourceSelector(kFileSource);
        ArchiveWriter ar;
        Serialize(ar, program);
        const QString path = dir.filePath(QStringLiteral("file.dia"));
        EXPECT_EQ(WriteFileReplacing(LocalFileName(path), ar.Bytes()), FileError::None);
        return path;
    }

    SeamGuard seams;
    QTemporaryDir dir;
};

TEST_P(FileImportedDuringRead, MakesTheWholeSourceSelectorTheFilesOnBothSides)
{
    const ImportCase& c = TheCase();
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteFile();
    ASSERT_NO_FATAL_FAILURE(OpenSession(c.reconnect));
    ASSERT_EQ(g_sysSettings[kSysSourceByte], kEarlier.source) << "the screen's selector";
    // Once the names are read, with the settings still to come.
    ASSERT_TRUE(Until([&] {
        const CSendData* head = view->GetCommand()->GetHead();
        return head && head->GetCommand() == CMD_READ_ITEM && head->GetData()[kFrameOffBlock] == BLOCK_SYSTEM;
    }));
    ASSERT_FALSE(Asked(SYS_SOURCE));
    SetLate(c.lateMs);
    seams.dialogs->answers = {path};
    QTest::mouseClick(view->Button(IDC_IMPORT), Qt::LeftButton);
    ASSERT_EQ(view->m_pAudioData->GetInData(kInputC)->GetSourceSelector(), kFileSource);
    if (c.hdmiPicked >= 0) {
        ASSERT_NO_FATAL_FAILURE(Pick(IDC_HDMI_COMBO, c.hdmiPicked));
    }
    ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System)) << "imported before the settings came";
    ASSERT_TRUE(FinishRead());
    SetLate(0);

    EXPECT_EQ(g_sysSettings[kSysSourceByte], c.expected);
    EXPECT_EQ(view->m_pAudioData->GetInData(kInputC)->GetSourceSelector(), c.expected);
    EXPECT_EQ(ComboRow(IDC_SOURCE_COMBO), c.expected & 0x0F);
    EXPECT_EQ(ComboRow(IDC_HDMI_COMBO), c.expected >> 4);
    EXPECT_EQ(System()[kSysSourceByte], c.expected);
    EXPECT_EQ(Current()[InBlockOffset(kInputC) + kSelectorAt], c.expected);
    ExpectBothSidesAgree();
}

const auto kRoutes = ::testing::Values(Route::Network, Route::Com);
INSTANTIATE_TEST_SUITE_P(Links, MaximumAppliedDuringRead,
                         ::testing::Combine(kRoutes, ::testing::ValuesIn(kMaximumCases)),
                         RouteAndCaseName<MaximumCase>);
// The dialog's own rules, the same on every link: COM, the quickest.
INSTANTIATE_TEST_SUITE_P(Links, MovedBackDuringRead,
                         ::testing::Combine(::testing::Values(Route::Com), ::testing::ValuesIn(kMovedBackCases)),
                         RouteAndCaseName<MovedBackCase>);
INSTANTIATE_TEST_SUITE_P(Links, SetAsShownDuringRead,
                         ::testing::Combine(::testing::Values(Route::Com), ::testing::ValuesIn(kSetAsShownCases)),
                         RouteAndCaseName<SetAsShownCase>);
INSTANTIATE_TEST_SUITE_P(Links, FileImportedDuringRead, ::testing::Combine(kRoutes, ::testing::ValuesIn(kImportCases)),
                         RouteAndCaseName<ImportCase>);

} // namespace
