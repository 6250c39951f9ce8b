// The effect page driven as a user drives it: each echo and reverb parameter through its spin and through
// its slider reaches its byte and change flag, a refresh raises none, the band rows' bypass rules, All
// Bypass, the crossovers that stop at each other and the graph's reports.
#include "LivePageFixture.h"

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "model/Audio_EffectData.h"
#include "pages/CFStatic.h"
#include "pages/EFFEQDlg.h"
#include "pages/ValueRow.h"
#include "res/resource.h"

namespace {

// Effect page fixture with shortcuts to effect channel 0, its filters, and the two change flags
// that split the parameter bytes.
class EffectPageTest : public LivePageTest<CEFFEQDlg>
{
public:
    CAudio_EffectData* Effect() { return data.GetEffectData(0); }
    CFilter* Band(int i) { return Effect()->GetFilter(i); }
    // Bytes below 8 raise Item19's flag and bytes 8 and above raise Item20's; for example byte 7
    // (echo high damping) belongs to Item19.
    bool FlagOfByte(int byte) { return byte < 8 ? Effect()->IsItem19Changed() : Effect()->IsItem20Changed(); }
    // The flag the given byte must leave alone.
    bool OtherFlag(int byte) { return byte < 8 ? Effect()->IsItem20Changed() : Effect()->IsItem19Changed(); }
};

TEST_F(EffectPageTest, EveryParameterReachesItsByteThroughSpinAndSlider)
{
    // Each row's edit, spin and slider ids, the byte it owns, its maximum and its display kind.
    struct Ids
    {
        int edit, spin, slider, byte, max, kind;
    };
    // Rows run in page order, and ParamByte maps each row to a byte out of that order: row 2
    // (reverb time) owns byte 1, and row 8 (echo direct) owns byte 15; bytes 5 and 6 belong to no
    // row.
    const std::array<Ids, CEFFEQDlg::kParamRows> ids = {{
        {IDC_EFF_REVERB_DIRECT, IDC_EFF_REVERB_DIRECT_SPIN, IDC_EFF_REVERB_DIRECT_SLIDER, 0, 99, NumPercent},
        {IDC_EFF_REVERB_PREDELAY, IDC_EFF_REVERB_PREDELAY_SPIN, IDC_EFF_REVERB_PREDELAY_SLIDER, 2, 100, NumPercent},
        {IDC_EFF_REVERB_TIME, IDC_EFF_REVERB_TIME_SPIN, IDC_EFF_REVERB_TIME_SLIDER, 1, 60, NumSeconds},
        {IDC_EFF_REVERB_HIDAMP, IDC_EFF_REVERB_HIDAMP_SPIN, IDC_EFF_REVERB_HIDAMP_SLIDER, 3, 50, NumTenths},
        {IDC_EFF_REVERB_VOLUME, IDC_EFF_REVERB_VOLUME_SPIN, IDC_EFF_REVERB_VOLUME_SLIDER, 4, 99, NumPercent},
        {IDC_EFF_ECHO_DELAY_L, IDC_EFF_ECHO_DELAY_L_SPIN, IDC_EFF_ECHO_DELAY_L_SLIDER, 8, 250, NumMs},
        {IDC_EFF_ECHO_PREDELAY_L, IDC_EFF_ECHO_PREDELAY_L_SPIN, IDC_EFF_ECHO_PREDELAY_L_SLIDER, 9, 250, NumMs},
        {IDC_EFF_ECHO_REPEAT_L, IDC_EFF_ECHO_REPEAT_L_SPIN, IDC_EFF_ECHO_REPEAT_L_SLIDER, 10, 99, NumPercent},
        {IDC_EFF_ECHO_DIRECT, IDC_EFF_ECHO_DIRECT_SPIN, IDC_EFF_ECHO_DIRECT_SLIDER, 15, 99, NumPercent},
        {IDC_EFF_ECHO_VOLUME, IDC_EFF_ECHO_VOLUME_SPIN, IDC_EFF_ECHO_VOLUME_SLIDER, 11, 99, NumPercent},
        {IDC_EFF_ECHO_DELAY_R, IDC_EFF_ECHO_DELAY_R_SPIN, IDC_EFF_ECHO_DELAY_R_SLIDER, 12, 250, NumMs},
        {IDC_EFF_ECHO_PREDELAY_R, IDC_EFF_ECHO_PREDELAY_R_SPIN, IDC_EFF_ECHO_PREDELAY_R_SLIDER, 13, 250, NumMs},
        {IDC_EFF_ECHO_REPEAT_R, IDC_EFF_ECHO_REPEAT_R_SPIN, IDC_EFF_ECHO_REPEAT_R_SLIDER, 14, 99, NumPercent},
        {IDC_EFF_ECHO_HIDAMP, IDC_EFF_ECHO_HIDAMP_SPIN, IDC_EFF_ECHO_HIDAMP_SLIDER, 7, 50, NumTenths},
    }};
    EffectFields fields;
    // Each byte starts at 10 plus its index, so a control's value tells which byte it reads: byte
    // 8 starts at 18.
    for (int b = 0; b < kEffectParamCount; ++b)
        fields.params[static_cast<std::size_t>(b)] = static_cast<BYTE>(10 + b);
    for (int i = 0; i < CEFFEQDlg::kParamRows; ++i) {
        const Ids& c = ids[static_cast<std::size_t>(i)];
        SCOPED_TRACE(testing::Message() << "byte " << c.byte);
        EXPECT_EQ(CEFFEQDlg::ParamByte(i), c.byte);
        // Each row reloads the starting values and Show(0) refreshes the page from them, so
        // earlier rows' steps do not carry over.
        Effect()->LoadFields(fields);
        Show(0);
        auto* slider = Ctrl<CBitmapSlider>(c.slider);
        ASSERT_NE(slider, nullptr);
        // The slider starts at its byte's value, for example 18 for the left echo delay.
        EXPECT_EQ(slider->GetPos(), 10 + c.byte);
        int lo = -1, hi = -1;
        Ctrl<CNumSpin>(c.spin)->GetRange(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, c.max);
        EXPECT_EQ(slider->GetRangeMin(), 0);
        EXPECT_EQ(slider->GetRangeMax(), c.max);
        EXPECT_EQ(Ctrl<CNumEdit>(c.edit)->GetKind(), c.kind);

        // One spin step raises the byte by one (18 to 19 for byte 8) and raises only that byte's
        // flag.
        SpinUp(c.spin);
        EXPECT_EQ(Effect()->GetParam(c.byte), 11 + c.byte);
        EXPECT_EQ(slider->GetPos(), 11 + c.byte) << "the spin moves the slider";
        EXPECT_TRUE(FlagOfByte(c.byte));
        EXPECT_FALSE(OtherFlag(c.byte));
        // After Drain, the flag checked below must come from the slider step itself.
        Drain();

        StepSlider(c.slider, true);
        EXPECT_EQ(Effect()->GetParam(c.byte), 12 + c.byte);
        EXPECT_EQ(Ctrl<CNumSpin>(c.spin)->GetPos(), 12 + c.byte) << "the slider moves the edit";
        EXPECT_TRUE(FlagOfByte(c.byte));
        EXPECT_FALSE(OtherFlag(c.byte));
        // Every other byte keeps its starting value of 10 plus its index.
        for (int b = 0; b < kEffectParamCount; ++b) {
            if (b != c.byte) {
                EXPECT_EQ(Effect()->GetParam(b), 10 + b) << "byte " << b << " stays";
            }
        }
    }
    // In-range steps raise no message box; the joined texts show any that did.
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

TEST_F(EffectPageTest, TypedValuesShowInTheirKindAndStayInRange)
{
    Show(0);
    Type(IDC_EFF_ECHO_DELAY_L, "120");
    EXPECT_EQ(Effect()->GetEchoDelayL(), 120);
    // A NumMs edit shows its value with the ms suffix.
    EXPECT_EQ(Text(IDC_EFF_ECHO_DELAY_L), QStringLiteral("120ms"));
    EXPECT_EQ(Ctrl<CBitmapSlider>(IDC_EFF_ECHO_DELAY_L_SLIDER)->GetPos(), 120);
    Type(IDC_EFF_REVERB_TIME, "2.5");
    // NumSeconds holds tenths: a typed 2.5 s is stored as 25.
    EXPECT_EQ(Effect()->GetReverbTime(), 25);
    Type(IDC_EFF_REVERB_TIME, "9");
    // 9 s is above the row's maximum of 60 tenths, so the edit stores 60.
    EXPECT_EQ(Effect()->GetReverbTime(), 60) << "the edit holds the range";
    EXPECT_FALSE(notifier.rec->boxes.empty()) << "with its out-of-range message";
}

TEST_F(EffectPageTest, ARefreshRaisesNoChangeFlag)
{
    EffectFields fields;
    // Every byte at half its maximum: the right echo delay (maximum 250) gets 125.
    for (int b = 0; b < kEffectParamCount; ++b)
        fields.params[static_cast<std::size_t>(b)] =
            static_cast<BYTE>(kEffectParamMax[static_cast<std::size_t>(b)] / 2);
    Effect()->LoadFields(fields);
    // Gain index 250 is +5.0 dB (index times 0.1 minus 20).
    Band(1)->SetGainIndex(250);
    Effect()->GetHighPass()->SetFreq(300);
    Drain();
    for (int language : {0, 1}) {
        // In each language, a language switch, a refresh and a repaint must leave nothing to send.
        g_nLanguage = language;
        page->SetLanguage();
        page->RefreshPage();
        page->repaint();
        EXPECT_TRUE(NothingPending()) << "language " << language;
    }
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 1), QStringLiteral("5.0"));
    EXPECT_EQ(Text(IDC_EFF_HPF_FREQ), QStringLiteral("300"));
    EXPECT_EQ(Ctrl<CBitmapSlider>(IDC_EFF_ECHO_DELAY_R_SLIDER)->GetPos(), 125);
    // The page puts its graph in effect mode.
    EXPECT_EQ(page->Graph()->GetMode(), CCFStatic::ModeEffect);
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(EffectPageTest, BandGainAndBypassFollowTheZeroDecibelRule)
{
    Show(0);
    auto* box = Ctrl<CButtonRadio>(IDC_EFF_BAND_BYPASS + 1);
    // A new band sits at 0 dB, so its bypass box starts ticked.
    ASSERT_TRUE(box->isChecked());
    Type(IDC_EFF_BAND_GAIN + 1, "2.5");
    // 2.5 dB is stored as index 225, and a band with gain is no longer bypassed.
    EXPECT_EQ(Band(1)->GetGainIndex(), 225);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(Ctrl<CBitButton>(IDC_EFF_BAND_BUTTON + 1)->IsChecked()) << "the touched band is selected";
    EXPECT_EQ(page->Graph()->GetSelection(), 1);
    // Typing 0 dB ticks the bypass box again without a click.
    Type(IDC_EFF_BAND_GAIN + 1, "0");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(Band(1)->IsBypassed());

    // Unticking a band at 0 dB leaves it ticked.
    Click(IDC_EFF_BAND_BYPASS + 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(Band(1)->IsBypassed());

    // Ticking a band with gain bypasses it and shows 0 dB; unticking brings its gain back.
    Type(IDC_EFF_BAND_GAIN + 2, "-4");
    Click(IDC_EFF_BAND_BYPASS + 2);
    EXPECT_TRUE(Band(2)->IsBypassed());
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 2), QStringLiteral("0.0"));
    Click(IDC_EFF_BAND_BYPASS + 2);
    EXPECT_FALSE(Band(2)->IsBypassed());
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 2), QStringLiteral("-4.0"));
    // The last band touched (band 2) is now the selected one, and band 1 is no longer selected.
    EXPECT_TRUE(Ctrl<CBitButton>(IDC_EFF_BAND_BUTTON + 2)->IsChecked());
    EXPECT_FALSE(Ctrl<CBitButton>(IDC_EFF_BAND_BUTTON + 1)->IsChecked());

    // The bands are always PEQ: their type is shown, never edited.
    EXPECT_FALSE(Ctrl<QComboBox>(IDC_EFF_BAND_TYPE)->isEnabled());
    EXPECT_EQ(Ctrl<QComboBox>(IDC_EFF_BAND_TYPE)->currentText(), QStringLiteral("PEQ"));
}

TEST_F(EffectPageTest, AllBypassChangesThePageOnlyWhenTheBandsFollow)
{
    auto* button = Ctrl<CBitButton>(IDC_EFF_ALL_BYPASS);
    Show(0);
    ASSERT_TRUE(button->IsChecked()) << "three bands at 0 dB";
    Click(IDC_EFF_ALL_BYPASS);
    EXPECT_TRUE(button->IsChecked()) << "bands at 0 dB stay bypassed";

    // Band 0 at +3.0 dB and band 2 at -2.0 dB, while band 1 stays at 0 dB.
    Band(0)->SetGainIndex(230);
    Band(2)->SetGainIndex(180);
    Show(0);
    EXPECT_FALSE(button->IsChecked());
    // With gains present, All Bypass bypasses every band and the rows show 0.0.
    Click(IDC_EFF_ALL_BYPASS);
    EXPECT_TRUE(Effect()->CheckAllBypassed());
    EXPECT_TRUE(button->IsChecked());
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 0), QStringLiteral("0.0"));
    EXPECT_TRUE(Ctrl<CButtonRadio>(IDC_EFF_BAND_BYPASS + 2)->isChecked());
    // Releasing All Bypass brings back each band's own gain and unticks its row.
    Click(IDC_EFF_ALL_BYPASS);
    EXPECT_FALSE(button->IsChecked());
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 0), QStringLiteral("3.0"));
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 2), QStringLiteral("-2.0"));
    EXPECT_FALSE(Ctrl<CButtonRadio>(IDC_EFF_BAND_BYPASS + 0)->isChecked());
}

TEST_F(EffectPageTest, TheCrossoversStopAtEachOther)
{
    Effect()->GetLowPass()->SetFreq(5000);
    Effect()->GetHighPass()->SetFreq(100);
    Show(0);
    // A high-pass typed above the 5000 Hz low-pass stops at 5000, and the edit shows where it
    // stopped.
    Type(IDC_EFF_HPF_FREQ, "8000");
    EXPECT_EQ(Effect()->GetHighPass()->GetFreq(), 5000);
    EXPECT_EQ(Text(IDC_EFF_HPF_FREQ), QStringLiteral("5000"));
    // Stopping at the other corner still marks the high-pass for sending.
    EXPECT_TRUE(Effect()->GetHighPass()->IsChanged());
    Type(IDC_EFF_HPF_FREQ, "300");
    // With the high-pass at 300, a low-pass typed at 50 stops at 300.
    Type(IDC_EFF_LPF_FREQ, "50");
    EXPECT_EQ(Effect()->GetLowPass()->GetFreq(), 300);
    EXPECT_EQ(Text(IDC_EFF_LPF_FREQ), QStringLiteral("300"));
}

TEST_F(EffectPageTest, TheGraphsReportsReloadTheirRows)
{
    Show(0);
    Band(2)->SetFreq(3210); // as the graph leaves them before it reports
    Band(2)->SetGainIndex(215);
    // wParam carries the filter index and lParam 1, as the graph posts them.
    SendWinMessage(page, WM_GRAPH_POINT_MOVED, 2, 1);
    EXPECT_EQ(Text(IDC_EFF_BAND_FREQ + 2), QStringLiteral("3210"));
    // Index 215 shows as 1.5 dB; with gain the band is no longer bypassed, and All Bypass turns
    // off.
    EXPECT_EQ(Text(IDC_EFF_BAND_GAIN + 2), QStringLiteral("1.5"));
    EXPECT_FALSE(Ctrl<CButtonRadio>(IDC_EFF_BAND_BYPASS + 2)->isChecked());
    EXPECT_TRUE(Ctrl<CBitButton>(IDC_EFF_BAND_BUTTON + 2)->IsChecked());
    EXPECT_FALSE(Ctrl<CBitButton>(IDC_EFF_ALL_BYPASS)->IsChecked());

    Effect()->GetHighPass()->SetFreq(90);
    Effect()->GetLowPass()->SetFreq(9000);
    // The crossover indices reload the high-pass and low-pass edits instead of a band row.
    SendWinMessage(page, WM_GRAPH_POINT_MOVED, CAudio_EffectData::kHighPassIndex, 1);
    SendWinMessage(page, WM_GRAPH_POINT_MOVED, CAudio_EffectData::kLowPassIndex, 1);
    EXPECT_EQ(Text(IDC_EFF_HPF_FREQ), QStringLiteral("90"));
    EXPECT_EQ(Text(IDC_EFF_LPF_FREQ), QStringLiteral("9000"));

    // A refresh clears the selected band.
    page->RefreshPage();
    EXPECT_FALSE(Ctrl<CBitButton>(IDC_EFF_BAND_BUTTON + 2)->IsChecked());
}

TEST_F(EffectPageTest, TheBypassTextsFollowTheLanguageSwitch)
{
    // The page is built under each language and then switched both ways, so its texts follow the
    // switch, not the language it was built in.
    for (int created : {0, 1}) {
        g_nLanguage = created;
        CEFFEQDlg other(&window);
        // First the other language, then back to the one it was built in.
        for (int language : {1 - created, created}) {
            SCOPED_TRACE(testing::Message() << "created " << created << ", now " << language);
            g_nLanguage = language;
            other.SetLanguage();
            EXPECT_EQ(other.BypassLabel(), language == 0 ? QStringLiteral("ByPass") : QStringLiteral("旁路"));
            const auto* button = other.findChild<CBitButton*>(QStringLiteral("id%1").arg(IDC_EFF_ALL_BYPASS));
            // The All Bypass button changes its bitmap with the language.
            EXPECT_EQ(button->CurrentBitmap(), language == 0 ? IDB_ALL_BYPASS_EN : IDB_ALL_BYPASS_CN);
        }
    }
}

TEST_F(EffectPageTest, NoControlCoversAnother)
{
    Show(0);
    // Checks the laid-out page for controls whose rectangles overlap.
    ExpectNothingOverlaps();
}

} // namespace
