// The output EQ page driven as a user drives it: each edit lands in its model field and raises its flag, a
// refresh raises none, the type rules, the crossover stop, the link group's copies, the release text and
// the delay unit.
#include "OutEQPageFixture.h"

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "pages/CFStatic.h"
#include "model/SystemTables.h"
#include "platform/Dlu.h"
#include "res/resource.h"

#include <QSignalSpy>

#include <functional>

namespace {

// A refresh only writes the model into the controls. It must raise no change flag on any output in
// either language, and it must post no message.
TEST_F(OutEQPageTest, ARefreshRaisesNoChangeFlag)
{
    // Values away from the defaults on every output, and a crossover on its way, so the controls all move.
    for (int k = 0; k < kOutputCount; ++k) {
        // Index 230 is 230 × 0.1 − 20 = 3.0 dB, the "3.0" checked at the end.
        Band(k, 1)->SetGainIndex(230);
        Band(k, 5)->SetType(FilterLowShelf);
        Band(k, 5)->SetFreq(900);
        Out(k)->SetDelay(500);
        Out(k)->SetLimitAttack(20);
    }
    // Clears what the setters above left pending, so that NothingPending below judges the
    // refreshes alone.
    Drain();
    for (int language : {0, 1}) {
        g_nLanguage = language;
        // SetLanguage rewrites the page's texts before the refreshes run in that language.
        page->SetLanguage();
        for (int k = 0; k < kOutputCount; ++k) {
            // The selected channel picks the output; RefreshPage takes it over into g_nCurOutput,
            // as the next line checks.
            selection.nChannel = k;
            page->RefreshPage();
            EXPECT_EQ(g_nCurOutput, k);
            EXPECT_TRUE(NothingPending()) << "output " << k << ", language " << language;
        }
    }
    EXPECT_EQ(Ctrl<CNumEdit>(IDC_OUT_BAND_GAIN + 1)->text(), QStringLiteral("3.0"));
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

// Describes one user action on output 0. The name labels the trace, act drives the control, and
// landed checks both the new value and the raised flag.
struct EditCase
{
    const char* name;
    std::function<void(OutEQPageTest&)> act;
    std::function<bool(CAudio_OutData&)> landed; // the field holds the new value and its flag is raised
};

TEST_F(OutEQPageTest, EachEditLandsInItsFieldAndFlag)
{
    // Gives the lambdas below a reference to a band of the output under test.
    const auto band = [](CAudio_OutData& o, int b) -> CFilter& { return *o.GetFilter(b); };
    const std::vector<EditCase> cases = {
        {"band frequency", [](OutEQPageTest& t) { t.Type(IDC_OUT_BAND_FREQ + 2, "1234"); },
         [&](CAudio_OutData& o) { return band(o, 2).GetFreq() == 1234 && band(o, 2).IsChanged(); }},
        {"band Q", [](OutEQPageTest& t) { t.Type(IDC_OUT_BAND_Q + 3, "1.414"); },
         [&](CAudio_OutData& o) { return band(o, 3).GetWidthIndex() == 99 && band(o, 3).IsChanged(); }},
        {"band Q arrow", [](OutEQPageTest& t) { t.SpinUp(IDC_OUT_BAND_Q_SPIN + 3); },
         [&](CAudio_OutData& o) { return band(o, 3).GetWidthIndex() == 28 && band(o, 3).IsChanged(); }},
        {"band gain", [](OutEQPageTest& t) { t.Type(IDC_OUT_BAND_GAIN + 4, "3.5"); },
         [&](CAudio_OutData& o) {
             // A typed nonzero gain, (3.5 + 20) / 0.1 = 235, must also leave the band unbypassed.
             return band(o, 4).GetGainIndex() == 235 && !band(o, 4).IsBypassed() && band(o, 4).IsChanged();
         }},
        {"band type", [](OutEQPageTest& t) { t.Pick(IDC_OUT_BAND_TYPE + 1, FilterHighShelf); },
         [&](CAudio_OutData& o) { return band(o, 1).GetType() == FilterHighShelf && band(o, 1).IsChanged(); }},
        {"high-pass frequency", [](OutEQPageTest& t) { t.Type(IDC_OUT_HPF_FREQ, "80"); },
         [](CAudio_OutData& o) { return o.GetHighPass()->GetFreq() == 80 && o.GetHighPass()->IsChanged(); }},
        {"high-pass slope", [](OutEQPageTest& t) { t.Pick(IDC_OUT_HPF_SLOPE, 3); },
         [](CAudio_OutData& o) { return o.GetHighPass()->GetSlope() == 3 && o.GetHighPass()->IsChanged(); }},
        {"low-pass kind", [](OutEQPageTest& t) { t.Pick(IDC_OUT_LPF_KIND, XoverBessel); },
         [](CAudio_OutData& o) {
             return o.GetLowPass()->GetXoverKind() == XoverBessel && o.GetLowPass()->IsChanged();
         }},
        {"low-pass frequency", [](OutEQPageTest& t) { t.Type(IDC_OUT_LPF_FREQ, "12000"); },
         [](CAudio_OutData& o) { return o.GetLowPass()->GetFreq() == 12000 && o.GetLowPass()->IsChanged(); }},
        {"music level", [](OutEQPageTest& t) { t.Type(IDC_OUT_MUSIC, "70"); },
         [](CAudio_OutData& o) { return o.GetMusicLevel() == 70 && o.IsItem3Changed(); }},
        {"mic level arrow", [](OutEQPageTest& t) { t.SpinUp(IDC_OUT_MIC_SPIN); },
         [](CAudio_OutData& o) { return o.GetMicLevel() == 99 && o.IsItem3Changed(); }},
        {"music switch", [](OutEQPageTest& t) { t.Click(IDC_OUT_MUSIC_ON); },
         [](CAudio_OutData& o) { return !o.GetMusicOnL() && !o.GetMusicOnR() && o.IsItem3Changed(); }},
        {"mic switch", [](OutEQPageTest& t) { t.Click(IDC_OUT_MIC_ON); },
         [](CAudio_OutData& o) { return !o.GetMicOnL() && o.IsItem3Changed(); }},
        {"gain", [](OutEQPageTest& t) { t.Type(IDC_OUT_GAIN, "-6"); },
         [](CAudio_OutData& o) { return o.GetGain() == 34 && o.IsItem1Changed(); }},
        {"delay", [](OutEQPageTest& t) { t.Type(IDC_OUT_DELAY, "2.1"); },
         [](CAudio_OutData& o) { return o.GetDelay() == 100 && o.IsItem1Changed(); }},
        {"threshold", [](OutEQPageTest& t) { t.Type(IDC_OUT_THRESHOLD, "-10"); },
         [](CAudio_OutData& o) { return o.GetLimitThreshold() == 40 && o.IsItem1Changed(); }},
        {"attack", [](OutEQPageTest& t) { t.Type(IDC_OUT_ATTACK, "4"); },
         [](CAudio_OutData& o) { return o.GetLimitAttack() == 10 && o.IsItem1Changed(); }},
        {"release arrow", [](OutEQPageTest& t) { t.SpinUp(IDC_OUT_RELEASE_SPIN); },
         [](CAudio_OutData& o) { return o.GetLimitRelease() == 1 && o.IsItem1Changed(); }},
        {"music slider", [](OutEQPageTest& t) { t.StepSlider(IDC_OUT_MUSIC_SLIDER, true); },
         [](CAudio_OutData& o) { return o.GetMusicLevel() == 1 && o.IsItem3Changed(); }},
        {"mic slider", [](OutEQPageTest& t) { t.StepSlider(IDC_OUT_MIC_SLIDER, true); },
         [](CAudio_OutData& o) { return o.GetMicLevel() == 99 && o.IsItem3Changed(); }},
        {"gain slider", [](OutEQPageTest& t) { t.StepSlider(IDC_OUT_GAIN_SLIDER, true); },
         [](CAudio_OutData& o) { return o.GetGain() == 41 && o.IsItem1Changed(); }},
        {"delay slider", [](OutEQPageTest& t) { t.StepSlider(IDC_OUT_DELAY_SLIDER, true); },
         [](CAudio_OutData& o) { return o.GetDelay() == 1 && o.IsItem1Changed(); }},
    };
    // Every case starts from the same fresh output 0, so no case sees another case's values or
    // flags.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CAudio_Data fresh;
        // CopyFrom fills output 0 with the defaults of a newly built CAudio_Data.
        Out(0)->CopyFrom(*fresh.GetOutData(0));
        // With the mic level at 98, one step up by arrow or by slider reads 99 in the mic cases.
        Out(0)->SetMicLevel(98);
        Show(0);
        c.act(*this);
        EXPECT_TRUE(c.landed(*Out(0)));
        // The typed cases end with Enter, and the page must still be shown afterwards.
        EXPECT_TRUE(page->isVisible()) << "Enter commits and closes nothing";
    }
    // On failure, the posted texts are joined with '|' into the message.
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

// A shelf's frequency is held to its own side: 20..2000 for a low shelf and 2000..20000 for a high
// shelf. Picking a shelf clamps the frequency, sets the frequency spin's range and swaps the Q box
// for the slope box.
TEST_F(OutEQPageTest, ATypeChangeMovesAShelfOntoItsSideAndSetsTheFrequencyRange)
{
    struct Case
    {
        int freq, type, expectFreq, lo, hi;
    };
    // As a low shelf, 5000 drops to 2000; as a high shelf, 500 rises to 2000. The values 1500 and
    // 9000 already lie on their side and stay.
    for (const Case& c :
         {Case{5000, FilterLowShelf, 2000, 20, 2000}, Case{1500, FilterLowShelf, 1500, 20, 2000},
          Case{500, FilterHighShelf, 2000, 2000, 20000}, Case{9000, FilterHighShelf, 9000, 2000, 20000}}) {
        SCOPED_TRACE(c.freq);
        // Band 2 of output 0 carries over between passes, so each pass starts again as a PEQ.
        Band(0, 2)->SetType(FilterPeq);
        Band(0, 2)->SetFreq(c.freq);
        Show(0);
        Pick(IDC_OUT_BAND_TYPE + 2, c.type);
        EXPECT_EQ(Band(0, 2)->GetType(), c.type);
        EXPECT_EQ(Band(0, 2)->GetFreq(), c.expectFreq);
        EXPECT_EQ(Text(IDC_OUT_BAND_FREQ + 2).toInt(), c.expectFreq);
        int lo = 0, hi = 0;
        Ctrl<CNumSpin>(IDC_OUT_BAND_FREQ_SPIN + 2)->GetRange(lo, hi);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        EXPECT_TRUE(Ctrl(IDC_OUT_BAND_SLOPE + 2)->isVisible());
        EXPECT_FALSE(Ctrl(IDC_OUT_BAND_Q + 2)->isVisible());
        EXPECT_FALSE(Ctrl(IDC_OUT_BAND_Q_SPIN + 2)->isVisible());

        // Back on PEQ, the slope box hides and the Q box returns.
        Pick(IDC_OUT_BAND_TYPE + 2, FilterPeq);
        EXPECT_FALSE(Ctrl(IDC_OUT_BAND_SLOPE + 2)->isVisible());
        EXPECT_TRUE(Ctrl(IDC_OUT_BAND_Q + 2)->isVisible());
    }
}

TEST_F(OutEQPageTest, RowsFiveAndSixOnlyForTheMainOutputs)
{
    // Band 5 is a low shelf on both outputs. Output 0 shows its slope box, while on output 2 even
    // the slope box must stay hidden.
    Band(0, 5)->SetType(FilterLowShelf);
    Band(2, 5)->SetType(FilterLowShelf);
    const std::vector<int> rowControls = {IDC_OUT_BAND_BUTTON, IDC_OUT_BAND_FREQ,      IDC_OUT_BAND_FREQ_SPIN,
                                          IDC_OUT_BAND_GAIN,   IDC_OUT_BAND_GAIN_SPIN, IDC_OUT_BAND_TYPE,
                                          IDC_OUT_BAND_BYPASS};
    Show(2);
    for (int row : {5, 6}) {
        for (int id : rowControls)
            EXPECT_FALSE(Ctrl(id + row)->isVisible()) << id + row;
        // The hidden rows show neither a slope box nor a Q box, whatever their band type.
        EXPECT_FALSE(Ctrl(IDC_OUT_BAND_SLOPE + row)->isVisible());
        EXPECT_FALSE(Ctrl(IDC_OUT_BAND_Q + row)->isVisible());
    }
    Show(0);
    for (int id : rowControls)
        EXPECT_TRUE(Ctrl(id + 5)->isVisible()) << id + 5;
    EXPECT_TRUE(Ctrl(IDC_OUT_BAND_SLOPE + 5)->isVisible()) << "band 5 is a low shelf";
    EXPECT_FALSE(Ctrl(IDC_OUT_BAND_Q + 5)->isVisible());
    // Band 6 is still a PEQ, so its row shows the Q box and no slope box.
    EXPECT_TRUE(Ctrl(IDC_OUT_BAND_Q + 6)->isVisible());
    EXPECT_FALSE(Ctrl(IDC_OUT_BAND_SLOPE + 6)->isVisible());
}

// The link table {0,1,2,3,4,4,6,7} puts output 5 in output 4's group and leaves the rest alone.
// Every equaliser edit made on output 4 must reach output 5 and leave every other output fresh,
// with no filter flag raised.
TEST_F(OutEQPageTest, EveryEqualiserEditOnOutputFourReachesOutputFiveAndNoOther)
{
    struct Case
    {
        const char* name;
        // Sets the same starting state on both members, so the copy can be compared.
        std::function<void(OutEQPageTest&)> prepare; // on outputs 4 and 5 alike
        std::function<void(OutEQPageTest&)> act;
        std::function<bool(CAudio_OutData&)> reached;
    };
    const auto none = [](OutEQPageTest&) {};
    const std::vector<Case> cases = {
        {"frequency", none, [](OutEQPageTest& t) { t.Type(IDC_OUT_BAND_FREQ + 2, "1234"); },
         [](CAudio_OutData& o) { return o.GetFilter(2)->GetFreq() == 1234; }},
        {"width", none, [](OutEQPageTest& t) { t.Type(IDC_OUT_BAND_Q + 2, "1.414"); },
         [](CAudio_OutData& o) { return o.GetFilter(2)->GetWidthIndex() == 99; }},
        {"gain", none, [](OutEQPageTest& t) { t.Type(IDC_OUT_BAND_GAIN + 2, "-3"); },
         [](CAudio_OutData& o) { return o.GetFilter(2)->GetGainIndex() == 170; }},
        {"bypass",
         [](OutEQPageTest& t) {
             // A stored +3.0 dB gives the bypass something to keep. The check reads it through
             // StoredGainIndex because a bypassed band reads as 0 dB.
             for (int k : {4, 5})
                 t.Band(k, 2)->SetGainIndex(230);
         },
         [](OutEQPageTest& t) { t.Click(IDC_OUT_BAND_BYPASS + 2); },
         [](CAudio_OutData& o) { return o.GetFilter(2)->IsBypassed() && StoredGainIndex(*o.GetFilter(2)) == 230; }},
        {"type", none, [](OutEQPageTest& t) { t.Pick(IDC_OUT_BAND_TYPE + 2, FilterLowShelf); },
         [](CAudio_OutData& o) { return o.GetFilter(2)->GetType() == FilterLowShelf; }},
        {"shelf slope",
         [](OutEQPageTest& t) {
             // The slope box only shows for a shelf, so both members start as low shelves.
             for (int k : {4, 5})
                 t.Band(k, 2)->SetType(FilterLowShelf);
         },
         [](OutEQPageTest& t) { t.Pick(IDC_OUT_BAND_SLOPE + 2, 1); },
         [](CAudio_OutData& o) { return o.GetFilter(2)->GetSlope() == 1; }},
        {"high-pass frequency", none, [](OutEQPageTest& t) { t.Type(IDC_OUT_HPF_FREQ, "150"); },
         [](CAudio_OutData& o) { return o.GetHighPass()->GetFreq() == 150; }},
        {"high-pass kind", none, [](OutEQPageTest& t) { t.Pick(IDC_OUT_HPF_KIND, XoverButterworth); },
         [](CAudio_OutData& o) { return o.GetHighPass()->GetXoverKind() == XoverButterworth; }},
        {"high-pass slope", none, [](OutEQPageTest& t) { t.Pick(IDC_OUT_HPF_SLOPE, 3); },
         [](CAudio_OutData& o) { return o.GetHighPass()->GetSlope() == 3; }},
        {"low-pass frequency", none, [](OutEQPageTest& t) { t.Type(IDC_OUT_LPF_FREQ, "9000"); },
         [](CAudio_OutData& o) { return o.GetLowPass()->GetFreq() == 9000; }},
        {"low-pass kind", none, [](OutEQPageTest& t) { t.Pick(IDC_OUT_LPF_KIND, XoverBessel); },
         [](CAudio_OutData& o) { return o.GetLowPass()->GetXoverKind() == XoverBessel; }},
        {"low-pass slope", none, [](OutEQPageTest& t) { t.Pick(IDC_OUT_LPF_SLOPE, 2); },
         [](CAudio_OutData& o) { return o.GetLowPass()->GetSlope() == 2; }},
        {"graph drag of the high-pass", none,
         [](OutEQPageTest& t) {
             // The graph moves output 4's model before it reports; the message carries the dragged
             // point's index, here the high-pass.
             t.Out(4)->GetHighPass()->SetFreq(140);
             SendWinMessage(t.page, WM_GRAPH_POINT_MOVED, CAudio_OutData::kHighPassIndex, 0);
         },
         [](CAudio_OutData& o) { return o.GetHighPass()->GetFreq() == 140; }},
        {"graph drag of the low-pass", none,
         [](OutEQPageTest& t) {
             t.Out(4)->GetLowPass()->SetFreq(7000);
             SendWinMessage(t.page, WM_GRAPH_POINT_MOVED, CAudio_OutData::kLowPassIndex, 0);
         },
         [](CAudio_OutData& o) { return o.GetLowPass()->GetFreq() == 7000; }},
        {"graph drag of a gain",
         [](OutEQPageTest& t) {
             for (int k : {4, 5})
                 t.Band(k, 1)->SetGainIndex(230);
         },
         [](OutEQPageTest& t) {
             // 160 is −4.0 dB, and a nonzero drag must leave the band unbypassed on both members.
             t.Band(4, 1)->SetGainIndex(160);
             SendWinMessage(t.page, WM_GRAPH_POINT_MOVED, 1, 0);
         },
         [](CAudio_OutData& o) { return o.GetFilter(1)->GetGainIndex() == 160 && !o.GetFilter(1)->IsBypassed(); }},
        {"All Bypass",
         [](OutEQPageTest& t) {
             for (int k : {4, 5})
                 t.Band(k, 0)->SetGainIndex(230);
         },
         [](OutEQPageTest& t) { t.Click(IDC_OUT_ALL_BYPASS); },
         [](CAudio_OutData& o) {
             // All Bypass sets an override on each member and keeps the stored 230 beneath it.
             return o.GetFilter(0)->GetAllBypassOverride() && StoredGainIndex(*o.GetFilter(0)) == 230;
         }},
        {"graph drag", [](OutEQPageTest&) {},
         [](OutEQPageTest& t) {
             t.Band(4, 3)->SetFreq(777); // as the graph leaves it before it reports
             // Band points report by their band number, here 3.
             SendWinMessage(t.page, WM_GRAPH_POINT_MOVED, 3, 0);
         },
         [](CAudio_OutData& o) { return o.GetFilter(3)->GetFreq() == 777; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets every output and the link table, since the previous case may have
        // changed both.
        CAudio_Data fresh;
        for (int k = 0; k < kOutputCount; ++k)
            Out(k)->CopyFrom(*fresh.GetOutData(k));
        g_eqLink = {0, 1, 2, 3, 4, 4, 6, 7};
        c.prepare(*this);
        Show(4);
        c.act(*this);
        EXPECT_TRUE(c.reached(*Out(4)));
        EXPECT_TRUE(c.reached(*Out(5)));
        // Outputs outside the group must neither match the edit nor hold a raised flag on any
        // filter.
        for (int k = 0; k < kOutputCount; ++k) {
            if (k == 4 || k == 5)
                continue;
            EXPECT_FALSE(c.reached(*Out(k))) << "output " << k;
            for (int f = 0; f < Out(k)->GetFilterCount(); ++f)
                EXPECT_FALSE(Out(k)->GetFilter(f)->IsChanged()) << "output " << k << " filter " << f;
        }
    }
}

// In a linked type change, each member clamps its own frequency. Output 4 at 1500 already lies
// within the low shelf's 20..2000, while output 5 at 5000 drops to 2000.
TEST_F(OutEQPageTest, ALinkedTypeChangeMovesEachMembersShelfByItsOwnFrequency)
{
    g_eqLink = {0, 1, 2, 3, 4, 4, 6, 7};
    Band(4, 2)->SetFreq(1500);
    Band(5, 2)->SetFreq(5000);
    Show(4);
    Pick(IDC_OUT_BAND_TYPE + 2, FilterLowShelf);
    EXPECT_EQ(Band(4, 2)->GetFreq(), 1500);
    EXPECT_EQ(Band(5, 2)->GetFreq(), 2000);
    EXPECT_EQ(Band(5, 2)->GetType(), FilterLowShelf);
}

TEST_F(OutEQPageTest, LinkCopiesCarryAStoredGainNeverTheZeroABypassedBandReads)
{
    g_eqLink = {0, 1, 2, 3, 4, 4, 6, 7};
    // Gains of 230 + b give each band its own stored value, so a copy from the wrong band, or a
    // copied 0 dB read, would show.
    for (int k : {4, 5})
        for (int b = 0; b < CAudio_OutData::kBandCount; ++b)
            Band(k, b)->SetGainIndex(230 + b);
    Show(4);

    // All Bypass on and off again: every member is back at its own gains.
    Click(IDC_OUT_ALL_BYPASS);
    // Output 5 follows output 4's All Bypass.
    ASSERT_TRUE(Out(5)->CheckAllBypassed());
    // The bypassed band 0 shows 0 dB while its stored gain is kept.
    EXPECT_EQ(Text(IDC_OUT_BAND_GAIN + 0), QStringLiteral("0.0"));
    EXPECT_TRUE(Ctrl<CButtonRadio>(IDC_OUT_BAND_BYPASS + 0)->isChecked());
    EXPECT_TRUE(Ctrl<CBitButton>(IDC_OUT_ALL_BYPASS)->IsChecked());
    // The second click brings every band of both members back to 230 + b.
    Click(IDC_OUT_ALL_BYPASS);
    for (int k : {4, 5})
        for (int b = 0; b < CAudio_OutData::kBandCount; ++b)
            EXPECT_EQ(Band(k, b)->GetGainIndex(), 230 + b) << k << "/" << b;
    EXPECT_EQ(Text(IDC_OUT_BAND_GAIN + 0), QStringLiteral("3.0"));
    EXPECT_FALSE(Ctrl<CButtonRadio>(IDC_OUT_BAND_BYPASS + 0)->isChecked());

    // A width drag on a band bypassed by its own box: the copy keeps +3.3 dB, bypassed.
    Click(IDC_OUT_BAND_BYPASS + 3);
    ASSERT_TRUE(Band(4, 3)->IsBypassed());
    Band(4, 3)->SetWidthIndex(150); // as the graph leaves it before it reports
    // The drag on point 3 copies the width to output 5 together with the bypass, and the stored
    // gain stays 230 + 3 = 233, that is +3.3 dB.
    SendWinMessage(page, WM_GRAPH_POINT_MOVED, 3, 0);
    EXPECT_EQ(Band(5, 3)->GetWidthIndex(), 150);
    EXPECT_TRUE(Band(5, 3)->IsBypassed());
    EXPECT_EQ(StoredGainIndex(*Band(5, 3)), 233);
    EXPECT_TRUE(Ctrl<CBitButton>(IDC_OUT_BAND_BUTTON + 3)->IsChecked()) << "the dragged band's row is selected";
    EXPECT_EQ(page->Graph()->GetSelection(), 3);
}

// A fresh band 1 sits at 0 dB and reads bypassed. Ticking its box leaves the box checked and the
// band bypassed, and it selects the band's row.
TEST_F(OutEQPageTest, UntickingABandAtZeroDecibelsLeavesItBypassed)
{
    Show(0);
    ASSERT_TRUE(Band(0, 1)->IsBypassed());
    Click(IDC_OUT_BAND_BYPASS + 1);
    EXPECT_TRUE(Ctrl<CButtonRadio>(IDC_OUT_BAND_BYPASS + 1)->isChecked());
    EXPECT_TRUE(Band(0, 1)->IsBypassed());
    EXPECT_TRUE(Ctrl<CBitButton>(IDC_OUT_BAND_BUTTON + 1)->IsChecked());
}

// The high-pass frequency never goes above the low-pass frequency, and the low-pass never goes
// below the high-pass.
TEST_F(OutEQPageTest, TheCrossoversNeverCross)
{
    Out(0)->GetLowPass()->SetFreq(5000);
    Out(0)->GetHighPass()->SetFreq(100);
    Show(0);
    // Typed 8000 is above the low-pass at 5000, so it stops at 5000 in both the model and the box.
    Type(IDC_OUT_HPF_FREQ, "8000");
    EXPECT_EQ(Out(0)->GetHighPass()->GetFreq(), 5000);
    EXPECT_EQ(Text(IDC_OUT_HPF_FREQ), QStringLiteral("5000"));
    Type(IDC_OUT_HPF_FREQ, "300");
    // With the high-pass now at 300, a low-pass of 50 rises to 300.
    Type(IDC_OUT_LPF_FREQ, "50");
    EXPECT_EQ(Out(0)->GetLowPass()->GetFreq(), 300);
    EXPECT_EQ(Text(IDC_OUT_LPF_FREQ), QStringLiteral("300"));
}

TEST_F(OutEQPageTest, TheReleaseTextComesFromTheAttackAndReleaseIndices)
{
    struct Case
    {
        int attack, release;
        const char* text;
    };
    // ReleaseText is static, so the table is checked without the page.
    for (const Case& c : {Case{10, 1, "4X(16ms)"}, Case{0, 0, "2X(0.6ms)"}, Case{106, 5, "32X(3200ms)"},
                          Case{6, 4, "16X(14.4ms)"}, Case{7, 2, "6X(6ms)"}})
        EXPECT_EQ(CVeltroOutEQDlg::ReleaseText(c.attack, c.release), QString::fromLatin1(c.text));

    // On the page: typing an attack and stepping the release rewrite the text.
    Show(0);
    // The typed attack 4 is index 10 and one release step from fresh is index 1, as the edit cases
    // show; together they give the first case's "4X(16ms)".
    Type(IDC_OUT_ATTACK, "4");
    SpinUp(IDC_OUT_RELEASE_SPIN);
    EXPECT_EQ(Text(IDC_OUT_RELEASE), QStringLiteral("4X(16ms)"));
    // These values are set straight in the model, and Show(1) must build the text from them.
    Out(1)->SetLimitAttack(106);
    Out(1)->SetLimitRelease(5);
    Show(1);
    EXPECT_EQ(Text(IDC_OUT_RELEASE), QStringLiteral("32X(3200ms)"));
}

TEST_F(OutEQPageTest, TheDelayUnitCyclesBackToMillisecondsAndADistanceStaysInTheLine)
{
    // Index 476 shows as 9.996 ms, which is 0.021 ms per index; the same scale makes a typed "2.1"
    // land at index 100 above.
    Out(0)->SetDelay(476);
    Show(0);
    const QString ms = Text(IDC_OUT_DELAY);
    EXPECT_EQ(ms, QStringLiteral("9.996"));
    for (int kind : {NumDelayMetres, NumDelayFeet, NumDelayMs}) {
        Click(IDC_OUT_DELAY_UNIT);
        EXPECT_EQ(Ctrl<CNumEdit>(IDC_OUT_DELAY)->GetKind(), kind);
        // The text matches the millisecond text only once the cycle has come back to milliseconds.
        EXPECT_EQ(Text(IDC_OUT_DELAY) == ms, kind == NumDelayMs) << Text(IDC_OUT_DELAY).toStdString();
        EXPECT_EQ(Out(0)->GetDelay(), 476);
    }
    EXPECT_EQ(page->DelayUnit(), 0);
    EXPECT_TRUE(NothingPending()) << "changing the unit changes no value";

    // A distance beyond the delay line stops at its end, in metres and in feet.
    for (const char* far : {"300", "3000"}) {
        SCOPED_TRACE(far);
        // The first pass switches to metres and types 300; the second switches to feet and types
        // 3000. Both distances lie beyond the delay line.
        Click(IDC_OUT_DELAY_UNIT);
        // A short delay is set first, so the clamp is seen moving the value.
        Out(0)->SetDelay(100);
        Show(0);
        Type(IDC_OUT_DELAY, QString::fromLatin1(far));
        EXPECT_EQ(Out(0)->GetDelay(), kDelayMax);
        EXPECT_EQ(Ctrl<CBitmapSlider>(IDC_OUT_DELAY_SLIDER)->GetPos(), kDelayMax);
        EXPECT_EQ(Ctrl<CNumSpin>(IDC_OUT_DELAY_SPIN)->GetPos(), kDelayMax);
    }
    // Two clicks on from milliseconds leave the unit at feet.
    EXPECT_EQ(page->DelayUnit(), NumDelayFeet);
}

TEST_F(OutEQPageTest, TheDelayUnitButtonWearsTheFaceOfItsUnit)
{
    Show(0);
    auto* button = Ctrl<CBitButton>(IDC_OUT_DELAY_UNIT);
    // Each unit has a pair of faces (normal, then hover and down); the pointer still rests on the button.
    for (UINT unit : {1u, 2u, 0u}) {
        Click(IDC_OUT_DELAY_UNIT);
        // Subtracting the first face and halving gives the unit index, which the clicks step
        // through 1, 2 and back to 0.
        EXPECT_EQ((button->CurrentBitmap() - IDB_DELAY_UNIT) / 2, unit);
    }
}

// The template's places, in its dialog units: each control's top-left corner.
TEST_F(OutEQPageTest, ControlsLieWhereTheTemplatePutsThem)
{
    Show(0);
    struct Place
    {
        int id, x, y;
    };
    std::vector<Place> places = {
        {IDC_OUT_MUSIC_SLIDER, 54, 3},  {IDC_OUT_MIC_SLIDER, 54, 16},  {IDC_OUT_GAIN_SLIDER, 54, 29},
        {IDC_OUT_DELAY_SLIDER, 54, 42}, {IDC_OUT_MUSIC, 170, 3},       {IDC_OUT_MIC, 170, 16},
        {IDC_OUT_GAIN, 170, 29},        {IDC_OUT_DELAY, 170, 42},      {IDC_OUT_MUSIC_ON, 210, 3},
        {IDC_OUT_MIC_ON, 210, 16},      {IDC_OUT_DELAY_UNIT, 210, 43}, {IDC_OUT_HPF_FREQ, 44, 74},
        {IDC_OUT_HPF_SLOPE, 106, 74},   {IDC_OUT_HPF_KIND, 162, 74},   {IDC_OUT_LPF_FREQ, 44, 90},
        {IDC_OUT_LPF_SLOPE, 106, 90},   {IDC_OUT_LPF_KIND, 162, 90},   {IDC_OUT_THRESHOLD, 44, 130},
        {IDC_OUT_ATTACK, 106, 130},     {IDC_OUT_RELEASE, 159, 130},   {IDC_OUT_ALL_BYPASS, 509, 127},
        {IDC_OUT_GRAPH, 0, 155},
    };
    for (int r = 0; r < CVeltroOutEQDlg::kRows; ++r) {
        // Band rows lie 15 units apart from y 25, so row 2 sits at 25 + 30 = 55.
        const int y = 25 + 15 * r;
        // The Q box and the slope box share a place, since a row shows only one of them.
        for (const Place& p : {Place{IDC_OUT_BAND_BUTTON + r, 281, y}, Place{IDC_OUT_BAND_FREQ + r, 308, y},
                               Place{IDC_OUT_BAND_Q + r, 362, y}, Place{IDC_OUT_BAND_SLOPE + r, 362, y},
                               Place{IDC_OUT_BAND_GAIN + r, 411, y}, Place{IDC_OUT_BAND_TYPE + r, 458, y},
                               Place{IDC_OUT_BAND_BYPASS + r, 516, y}})
            places.push_back(p);
    }
    // DluRect converts the template's dialog units to pixels in the DluFont::Other font before
    // comparing.
    for (const Place& p : places)
        EXPECT_EQ(Ctrl(p.id)->pos(), DluRect(p.x, p.y, 0, 0, DluFont::Other).topLeft()) << p.id;
    // The release edit with its arrows spans the template's 59 units; the graph its 557 by 120.
    const QRect release = Ctrl(IDC_OUT_RELEASE)->geometry().united(Ctrl(IDC_OUT_RELEASE_SPIN)->geometry());
    EXPECT_EQ(release.width(), DluX(59, DluFont::Other));
    EXPECT_EQ(Ctrl(IDC_OUT_GRAPH)->size(), DluRect(0, 155, 557, 120, DluFont::Other).size());
}

TEST_F(OutEQPageTest, TheGraphShowsTheOutputOfThePage)
{
    // The graph follows the page's output, for both output 3 and output 6.
    for (int output : {3, 6}) {
        Show(output);
        EXPECT_EQ(page->Graph()->GetMode(), CCFStatic::ModeOutput);
        EXPECT_EQ(page->Graph()->GetOutputIndex(), output);
    }
}

TEST_F(OutEQPageTest, NoControlCoversAnother)
{
    // A high shelf on band 6 shows its slope box, so that box's place is checked for overlaps too.
    Band(0, 6)->SetType(FilterHighShelf);
    for (int output : {0, 4}) {
        SCOPED_TRACE(output);
        Show(output);
        ExpectNothingOverlaps();
    }
}

// Output 2 hides rows 5 and 6, yet All Bypass still bypasses every one of its kBandCount bands,
// and the second click restores the stored 240 on each.
TEST_F(OutEQPageTest, AllBypassOnTheCentreOutputCoversItsHiddenBandsToo)
{
    for (int b = 0; b < CAudio_OutData::kBandCount; ++b)
        Band(2, b)->SetGainIndex(240);
    Show(2);
    Click(IDC_OUT_ALL_BYPASS);
    for (int b = 0; b < CAudio_OutData::kBandCount; ++b)
        EXPECT_TRUE(Band(2, b)->IsBypassed()) << b;
    Click(IDC_OUT_ALL_BYPASS);
    for (int b = 0; b < CAudio_OutData::kBandCount; ++b)
        EXPECT_EQ(Band(2, b)->GetGainIndex(), 240) << b;
}

TEST_F(OutEQPageTest, TheProcessorsModeLocksTheEqualiser)
{
    // The mode byte is a global shared with other tests, so it is saved here and put back at the
    // end.
    const BYTE saved = g_sysSettings[kSysModeByte];
    Show(0);
    const std::vector<int> locked = {
        IDC_OUT_BAND_FREQ + 1, IDC_OUT_BAND_Q_SPIN + 2, IDC_OUT_BAND_GAIN + 3, IDC_OUT_BAND_BYPASS + 4,
        IDC_OUT_HPF_FREQ,      IDC_OUT_LPF_KIND,        IDC_OUT_HPF_SLOPE,     IDC_OUT_GRAPH};
    // Mode 1 disables the listed equaliser controls and the graph; mode 0 enables them again.
    g_sysSettings[kSysModeByte] = 1;
    page->EnableByMode();
    for (int id : locked)
        EXPECT_FALSE(Ctrl(id)->isEnabled()) << id;
    EXPECT_TRUE(Ctrl(IDC_OUT_GAIN)->isEnabled()) << "levels are not the equaliser";
    g_sysSettings[kSysModeByte] = 0;
    page->EnableByMode();
    for (int id : locked)
        EXPECT_TRUE(Ctrl(id)->isEnabled()) << id;
    g_sysSettings[kSysModeByte] = saved;
}

} // namespace
