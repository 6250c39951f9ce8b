// The input EQ page driven as a user drives it: a refresh raises no flag, the seven-row window over bands
// 0-12 with each input's own offset, input B kept identical to input A on the Music page, the MIC crossovers
// that refuse to cross, All Bypass and its faces in both languages.
#include "LivePageFixture.h"

#include "controls/BitButton.h"
#include "controls/ButtonRadio.h"
#include "model/Audio_InData.h"
#include "pages/CFStatic.h"
#include "pages/VeltroInEQDlg.h"
#include "res/resource.h"

#include <QScrollBar>

#include <functional>
#include <tuple>

namespace {

// Input EQ page fixture with helpers for graph reports, scroll arrows, real graph drags and
// whole-filter state comparison.
class InEQPageTest : public LivePageTest<CVeltroInEQDlg>
{
public:
    // Channel values for the two pages: Music edits input A and mirrors it to B, and Mic edits
    // input C.
    static constexpr int kMusic = 0;
    static constexpr int kMic = 2;

    CAudio_InData* In(int i) { return data.GetInData(i); }
    CFilter* Band(int input, int band) { return In(input)->GetFilter(band); }
    // The graph left band `band` changed and reports it.
    void GraphReports(int band) { SendWinMessage(page, WM_GRAPH_POINT_MOVED, static_cast<WPARAM>(band), 1); }
    // One press and release on the scroll bar's down (or up) arrow.
    void ScrollArrow(bool down)
    {
        QScrollBar* bar = page->ScrollBar();
        // A point three pixels above the bar's bottom hits the down arrow, and y = 2 hits the up
        // arrow.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, down ? bar->height() - 3 : 2));
    }
    // A drag on the graph with the mouse, from the centre of band `band`'s marker (or of its right width box)
    // by `by`, then the graph's report tick.
    void DragOnGraph(int band, QPoint by, bool width = false)
    {
        CCFStatic* graph = page->Graph();
        const CFilter& f = *Band(kInputA, band);
        const auto at = [](const Rect& r) { return QPoint(r.CenterPoint().x, r.CenterPoint().y); };
        // A move without a button goes through the cursor, which must come from elsewhere to report one; the
        // width boxes answer once the band's marker is hovered.
        QTest::mouseMove(graph, QPoint(1, 1));
        // The pointer starts at (1, 1) and then moves onto the marker, so the graph searches and
        // hovers the band.
        QTest::mouseMove(graph, at(f.GetMainBox()));
        const QPoint from = width ? at(f.GetRightWidthBox()) : at(f.GetMainBox());
        QTest::mouseMove(graph, from);
        QTest::mousePress(graph, Qt::LeftButton, {}, from);
        QTest::mouseMove(graph, from + by);
        QTest::mouseRelease(graph, Qt::LeftButton, {}, from + by);
        // The report tick, then delivery of the posted report to the page, as the owner receives
        // it.
        graph->OnTimer(CCFStatic::kReportTimerId);
        QCoreApplication::sendPostedEvents(page);
    }
    // What a filter holds for the processor and for program files, and whether it waits to be sent.
    static auto State(const CFilter& f)
    {
        // The stored gain is compared rather than the shown one, so a bypassed band's kept gain
        // must match too; the changed flag is included, so a filter waiting to be sent must wait
        // on both inputs.
        return std::tuple(f.GetType(), f.GetSlope(), f.GetXoverKind(), f.GetFreq(), f.GetWidthIndex(),
                          StoredGainIndex(f), f.GetOwnBypass(), f.GetAllBypassOverride(), f.IsChanged());
    }
    // Formats a gain index as the row shows it: 230 becomes "3.0" and 170 becomes "-3.0".
    static QString GainText(int index) { return QString::asprintf("%.1f", index * 0.1 - 20.0); }
    // The band row `row` shows, read from its frequency edit.
    int ShownFreq(int row) { return Text(IDC_IN_BAND_FREQ + row).toInt(); }
    void GiveBandsDistinctFrequencies(int input)
    {
        // Band b gets 100 + 10b Hz, so a row's frequency names its band: 150 Hz is band 5.
        for (int b = 0; b < CAudio_InData::kBandCount; ++b)
            Band(input, b)->SetFreq(100 + 10 * b);
    }
};

TEST_F(InEQPageTest, ARefreshRaisesNoChangeFlag)
{
    for (int input : {kInputA, kInputB, kInputC}) {
        Band(input, 1)->SetGainIndex(230);
        // Band 8 becomes a 900 Hz low shelf, and scroll position 4 puts it on row 4.
        Band(input, 8)->SetType(FilterLowShelf);
        Band(input, 8)->SetFreq(900);
        In(input)->SetBandScrollPos(4);
    }
    Drain();
    for (int language : {0, 1}) {
        g_nLanguage = language;
        page->SetLanguage();
        // Music, then Mic, then Music again: switching back must also mark nothing.
        for (int channel : {kMusic, kMic, kMusic}) {
            selection.nChannel = channel;
            page->RefreshPage();
            EXPECT_TRUE(NothingPending()) << "channel " << channel << ", language " << language;
        }
    }
    EXPECT_EQ(page->Offset(), 4);
    EXPECT_EQ(Text(IDC_IN_BAND_FREQ + 4), QStringLiteral("900")) << "row 4 shows band 8";
    // A shelf row shows its slope control in place of Q.
    EXPECT_TRUE(Ctrl(IDC_IN_BAND_SLOPE + 4)->isVisible());
    EXPECT_FALSE(Ctrl(IDC_IN_BAND_Q + 4)->isVisible());
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(InEQPageTest, TheScrollBarStepsTheWindowOverBandsZeroToTwelve)
{
    GiveBandsDistinctFrequencies(kInputC);
    Show(kMic);
    ASSERT_EQ(page->Offset(), 0);
    for (int step = 1; step <= 7; ++step) {
        ScrollArrow(true);
        // Thirteen bands in seven rows allow offsets 0 to 6, so the seventh step stays at 6, where
        // row 6 shows band 12 at 220 Hz.
        const int offset = std::min(step, 6);
        EXPECT_EQ(page->Offset(), offset) << "step " << step;
        EXPECT_EQ(In(kInputC)->GetBandScrollPos(), offset);
        EXPECT_EQ(ShownFreq(0), 100 + 10 * offset);
        EXPECT_EQ(ShownFreq(6), 100 + 10 * (offset + 6));
    }
    EXPECT_EQ(Ctrl<CBitButton>(IDC_IN_BAND_BUTTON + 0)->CurrentBitmap(), IDB_BAND + 6) << "row 0 is band 7";
    ScrollArrow(false);
    EXPECT_EQ(page->Offset(), 5);
    EXPECT_EQ(ShownFreq(0), 150);
    // A click in the trough above the handle moves nothing.
    QScrollBar* bar = page->ScrollBar();
    // This point lies in the trough above the handle, which sits low at offset 5; the click moves
    // neither the window nor the bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->width() + 3));
    EXPECT_EQ(page->Offset(), 5);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_TRUE(NothingPending()) << "scrolling changes no value";
}

TEST_F(InEQPageTest, AGraphDragBringsItsBandIntoTheWindow)
{
    struct Case
    {
        int offset, band, newOffset, row;
    };
    // A band below the window scrolls it so the band becomes the last row (band 12 from offset 0
    // gives offset 6, row 6). A band above it becomes the first row (band 3 from offset 5 gives
    // offset 3). A band already inside stays put (band 5 at offset 2 is row 3).
    for (const Case& c : {Case{0, 12, 6, 6}, Case{5, 3, 3, 0}, Case{2, 5, 2, 3}, Case{0, 7, 1, 6}}) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " at offset " << c.offset);
        In(kInputC)->SetBandScrollPos(c.offset);
        Show(kMic);
        Band(kInputC, c.band)->SetFreq(4321); // as the graph leaves it before it reports
        GraphReports(c.band);
        EXPECT_EQ(page->Offset(), c.newOffset);
        EXPECT_EQ(page->ScrollBar()->value(), c.newOffset);
        EXPECT_EQ(In(kInputC)->GetBandScrollPos(), c.newOffset);
        EXPECT_EQ(ShownFreq(c.row), 4321);
        // Only the reported band's row button is checked.
        for (int r = 0; r < CVeltroInEQDlg::kRows; ++r)
            EXPECT_EQ(Ctrl<CBitButton>(IDC_IN_BAND_BUTTON + r)->IsChecked(), r == c.row) << "row " << r;
    }
}

TEST_F(InEQPageTest, EachInputComesBackAtItsOwnOffset)
{
    Show(kMusic);
    for (int i = 0; i < 3; ++i)
        ScrollArrow(true);
    ASSERT_EQ(page->Offset(), 3);
    // Input C keeps its own offset, which starts at 0, separate from input A's offset of 3.
    Show(kMic);
    EXPECT_EQ(page->Offset(), 0);
    EXPECT_EQ(page->ScrollBar()->value(), 0);
    ScrollArrow(true);
    Show(kMusic);
    EXPECT_EQ(page->Offset(), 3);
    EXPECT_EQ(page->ScrollBar()->value(), 3);
    Show(kMic);
    EXPECT_EQ(page->Offset(), 1);
    EXPECT_EQ(In(kInputB)->GetBandScrollPos(), 0) << "input B never scrolls";
}

// Every edit of the Music page leaves input B as input A, filter by filter, and B's changed filters wait to
// be sent as A's do; input C is untouched. Each case starts from a fresh program with band 6 (row 2 at
// offset 4) at +3.0 dB on every input.
TEST_F(InEQPageTest, TheMusicPageKeepsInputBIdenticalToInputA)
{
    // At offset 4, band 6 is on row 2.
    constexpr int kBand = 6;
    constexpr int kRow = 2;
    struct Case
    {
        const char* name;
        std::function<void(InEQPageTest&)> act;
        std::function<bool(CFilter&)> onA;
    };
    // Each case pairs a user action on row 2 with what input A's band 6 must then hold. A width of
    // 1.414 is index 99, and +6 dB is index 260. Ticking bypass keeps the stored 230. Picking
    // Hi_EQ also moves the band to 2000 Hz.
    const std::vector<Case> cases = {
        {"frequency", [](InEQPageTest& t) { t.Type(IDC_IN_BAND_FREQ + kRow, "1234"); },
         [](CFilter& f) { return f.GetFreq() == 1234; }},
        {"width", [](InEQPageTest& t) { t.Type(IDC_IN_BAND_Q + kRow, "1.414"); },
         [](CFilter& f) { return f.GetWidthIndex() == 99; }},
        {"gain +6.0 dB", [](InEQPageTest& t) { t.Type(IDC_IN_BAND_GAIN + kRow, "6"); },
         [](CFilter& f) { return f.GetGainIndex() == 260 && !f.IsBypassed(); }},
        {"gain 0 dB", [](InEQPageTest& t) { t.Type(IDC_IN_BAND_GAIN + kRow, "0"); },
         [](CFilter& f) { return f.IsBypassed(); }},
        {"bypass ticked", [](InEQPageTest& t) { t.Click(IDC_IN_BAND_BYPASS + kRow); },
         [](CFilter& f) { return f.IsBypassed() && StoredGainIndex(f) == 230; }},
        {"type Hi_EQ", [](InEQPageTest& t) { t.Pick(IDC_IN_BAND_TYPE + kRow, FilterHighShelf); },
         [](CFilter& f) { return f.GetType() == FilterHighShelf && f.GetFreq() == 2000; }},
        {"type Lo_EQ then PEQ",
         [](InEQPageTest& t) {
             t.Pick(IDC_IN_BAND_TYPE + kRow, FilterLowShelf);
             t.Pick(IDC_IN_BAND_TYPE + kRow, FilterPeq);
         },
         [](CFilter& f) { return f.GetType() == FilterPeq; }},
        {"shelf slope",
         [](InEQPageTest& t) {
             t.Pick(IDC_IN_BAND_TYPE + kRow, FilterLowShelf);
             t.Drain();
             t.Pick(IDC_IN_BAND_SLOPE + kRow, 1);
         },
         [](CFilter& f) { return f.GetType() == FilterLowShelf && f.GetSlope() == 1; }},
        {"All Bypass on", [](InEQPageTest& t) { t.Click(IDC_IN_ALL_BYPASS); },
         [](CFilter& f) { return f.GetAllBypassOverride() && f.IsBypassed() && StoredGainIndex(f) == 230; }},
        {"All Bypass off",
         [](InEQPageTest& t) {
             t.Click(IDC_IN_ALL_BYPASS);
             t.Drain();
             t.Click(IDC_IN_ALL_BYPASS);
         },
         [](CFilter& f) { return !f.GetAllBypassOverride() && f.GetGainIndex() == 230; }},
        {"graph report",
         [](InEQPageTest& t) {
             t.Band(kInputA, kBand)->SetFreq(4321);
             t.Band(kInputA, kBand)->SetWidthIndex(150);
             t.Band(kInputA, kBand)->SetGainIndex(170);
             t.GraphReports(kBand);
         },
         [](CFilter& f) { return f.GetFreq() == 4321 && f.GetWidthIndex() == 150 && f.GetGainIndex() == 170; }},
        {"graph drag out of All Bypass",
         [](InEQPageTest& t) {
             t.Click(IDC_IN_ALL_BYPASS);
             t.Drain();
             // A marker drag out of All Bypass clears the override and the bypass and moves the
             // band up in frequency.
             t.DragOnGraph(kBand, QPoint(25, -30));
         },
         [](CFilter& f) { return !f.IsBypassed() && !f.GetAllBypassOverride() && f.GetFreq() > 386; }},
        {"graph width drag under All Bypass",
         [](InEQPageTest& t) {
             t.Click(IDC_IN_ALL_BYPASS);
             t.Drain();
             // A width drag leaves the band bypassed under the override and only widens it.
             t.DragOnGraph(kBand, QPoint(20, 0), true);
         },
         [](CFilter& f) { return f.IsBypassed() && f.GetAllBypassOverride() && f.GetWidthIndex() > 29; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh program, so one case's edits do not leak into the next.
        const CAudio_Data fresh;
        for (int input : {kInputA, kInputB, kInputC}) {
            In(input)->GetEQ()->CopyFrom(*fresh.GetInData(input)->GetEQ());
            In(input)->SetAllBypass(false);
            // Index 230 puts band 6 at +3.0 dB on every input.
            Band(input, kBand)->SetGainIndex(230);
            In(input)->SetBandScrollPos(4);
        }
        Show(kMusic);
        c.act(*this);
        EXPECT_TRUE(c.onA(*Band(kInputA, kBand)));
        // Input B's band must itself be marked for sending, not only copied.
        EXPECT_TRUE(Band(kInputB, kBand)->IsChanged());
        for (int f = 0; f < CAudio_InData::kFilterCount; ++f) {
            // Every filter, crossovers included, must match between B and A, while input C stays
            // unchanged.
            EXPECT_EQ(State(*Band(kInputB, f)), State(*Band(kInputA, f))) << "filter " << f;
            EXPECT_FALSE(Band(kInputC, f)->IsChanged()) << "input C, filter " << f;
        }
        // What the row shows is what input B does.
        EXPECT_EQ(Text(IDC_IN_BAND_GAIN + kRow), GainText(Band(kInputB, kBand)->GetGainIndex()));
    }
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

TEST_F(InEQPageTest, MirroringABypassedBandKeepsInputBsGain)
{
    // Index 240 is +4.0 dB on both inputs.
    Band(kInputA, 2)->SetGainIndex(240);
    Band(kInputB, 2)->SetGainIndex(240);
    Show(kMusic);
    // Row 2 at offset 0 is band 2; ticking it bypasses it on both A and B.
    Click(IDC_IN_BAND_BYPASS + 2);
    ASSERT_TRUE(Band(kInputB, 2)->IsBypassed());
    // A width drag on the bypassed band: B follows the width and stays bypassed at its +4.0 dB.
    Band(kInputA, 2)->SetWidthIndex(120);
    GraphReports(2);
    EXPECT_EQ(Band(kInputB, 2)->GetWidthIndex(), 120);
    EXPECT_TRUE(Band(kInputB, 2)->IsBypassed());
    EXPECT_EQ(StoredGainIndex(*Band(kInputB, 2)), 240);
    // Unticked again, both come back at +4.0 dB.
    Click(IDC_IN_BAND_BYPASS + 2);
    EXPECT_EQ(Band(kInputA, 2)->GetGainIndex(), 240);
    EXPECT_EQ(Band(kInputB, 2)->GetGainIndex(), 240);
    EXPECT_EQ(Text(IDC_IN_BAND_GAIN + 2), QStringLiteral("4.0"));
}

TEST_F(InEQPageTest, TheMicPageEditsInputCAlone)
{
    Show(kMic);
    Type(IDC_IN_BAND_GAIN + 1, "-3");
    Type(IDC_IN_HPF_FREQ, "120");
    // -3 dB is stored as index 170 on input C alone.
    EXPECT_EQ(Band(kInputC, 1)->GetGainIndex(), 170);
    EXPECT_EQ(In(kInputC)->GetHighPass()->GetFreq(), 120);
    for (int input : {kInputA, kInputB})
        for (int f = 0; f < CAudio_InData::kFilterCount; ++f)
            EXPECT_FALSE(Band(input, f)->IsChanged()) << input << "/" << f;
}

TEST_F(InEQPageTest, TheCrossoversShowOnMicOnlyAndRefuseToCross)
{
    Show(kMusic);
    // The crossover edits and spins are hidden on the Music page.
    for (int id : {IDC_IN_HPF_FREQ, IDC_IN_HPF_FREQ_SPIN, IDC_IN_LPF_FREQ, IDC_IN_LPF_FREQ_SPIN})
        EXPECT_FALSE(Ctrl(id)->isVisible()) << id;

    In(kInputC)->GetLowPass()->SetFreq(5000);
    In(kInputC)->GetHighPass()->SetFreq(100);
    Show(kMic);
    for (int id : {IDC_IN_HPF_FREQ, IDC_IN_HPF_FREQ_SPIN, IDC_IN_LPF_FREQ, IDC_IN_LPF_FREQ_SPIN})
        EXPECT_TRUE(Ctrl(id)->isVisible()) << id;

    struct Case
    {
        int edit;
        const char* typed;
        int hp, lp;
        const char* hpText;
        const char* lpText;
    };
    // On this page a crossing value is refused and the old one stays: a high-pass of 8000 against
    // a low-pass of 5000 stays at 100. A value equal to the other corner is accepted: a high-pass
    // of 5000 meets the 5000 Hz low-pass. After that, a low-pass of 4000 below it is refused.
    for (const Case& c : {Case{IDC_IN_HPF_FREQ, "8000", 100, 5000, "100", "5000"},
                          Case{IDC_IN_LPF_FREQ, "50", 100, 5000, "100", "5000"},
                          Case{IDC_IN_HPF_FREQ, "5000", 5000, 5000, "5000", "5000"},
                          Case{IDC_IN_LPF_FREQ, "4000", 5000, 5000, "5000", "5000"},
                          Case{IDC_IN_HPF_FREQ, "300", 300, 5000, "300", "5000"},
                          Case{IDC_IN_LPF_FREQ, "300", 300, 300, "300", "300"}}) {
        SCOPED_TRACE(testing::Message() << c.edit << " " << c.typed);
        Type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(In(kInputC)->GetHighPass()->GetFreq(), c.hp);
        EXPECT_EQ(In(kInputC)->GetLowPass()->GetFreq(), c.lp);
        EXPECT_EQ(Text(IDC_IN_HPF_FREQ), QString::fromLatin1(c.hpText));
        EXPECT_EQ(Text(IDC_IN_LPF_FREQ), QString::fromLatin1(c.lpText));
    }
    // A drag of the high-pass on the graph shows in its edit.
    In(kInputC)->GetHighPass()->SetFreq(150);
    GraphReports(CAudio_InData::kHighPassIndex);
    EXPECT_EQ(Text(IDC_IN_HPF_FREQ), QStringLiteral("150"));
}

TEST_F(InEQPageTest, AllBypassTogglesTheInputAndWearsTheFacesOfTheLanguage)
{
    auto* button = Ctrl<CBitButton>(IDC_IN_ALL_BYPASS);
    for (int language : {0, 1}) {
        g_nLanguage = language;
        page->SetLanguage();
        Show(kMic);
        const bool chinese = language != 0;
        // A new input starts all bypassed, and the button shows the pressed face of the current
        // language.
        EXPECT_TRUE(button->IsChecked()) << "a new input is all bypassed";
        EXPECT_EQ(button->CurrentBitmap(), chinese ? IDB_ALL_BYPASS_CN_ON : IDB_ALL_BYPASS_EN_ON);
        // Every band at 0 dB: releasing the override leaves them bypassed, so nothing changes on the page.
        Click(IDC_IN_ALL_BYPASS);
        EXPECT_TRUE(button->IsChecked());
        // Band 0 at +3.0 dB, shown after re-showing the page, clears All Bypass.
        Band(kInputC, 0)->SetGainIndex(230);
        Show(kMic);
        EXPECT_FALSE(button->IsChecked());
        EXPECT_EQ(button->CurrentBitmap(), chinese ? IDB_ALL_BYPASS_CN : IDB_ALL_BYPASS_EN);
        Click(IDC_IN_ALL_BYPASS);
        EXPECT_TRUE(In(kInputC)->CheckAllBypassed());
        EXPECT_TRUE(button->IsChecked());
        EXPECT_EQ(Text(IDC_IN_BAND_GAIN + 0), QStringLiteral("0.0"));
        EXPECT_TRUE(Ctrl<CButtonRadio>(IDC_IN_BAND_BYPASS + 0)->isChecked());
        Click(IDC_IN_ALL_BYPASS);
        EXPECT_FALSE(button->IsChecked());
        EXPECT_EQ(Text(IDC_IN_BAND_GAIN + 0), QStringLiteral("3.0"));
        EXPECT_FALSE(Ctrl<CButtonRadio>(IDC_IN_BAND_BYPASS + 0)->isChecked());
        // Band 0 goes back to 0 dB, so the next language starts from a new input's state.
        Band(kInputC, 0)->SetGainIndex(kEqGainZero);
    }
}

TEST_F(InEQPageTest, AReportBeforeTheFirstRefreshChangesNothing)
{
    // The channel is set but the page is never refreshed, so the reports below must neither scroll
    // the window nor mirror band 12 to input B.
    selection.nChannel = kMusic;
    Drain();
    GraphReports(12);
    GraphReports(CAudio_InData::kHighPassIndex);
    EXPECT_EQ(page->Offset(), 0);
    EXPECT_EQ(In(kInputA)->GetBandScrollPos(), 0);
    EXPECT_EQ(Band(kInputB, 12)->GetFreq(), Band(kInputA, 12)->GetFreq());
    EXPECT_FALSE(Band(kInputB, 12)->IsChanged());
}

TEST_F(InEQPageTest, TheGraphShowsTheInputOfThePage)
{
    Show(kMusic);
    EXPECT_EQ(page->Graph()->GetMode(), CCFStatic::ModeInput);
    // The Music page shows input A on the graph and the Mic page shows input C.
    EXPECT_EQ(page->Graph()->GetInputIndex(), kInputA);
    Show(kMic);
    EXPECT_EQ(page->Graph()->GetInputIndex(), kInputC);
}

TEST_F(InEQPageTest, NoControlCoversAnother)
{
    // A high shelf on input C gives one Mic row a slope control, so that layout is checked too.
    Band(kInputC, 2)->SetType(FilterHighShelf);
    for (int channel : {kMusic, kMic}) {
        SCOPED_TRACE(channel);
        Show(channel);
        ExpectNothingOverlaps();
    }
}

} // namespace
