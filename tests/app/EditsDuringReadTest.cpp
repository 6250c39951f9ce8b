// What the user does while the program is still being read after connecting stays: over TCP to the simulated
// processor on loopback (the link's pump clock stepped by the test), over COM on a pseudo-terminal and over
// USB to a fake HID device, both at the link's real pace, on a first connect and on a reconnect, with a
// processor whose program and settings are unlike the program's own. Afterwards the screen shows the user's
// values, the processor holds them with its own values for the rest of each item, and both agree block by
// block.
#include "ReadAfterConnectFixture.h"
#include "ScreenAndProcessor.h"

#include "app/SetupDlg.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/AudioDoc.h"
#include "pages/BandRowStrip.h"
#include "pages/NumEdit.h"
#include "pages/ValueRow.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include <QAbstractButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int kOutput = 2;    // the output edited on its page
constexpr int kMusicBand = 4; // the Music band edited
constexpr std::size_t kOutDelay = 12;
constexpr std::size_t kOutThreshold = 8;

// The processor's program: a stored program of its own, with the values the edits' items share set apart
// from anything the program on screen holds.
peer::Image EditedItemsApart()
{
    DevicePreset image = peer::FactoryProgram(3, "Room 3");
    ForcePresetCrossoverFields(image);
    BYTE* out = image.data() + OutBlockOffset(kOutput);
    PutU16(out + kOutThreshold, 30);
    PutU16(out + kOutDelay, 300);
    PutU16(out + kXoverFieldsOffset, 250);                // high-pass
    BYTE* band = out + kOutBandsOffset + kBandRecordSize; // band 1
    PutU16(band + 2, 120);
    PutU16(band + 4, 3000);
    for (const int i : {kInputA, kInputB})
        PutU16(image.data() + InBlockOffset(i) + kInBandsOffset + kBandRecordSize * kMusicBand + 4, 800);
    PutU16(image.data() + OutBlockOffset(0) + kOutDelay, 200); // MAIN L, which MAIN R will follow
    return image;
}

class EditsDuringRead : public ReadAfterConnectOnRoute
{
protected:
    peer::Image ProcessorProgram() const override { return EditedItemsApart(); }
    // The whole scenario: the edits during the read, then what the screen and the processor hold.
    void EditDuringTheReadAndCheck();
};

void EditsDuringRead::EditDuringTheReadAndCheck()
{
    const peer::Image processor = Current();
    Peer([](peer::CPeerCore& p) {
        p.ClearReceived();
        return 0;
    });
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));

    // An output gain, a band gain and a high-pass typed on one output.
    view->SelectPage(4 + kOutput);
    ASSERT_EQ(g_nCurOutput, kOutput);
    CVeltroOutEQDlg* outPage = view->OutputPage();
    TypeInto(outPage, IDC_OUT_GAIN, "-6");
    TypeInto(outPage, IDC_OUT_BAND_GAIN + 1 - outPage->Bands()->Offset(), "3");
    TypeInto(outPage, IDC_OUT_HPF_FREQ, "1000");
    // A Music band gain.
    view->SelectPage(1);
    TypeInto(view->InputPage(), IDC_IN_BAND_GAIN + kMusicBand - view->InputPage()->Offset(), "6");
    // The settings dialog, opened before the settings came: MAIN linked at once, the microphone maximum
    // lowered and applied once the settings are there, and the dialog still open when the program comes.
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        auto* link = d.findChild<QAbstractButton*>(QStringLiteral("id2414"));
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton);
        ASSERT_FALSE(SystemRead());
        ASSERT_NE(d.MaxRow(CSetupDlg::kMusic)->Value(), 40) << "the program's own value, before the processor's";
        ASSERT_TRUE(Until([&] { return d.MaxRow(CSetupDlg::kMusic)->Value() == 40; }))
            << "the dialog shows the settings that arrived";
        EXPECT_EQ(d.StartRow(CSetupDlg::kMusic)->Value(), 25);
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMic)->Value(), 45);
        TypeRow(d.MaxRow(CSetupDlg::kMic), "35");
        QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("id1945")), Qt::LeftButton);
        ASSERT_TRUE(Until([&] { return ProgramRead() && view->m_nBusy == 0; }));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(link->isChecked()) << "the pair stays linked after the program came";
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(Idle());

    // The screen: every edit, the pair linked.
    CAudio_Data& d = *view->m_pAudioData;
    const CAudio_OutData& out = *d.GetOutData(kOutput);
    EXPECT_EQ(out.GetGain(), kChannelGainZero - 6);
    EXPECT_EQ(out.GetFilter(1)->GetGainIndex(), 230);
    EXPECT_EQ(out.GetFilter(CAudio_OutData::kHighPassIndex)->GetFreq(), 1000);
    for (const int i : {kInputA, kInputB})
        EXPECT_EQ(d.GetInData(i)->GetFilter(kMusicBand)->GetGainIndex(), 260) << i;
    EXPECT_EQ(g_eqLink[1], 0);
    EXPECT_EQ(g_sysSettings[kSysMicVolumeByte], 35);

    // The rest of each item is the processor's: frequency and width of the band, delay and limiter of the
    // output, the Music band's frequency; MAIN R took MAIN L as it is on the processor.
    const BYTE* was = processor.data() + OutBlockOffset(kOutput);
    EXPECT_EQ(out.GetFilter(1)->GetFreq(), 3000);
    EXPECT_EQ(out.GetFields().delayIndex, 300);
    EXPECT_EQ(out.GetFields().limitThreshold, 30);
    EXPECT_EQ(d.GetInData(kInputA)->GetFilter(kMusicBand)->GetFreq(), 800);
    EXPECT_EQ(d.GetOutData(1)->GetFields().delayIndex, 200);
    ExpectScreenIsProcessor(*view->m_pAudioData, Current());
    // The settings: the user's microphone maximum, the processor's own music volumes.
    const peer::SystemValues theirs = System();
    EXPECT_EQ(theirs[kSysMicVolumeByte], 35);
    const std::array<BYTE, 3> music = {40, 30, 25};
    EXPECT_TRUE(std::equal(music.begin(), music.end(), theirs.begin() + kSysMusicVolumeByte));
    EXPECT_TRUE(std::equal(music.begin(), music.end(), g_sysSettings.begin() + kSysMusicVolumeByte));

    // Nothing the processor received carried the program's older values, not even for a moment.
    for (const auto& w : Writes(BLOCK_OUTPUT, kOutput, 1))
        EXPECT_EQ(BlockBytes(w.data(), 6), BlockBytes(was + 8, 6)) << "limiter and delay of the output gain";
    for (const auto& w : Writes(BLOCK_OUTPUT, kOutput, 5))
        EXPECT_EQ(GetU16(&w[4]), 3000) << "the band's frequency";
    std::vector<int> series;
    for (const auto& w : Writes(BLOCK_OUTPUT, kOutput, 2))
        series.push_back(GetU16(&w[0]));
    EXPECT_EQ(series, (std::vector<int>{500, 1000, 1000})) << "from the processor's 250 Hz to the typed value";
    for (const int i : {kInputA, kInputB}) {
        const auto writes = Writes(BLOCK_IN_AB, i, 3 + kMusicBand);
        ASSERT_FALSE(writes.empty()) << i;
        for (const auto& w : writes)
            EXPECT_EQ(GetU16(&w[4]), 800) << i;
    }
    for (const peer::PeerFrame& f : Received()) {
        if (f.command == CMD_WRITE_BLOCK) {
            EXPECT_EQ(GetU16(&f.payload[kOutDelay]), 200) << "MAIN R takes MAIN L as merged";
        }
    }
}

TEST_P(EditsDuringRead, EveryEditStaysAndTheProcessorHoldsItBesideItsOwnValues) { EditDuringTheReadAndCheck(); }

// On a reconnect the program on screen is the last session's, and the processor has moved on meanwhile.
TEST_P(EditsDuringRead, OnAReconnectTooEveryEditStays)
{
    Peer([](peer::CPeerCore& p) {
        peer::SystemValues sys = p.System();
        sys[kSysMusicVolumeByte] = 48;
        p.SetSystem(sys);
        return 0;
    });
    ASSERT_NO_FATAL_FAILURE(SessionBefore(kOutput, IDC_OUT_GAIN, "-10"));
    EditDuringTheReadAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Links, EditsDuringRead, ::testing::Values(Route::Network, Route::Com, Route::Usb), RouteName);

} // namespace
