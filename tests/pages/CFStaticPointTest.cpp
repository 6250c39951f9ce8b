// Response graph pointing: the handle search (shared table, lowest index, sticky hover), the move cursor,
// drags of markers, width boxes and crossovers, and the throttled report to the owner page.
#include "GraphFixture.h"

#include "model/DataDefine.h"

#include <algorithm>

using GraphPoint = GraphFixture;

TEST_F(GraphPoint, SearchFindsExactlyTheMarkedFiltersOfEachPage)
{
    struct Case
    {
        int mode, channel;
    };
    for (const Case c : {Case{CCFStatic::ModeInput, 0}, Case{CCFStatic::ModeInput, 2}, Case{CCFStatic::ModeOutput, 0},
                         Case{CCFStatic::ModeOutput, 4}, Case{CCFStatic::ModeEffect, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " channel " << c.channel);
        CEQ& eq = Eq(c.mode, c.channel);
        Spread(eq);
        ShowPage(c.mode, c.channel);
        const std::vector<int> marked = CCFStatic::MarkedFilters(c.mode, c.channel);
        for (int i = 0; i < eq.GetSize(); ++i) {
            // From empty plot onto the box: only a search can pick the filter.
            ShowPage(c.mode, c.channel);
            // The point (500, 20) lies near the top of the plot, clear of every box Spread lays
            // out, so the next move comes from outside all boxes and the sticky hover holds no
            // earlier filter.
            Move({500, 20});
            Move(Centre(*eq.GetAt(i)));
            const bool picked = graph->GetHoveredFilter() == eq.GetAt(i);
            // The filter is hovered exactly when its index is in the page's marked list; an
            // unmarked filter must stay unpicked even with the pointer on its box centre.
            EXPECT_EQ(picked, std::find(marked.begin(), marked.end(), i) != marked.end()) << "filter " << i;
        }
    }
}

TEST_F(GraphPoint, MoveCursorOverAHandleAndTheBandStaysHighlightedAfterLeaving)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeInput, 0);
    Move(Centre(*eq.GetAt(3)));
    EXPECT_EQ(graph->GetHoveredFilter(), eq.GetAt(3));
    EXPECT_TRUE(graph->IsOverHandle());
    EXPECT_EQ(graph->cursor().shape(), Qt::SizeAllCursor);

    // Leaving the box gives back the arrow, but the band keeps its hover, unlike a crossover
    // marker (see LeavingACrossoverMarkerWithoutPressingForgetsIt).
    Move({500, 20});
    EXPECT_FALSE(graph->IsOverHandle());
    EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(graph->GetHoveredFilter(), eq.GetAt(3));

    // A press on empty plot changes nothing.
    const int freq = eq.GetAt(3)->GetFreq(), gain = eq.GetAt(3)->GetGainIndex();
    Press({500, 20});
    Move({520, 40});
    Release({520, 40});
    EXPECT_EQ(eq.GetAt(3)->GetFreq(), freq);
    EXPECT_EQ(eq.GetAt(3)->GetGainIndex(), gain);
    EXPECT_EQ(graph->GetHoveredFilter(), eq.GetAt(3));
    // The tick flushes the throttled report; an empty list shows the press on empty plot queued
    // nothing.
    Tick();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(GraphPoint, LowestIndexWinsOnOverlapButTheHoveredFilterKeepsItsBox)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeInput, 0);
    // Band 4 hovered first, then band 2 moved onto it: staying inside keeps band 4.
    Move(Centre(*eq.GetAt(4)));
    ASSERT_EQ(graph->GetHoveredFilter(), eq.GetAt(4));
    // Band 2 takes band 4's frequency and gain, so its box lands on band 4's box.
    eq.GetAt(2)->SetFreq(eq.GetAt(4)->GetFreq());
    eq.GetAt(2)->SetGainIndex(eq.GetAt(4)->GetGainIndex());
    // Redraw recomputes the boxes from the new values before the pointer moves again.
    graph->Redraw(-1);
    // A one-pixel move stays inside the shared box, so the sticky hover keeps band 4 although band
    // 2 has the lower index.
    Move(Centre(*eq.GetAt(4)) + QPoint(1, 1));
    EXPECT_EQ(graph->GetHoveredFilter(), eq.GetAt(4));

    // Approached from outside both, the lower index is picked.
    Move(Centre(*eq.GetAt(8)));
    Move({500, 20});
    Move(Centre(*eq.GetAt(4)));
    EXPECT_EQ(graph->GetHoveredFilter(), eq.GetAt(2));
}

TEST_F(GraphPoint, MarkerDragFollowsThePointerOutsideItsBox)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeInput, 0);
    CFilter& band = *eq.GetAt(3);
    const QPoint start = Centre(band);
    Move(start);
    Press(start);
    const QPoint far = start + QPoint(120, -30);
    Move(far);
    // Pointer x maps to frequency over the 930-pixel plot that starts at x = 35; the 40-pixel step
    // below uses the same mapping.
    EXPECT_EQ(band.GetFreq(), XToFreq(far.x() - 35, 930));
    // Gain index is dB clamped to -20..+10, shifted by 20, times ten and rounded: a pointer at
    // +2.5 dB gives (2.5 + 20) * 10 + 0.5 = 225.5, which gives 225.
    EXPECT_EQ(band.GetGainIndex(),
              static_cast<int>((std::clamp(YToDb(far.y() - 10, 290), -20.0, 10.0) + 20.0) * 10.0 + 0.5));
    EXPECT_FALSE(graph->IsOverHandle()) << "the arrow shows until the box catches up";
    EXPECT_EQ(graph->cursor().shape(), Qt::ArrowCursor);
    Move(far + QPoint(40, 0));
    EXPECT_EQ(band.GetFreq(), XToFreq(far.x() + 40 - 35, 930));
    Release(far + QPoint(40, 0));
    // The release ends the marker drag, so the later move only hovers.
    EXPECT_FALSE(band.IsMainDragged());
    Move(far + QPoint(80, 0));
    EXPECT_EQ(band.GetFreq(), XToFreq(far.x() + 40 - 35, 930)) << "released: no more dragging";
    Tick();
    // Several moves before one tick collapse into a single report carrying the band index 3.
    EXPECT_EQ(Reports(), std::vector<WPARAM>{3});
    // lParam 1 here on the input page; the output page reports 0.
    EXPECT_EQ(owner.got.back().lParam, 1);
}

TEST_F(GraphPoint, CrossoverDragStopsAtTheOtherCorner)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 2);
    Spread(eq);
    eq.GetHighPass()->SetFreq(100);
    eq.GetLowPass()->SetFreq(1000);
    ShowPage(CCFStatic::ModeInput, 2);
    // Widget x for 5 kHz and 50 Hz: the plot position plus the 35-pixel plot offset.
    const int x5k = FreqToX(5000, 930) + 35, x50 = FreqToX(50, 930) + 35;

    QPoint hp = Centre(*eq.GetHighPass());
    Drag(hp, {x5k, hp.y()});
    // Dragged towards 5 kHz, the high-pass stops at the low-pass corner of 1000 Hz.
    EXPECT_EQ(eq.GetHighPass()->GetFreq(), 1000);

    QPoint lp = Centre(*eq.GetLowPass());
    // Leaving for empty plot releases the high-pass hover before the low-pass, now at the same
    // frequency, is approached.
    Move({500, 20});
    Drag(lp, {x50, lp.y()});
    EXPECT_EQ(eq.GetLowPass()->GetFreq(), 1000);
    // Stopping at the other corner does not bypass the low-pass.
    EXPECT_FALSE(eq.GetLowPass()->IsBypassed());
    Tick();
    // The two crossovers report as 16 and 17 on this input page, one report each, in drag order.
    EXPECT_EQ(Reports(), (std::vector<WPARAM>{16, 17}));
}

TEST_F(GraphPoint, LeavingACrossoverMarkerWithoutPressingForgetsIt)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 2);
    Spread(eq);
    eq.GetLowPass()->SetFreq(8000);
    ShowPage(CCFStatic::ModeInput, 2);
    Move(Centre(*eq.GetLowPass()));
    EXPECT_EQ(graph->GetHoveredFilter(), eq.GetLowPass());
    // Thirty pixels below the marker is outside its box; with no press, the crossover drops its
    // hover and the graph holds no filter.
    Move(Centre(*eq.GetLowPass()) + QPoint(0, 30));
    EXPECT_EQ(graph->GetHoveredFilter(), nullptr);
    EXPECT_FALSE(graph->IsOverHandle());
}

TEST_F(GraphPoint, WidthDragReportsOnEveryTickWhileTheMouseMoves)
{
    CEQ& eq = Eq(CCFStatic::ModeOutput, 0);
    Spread(eq);
    eq.GetAt(2)->SetFreq(1000);
    eq.GetAt(2)->SetWidthIndex(100);
    ShowPage(CCFStatic::ModeOutput, 0);
    CFilter& band = *eq.GetAt(2);
    // The width boxes answer only once the band's own marker is hovered, so the marker comes
    // first.
    Move(Centre(band));
    const QPoint box = Centre(band.GetRightWidthBox());
    Move(box);
    EXPECT_TRUE(band.IsRightHovered());
    EXPECT_TRUE(graph->IsOverHandle());
    Press(box);
    const int before = band.GetWidthIndex();
    Move(box + QPoint(30, 0));
    EXPECT_GT(band.GetWidthIndex(), before);
    Tick();
    EXPECT_EQ(Reports(), std::vector<WPARAM>{2});
    EXPECT_EQ(owner.got.back().lParam, 0) << "output graph";
    // A second move to the same point steps the width drag again without changing the value.
    Move(box + QPoint(30, 0));
    Tick();
    EXPECT_EQ(Reports(), (std::vector<WPARAM>{2, 2})) << "a width step reports even without a change";
    Tick();
    EXPECT_EQ(Reports().size(), 2u) << "no move, no report";
    Release(box + QPoint(30, 0));
    EXPECT_FALSE(band.IsRightDragged());
}

TEST_F(GraphPoint, MarkerStepThatChangesNothingReportsNothing)
{
    CEQ& eq = Eq(CCFStatic::ModeEffect, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeEffect, 0);
    const QPoint c = Centre(*eq.GetAt(1));
    Move(c);
    Press(c);
    // Six pixels to the right changes the frequency, so the step reports band 1.
    Move(c + QPoint(6, 0));
    Tick();
    ASSERT_EQ(Reports(), std::vector<WPARAM>{1});
    // Repeating the move changes nothing; unlike a width step, a marker step without a change
    // queues no report.
    Move(c + QPoint(6, 0));
    Release(c + QPoint(6, 0));
    Tick();
    EXPECT_EQ(Reports().size(), 1u);
    // With nothing changed since the last tick, no report is left waiting.
    EXPECT_FALSE(graph->IsReportPending());
}

TEST_F(GraphPoint, ReportOfADraggedBandSurvivesTouchingAnotherBandBeforeTheTick)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeInput, 0);
    const QPoint three = Centre(*eq.GetAt(3));
    Drag(three, three + QPoint(0, 25));
    // Hovering band 5 after the drag must not replace the report still waiting for band 3.
    Move(Centre(*eq.GetAt(5)));
    ASSERT_EQ(graph->GetHoveredFilter(), eq.GetAt(5));
    // Events posted by the hover are delivered before the tick, so a report sent on hover would
    // show up here.
    QCoreApplication::sendPostedEvents(&owner);
    Tick();
    EXPECT_EQ(Reports(), std::vector<WPARAM>{3}) << "band 5 was only touched";

    const QPoint five = Centre(*eq.GetAt(5));
    Drag(five, five + QPoint(20, 0));
    Tick();
    // Band 5's own drag then adds its report after band 3's.
    EXPECT_EQ(Reports(), (std::vector<WPARAM>{3, 5}));
}

TEST_F(GraphPoint, WithoutAnOwnerTheReportWaits)
{
    CEQ& eq = Eq(CCFStatic::ModeInput, 0);
    Spread(eq);
    ShowPage(CCFStatic::ModeInput, 0);
    // With no owner the graph has nowhere to post its report.
    graph->SetOwner(nullptr);
    const QPoint c = Centre(*eq.GetAt(6));
    Drag(c, c + QPoint(15, 0));
    Tick();
    // The tick without an owner keeps the report pending instead of dropping it.
    EXPECT_TRUE(graph->IsReportPending());
    EXPECT_TRUE(Reports().empty());
    // A timer id other than kReportTimerId sends nothing, with or without an owner.
    graph->OnTimer(CCFStatic::kReportTimerId + 1);
    graph->SetOwner(&owner);
    graph->OnTimer(CCFStatic::kReportTimerId + 1);
    QCoreApplication::sendPostedEvents(&owner);
    EXPECT_TRUE(Reports().empty()) << "other timer ids report nothing";
    Tick();
    // The report timer with the owner back delivers the waiting report for band 6.
    EXPECT_EQ(Reports(), std::vector<WPARAM>{6});
}

// The release clears the marker's hovered flag; once the pointer moves on the marker the move cursor
// shows again, and a press must drag it again, as it does a band.
TEST_F(GraphPoint, ACrossoverReleasedOverItsMarkerCanBeDraggedAgain)
{
    CEQ& eq = Eq(CCFStatic::ModeOutput, 0);
    Spread(eq);
    eq.GetHighPass()->SetFreq(100);
    eq.GetLowPass()->SetFreq(10000);
    ShowPage(CCFStatic::ModeOutput, 0);
    CFilter& hp = *eq.GetHighPass();
    const QPoint start = Centre(hp);
    const QPoint there = start + QPoint(40, 0);
    Drag(start, there);
    const int first = hp.GetFreq();
    EXPECT_GT(first, 100);
    const QPoint again = there + QPoint(1, 0);
    // One pixel past the drop point must still lie inside the moved box, so the next move is a
    // hover over the marker.
    ASSERT_TRUE(hp.GetMainBox().PtInRect({again.x(), again.y()}));
    Move(again);
    EXPECT_TRUE(graph->IsOverHandle());
    EXPECT_EQ(graph->GetHoveredFilter(), &hp);
    Press(again);
    EXPECT_TRUE(hp.IsMainDragged());
    Move(again + QPoint(40, 0));
    Release(again + QPoint(40, 0));
    EXPECT_GT(hp.GetFreq(), first) << "the second press dragged it on";
    EXPECT_FALSE(hp.IsMainDragged());
    Tick();
    // Both drags fall before one tick and give a single report; the high-pass is filter 7 on the
    // output page.
    EXPECT_EQ(Reports(), std::vector<WPARAM>{7});
}
