// Switches the user throws while the program is still being read after connecting stay exactly as thrown:
// a band's bypass and All Bypass, the source and the HDMI port of the source selector, and a pair linked and
// unlinked again. Over TCP and COM to the simulated processor, on a first connect and on a reconnect after
// the processor's program changed while the link was down. Each case ends with the screen and the processor
// agreeing block by block and with the same settings.
#include "ReadAfterConnectFixture.h"
#include "ScreenAndProcessor.h"

#include "app/SetupDlg.h"
#include "controls/ButtonRadio.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "link/ProgramGate.h"
#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "pages/BandRowStrip.h"
#include "pages/VeltroOutEQDlg.h"

#include <QAbstractButton>

namespace {

constexpr int kOutput = 2;    // the output whose switches are thrown
constexpr int kBand = 1;      // the band of output kOutput whose bypass is switched
constexpr int kOtherBand = 2; // a band of the same output left alone
constexpr std::size_t kSelectorAt = 10;
constexpr std::size_t kOutDelay = 12;

BYTE* BandOf(peer::Image& image, int output, int band)
{
    return image.data() + OutBlockOffset(output) + kOutBandsOffset + kBandRecordSize * static_cast<std::size_t>(band);
}
int BandGain(const peer::Image& image, int output, int band)
{
    return GetU16(image.data() + OutBlockOffset(output) + kOutBandsOffset +
                  kBandRecordSize * static_cast<std::size_t>(band) + 6);
}

// The processor's program in the session before the reconnect (earlier) and when the link opens for the
// case: the values the cases look at differ between the two and from a new program's.
peer::Image SessionProgram(bool earlier)
{
    peer::Image image = peer::FactoryProgram(3, "Room 3");
    ForcePresetCrossoverFields(image);
    PutU16(BandOf(image, kOutput, kBand) + 6, earlier ? 230 : 170);
    PutU16(BandOf(image, kOutput, kOtherBand) + 6, earlier ? kEqGainZero : 215);
    image[InBlockOffset(kInputC) + kSelectorAt] = earlier ? 0x10 : 0x22; // VOD on HDMI 2; Optical on HDMI 3
    // MAIN: the left output of the earlier session is unlike the right output of either.
    PutU16(image.data() + OutBlockOffset(0) + kOutDelay, earlier ? 50 : 200);
    PutU16(image.data() + OutBlockOffset(1) + kOutDelay, earlier ? 20 : 100);
    PutU16(BandOf(image, 0, 3) + 6, earlier ? 185 : kEqGainZero);
    PutU16(BandOf(image, 1, 3) + 6, earlier ? kEqGainZero : 215);
    return image;
}

struct Session
{
    bool reconnect; // a session with the earlier program, in English, came before
    BYTE language;  // the processor's when the case's link opens: 0 English, as the view, or 1 Chinese
};

class SwitchesDuringRead : public ReadAfterConnectTest
{
protected:
    void SetProcessorTo(bool earlier, BYTE language)
    {
        SetProcessor();
        const peer::Image program = SessionProgram(earlier);
        peer::SystemValues sys = System();
        sys[kSysLanguageByte] = language;
        sys[kSysSourceByte] = program[InBlockOffset(kInputC) + kSelectorAt];
        Peer([&](peer::CPeerCore& p) {
            p.SetCurrent(program);
            p.SetSystem(sys);
            p.ClearReceived();
            return 0;
        });
    }

    // Opens the link for the case's session and leaves the program being read; on a reconnect, the session
    // with the earlier program came first.
    void OpenForCase(const Session& s)
    {
        if (s.reconnect) {
            SetProcessorTo(true, 0);
            ClickConnect();
            ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
            ASSERT_TRUE(FinishRead());
            ClickConnect();
            ASSERT_EQ(view->m_nConnected, 0);
        }
        SetProcessorTo(false, s.language);
        ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
        ASSERT_TRUE(view->Link()->Gate().IsAwaiting());
    }
    // Until the program read has been answered and loaded and what the user did has gone out.
    bool FinishRead()
    {
        return Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }) && Idle();
    }

    // The screen and the processor agree block by block, and so do their settings.
    void ExpectBothSidesAgree()
    {
        ExpectScreenIsProcessor(*view->m_pAudioData, Current());
        const peer::SystemValues theirs = System();
        EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
    }

    CVeltroOutEQDlg* ShowOutput()
    {
        view->SelectPage(4 + kOutput);
        EXPECT_EQ(g_nCurOutput, kOutput);
        return view->OutputPage();
    }
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::sendPostedEvents();
    }
    static QWidget* Child(QWidget* parent, int id)
    {
        return parent->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
    }
};

// One fixture per kind of switch: the link and the case are the parameter.
template <class Case>
using SwitchDuringRead = RouteAndCase<SwitchesDuringRead, Case>;

// ---- Bypass ------------------------------------------------------------------------------------------------

struct BypassCase
{
    const char* name;
    bool reconnect;
    bool allBypass;       // All Bypass, else the band's own bypass
    bool gainFirst;       // the band's gain typed first: a new program's bands are all at 0 dB and bypassed
    int gainsAfterOff[2]; // of kBand and kOtherBand once the switch is off again, on both sides
};

// Test names and messages show a case by its name.
void PrintTo(const BypassCase& c, std::ostream* os) { *os << c.name; }

const BypassCase kBypassCases[] = {
    {"AllBypassOnAFirstConnect", false, true, true, {230, 215}},
    {"ABandsBypassOnAFirstConnect", false, false, true, {230, 215}},
    {"AllBypassOnAReconnect", true, true, false, {170, 215}},
    {"ABandsBypassOnAReconnect", true, false, false, {170, 215}},
};

using BypassDuringRead = SwitchDuringRead<BypassCase>;

TEST_P(BypassDuringRead, StaysOnBothSidesAndOffBringsTheGainsBack)
{
    const BypassCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(OpenForCase({c.reconnect, 0}));
    CVeltroOutEQDlg* page = ShowOutput();
    const int row = kBand - page->Bands()->Offset();
    if (c.gainFirst)
        TypeInto(page, IDC_OUT_BAND_GAIN + row, "3");
    QWidget* const control =
        c.allBypass ? Child(page, IDC_OUT_ALL_BYPASS) : static_cast<QWidget*>(page->Bands()->BypassBox(row));
    Click(control);
    ASSERT_TRUE(view->m_pAudioData->GetOutData(kOutput)->GetFilter(kBand)->IsBypassed());
    ASSERT_TRUE(FinishRead());

    const CAudio_OutData& out = *view->m_pAudioData->GetOutData(kOutput);
    EXPECT_TRUE(out.GetFilter(kBand)->IsBypassed());
    EXPECT_EQ(out.GetFilter(kOtherBand)->IsBypassed(), c.allBypass);
    EXPECT_EQ(BandGain(Current(), kOutput, kBand), kEqGainZero);
    ExpectBothSidesAgree();

    Click(control);
    ASSERT_TRUE(Idle());
    for (const int band : {kBand, kOtherBand}) {
        const int expected = c.gainsAfterOff[band == kBand ? 0 : 1];
        EXPECT_EQ(out.GetFilter(band)->GetGainIndex(), expected) << "band " << band;
        EXPECT_EQ(BandGain(Current(), kOutput, band), expected) << "band " << band;
    }
    ExpectBothSidesAgree();
}

// ---- Source selector ---------------------------------------------------------------------------------------

struct SourceCase
{
    const char* name;
    bool reconnect;
    int combo;
    int row;       // -1: the row the combo shows, which a pick then leaves as it was
    BYTE expected; // system byte 6 and input C's selector on both sides
};

// The processor is on Optical with HDMI 3 (0x22); the earlier session was VOD on HDMI 2.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

const SourceCase kSourceCases[] = {
    {"BgmOnAFirstConnect", false, IDC_SOURCE_COMBO, 1, 0x21},
    {"Hdmi4OnAFirstConnect", false, IDC_HDMI_COMBO, 3, 0x32},
    {"BgmOnAReconnect", true, IDC_SOURCE_COMBO, 1, 0x21},
    {"Hdmi4OnAReconnect", true, IDC_HDMI_COMBO, 3, 0x32},
    // A pick of the row shown moves nothing, so it sets nothing: the processor's choice comes.
    {"SourceShownOnAFirstConnect", false, IDC_SOURCE_COMBO, -1, 0x22},
    {"HdmiShownOnAReconnect", true, IDC_HDMI_COMBO, -1, 0x22},
};

using SourceDuringRead = SwitchDuringRead<SourceCase>;

TEST_P(SourceDuringRead, EachHalfOfTheSelectorIsTheOneChosen)
{
    const SourceCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(OpenForCase({c.reconnect, 0}));
    ASSERT_FALSE(SystemRead());
    const int row = c.row < 0 ? ComboRow(c.combo) : c.row;
    if (c.row < 0) {
        const int half = c.combo == IDC_SOURCE_COMBO ? c.expected & 0x0F : c.expected >> 4;
        ASSERT_NE(row, half) << "the screen shows another choice than the processor's";
    }
    ASSERT_NO_FATAL_FAILURE(Pick(c.combo, row));
    ASSERT_TRUE(FinishRead());

    EXPECT_EQ(g_sysSettings[kSysSourceByte], c.expected);
    EXPECT_EQ(view->m_pAudioData->GetInData(kInputC)->GetSourceSelector(), c.expected);
    EXPECT_EQ(ComboRow(IDC_SOURCE_COMBO), c.expected & 0x0F);
    EXPECT_EQ(ComboRow(IDC_HDMI_COMBO), c.expected >> 4);
    EXPECT_EQ(System()[kSysSourceByte], c.expected);
    ExpectBothSidesAgree();
}

// ---- Links -------------------------------------------------------------------------------------------------

struct LinkCase
{
    const char* name;
    Session session;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase kLinkCases[] = {
    {"OnAFirstConnect", {false, 0}},
    {"OnAReconnect", {true, 0}},
    {"OnAFirstConnectInTheOtherLanguage", {false, 1}},
    {"OnAReconnectInTheOtherLanguage", {true, 1}},
};

using LinkDuringRead = SwitchDuringRead<LinkCase>;

// As the same clicks after the read: the partner took the left output's values at the tick, and the untick
// changes no value.
TEST_P(LinkDuringRead, LinkedAndUnlinkedLeavesThePartnerACopyOfTheLeft)
{
    const LinkCase& c = TheCase();
    ASSERT_NO_FATAL_FAILURE(OpenForCase(c.session));
    if (!c.session.reconnect) {
        // A new program's MAIN outputs mirror each other: the left one's gain tells the copy apart.
        view->SelectPage(4);
        TypeInto(view->OutputPage(), IDC_OUT_GAIN, "-8");
    }
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        auto* link = d.findChild<QAbstractButton*>(QStringLiteral("id2414"));
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton);
        ASSERT_EQ(g_eqLink[1], 0);
        // The processor's language retexts the view and this dialog while the pair is linked.
        if (c.session.language != 0) {
            ASSERT_TRUE(Until([] { return g_nLanguage == 1; }));
        }
        ASSERT_FALSE(ProgramRead());
        QTest::mouseClick(link, Qt::LeftButton);
        ASSERT_EQ(g_eqLink[1], 1);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(FinishRead());

    // The partner is a copy of the left output, the processor's with what the user typed on it, on both sides.
    EXPECT_FALSE(OutputsLinked(0, 1));
    const peer::Image own = SessionProgram(false);
    const peer::Image now = Current();
    EXPECT_NE(BlockBytes(now.data() + OutBlockOffset(1), kOutBlockSize),
              BlockBytes(own.data() + OutBlockOffset(1), kOutBlockSize));
    CAudio_Data copied;
    copied.LoadDevicePreset(now.data());
    copied.GetOutData(1)->CopyFrom(*copied.GetOutData(0));
    const OutBlock partner = copied.GetOutData(1)->EncodeBlock();
    EXPECT_EQ(BlockBytes(now.data() + OutBlockOffset(1), kOutBlockSize), BlockBytes(partner.data(), kOutBlockSize));
    ExpectBothSidesAgree();
}

const auto kRoutes = ::testing::Values(Route::Network, Route::Com);
INSTANTIATE_TEST_SUITE_P(Links, BypassDuringRead, ::testing::Combine(kRoutes, ::testing::ValuesIn(kBypassCases)),
                         RouteAndCaseName<BypassCase>);
INSTANTIATE_TEST_SUITE_P(Links, SourceDuringRead, ::testing::Combine(kRoutes, ::testing::ValuesIn(kSourceCases)),
                         RouteAndCaseName<SourceCase>);
INSTANTIATE_TEST_SUITE_P(Links, LinkDuringRead, ::testing::Combine(kRoutes, ::testing::ValuesIn(kLinkCases)),
                         RouteAndCaseName<LinkCase>);

} // namespace
