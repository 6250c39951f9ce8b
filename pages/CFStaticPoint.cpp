// Pointing and dragging on the response graph: the handle search, the move cursor, band, width and
// crossover drags, and the throttled report of the dragged filter to the owner page.
#include "pages/CFStatic.h"

#include "model/Audio_Data.h"
#include "model/EQ.h"
#include "platform/SendLock.h"
#include "platform/VectorState.h"

#include <QMouseEvent>

#include <cmath>
#include <mutex>

namespace {

// Floors rather than truncates, so a fractional position maps to the pixel that holds it: (-0.5,
// 3.7) gives (-1, 3), where truncation would give (0, 3).
Point ToPoint(const QPointF& p) { return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))}; }

// High-pass and low-pass filters have only a main marker, no width boxes.
bool IsCrossover(const CFilter& f) { return f.GetType() == FilterHighPass || f.GetType() == FilterLowPass; }

} // namespace

void CCFStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt's implicit grab sends every move and the release here until the button is released.
    setFocus(Qt::MouseFocusReason);
    const Point p = ToPoint(event->position());
    switch (m_nMode) {
    case ModeInput:
    case ModeOutput:
    case ModeEffect:
    case ModeAllOutputs: Press(p, false); break;
    // In crossover mode only a main marker can be grabbed, never a width box.
    case ModeCrossover: Press(p, true); break;
    default: break;
    }
    event->accept();
}

void CCFStatic::mouseMoveEvent(QMouseEvent* event)
{
    // Taking the focus commits an edit the user was typing in.
    setFocus(Qt::MouseFocusReason);
    ClearUpperVectorState();
    const Point p = ToPoint(event->position());
    {
        // Drag steps change filters of the model, so all tracking runs while g_csSend is held.
        const std::lock_guard<std::recursive_mutex> lock(g_csSend);
        switch (m_nMode) {
        case ModeInput:
        case ModeOutput:
        case ModeCrossover:
        case ModeEffect: m_bOverHandle = Track(p); break;
        // With a filter hovered, all-outputs mode goes straight to TrackBand, even for a
        // crossover, which is dragged there in crossover steps. It therefore never forgets the
        // hover the way TrackCrossover does.
        case ModeAllOutputs: m_bOverHandle = !m_pHovered ? Search(p) : TrackBand(p, IsCrossover(*m_pHovered)); break;
        default: break;
        }
    }
    setCursor(m_bOverHandle ? Qt::SizeAllCursor : Qt::ArrowCursor);
    event->accept();
}

void CCFStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    switch (m_nMode) {
    case ModeInput:
    case ModeOutput:
    case ModeEffect:
    case ModeAllOutputs: Release(); break;
    // A crossover release needs the point to decide whether the marker stays hovered.
    case ModeCrossover: ReleaseCrossoverMode(ToPoint(event->position())); break;
    default: break;
    }
    setCursor(m_bOverHandle ? Qt::SizeAllCursor : Qt::ArrowCursor);
    event->accept();
}

void CCFStatic::OnTimer(int id)
{
    if (id == kReportTimerId)
        PostPendingReport();
}

// With no owner the pending flag stays set, and the report waits for a later tick.
void CCFStatic::PostPendingReport()
{
    if (!m_bReportPending || !m_pOwner)
        return;
    m_bReportPending = false;
    PostWinMessage(m_pOwner, WM_GRAPH_POINT_MOVED, static_cast<WPARAM>(m_nReportIndex), m_nInputOrEffect);
}

// Example: a report for filter 3 is pending and filter 5 is pressed. The report for 3 is posted at
// once, then 5 becomes the index for the next tick.
void CCFStatic::TakeReportIndex(int index)
{
    // A report still waiting for the tick belongs to the filter dragged before: send it now rather than
    // let the new index take its place.
    if (m_bReportPending && index != m_nReportIndex)
        PostPendingReport();
    m_nReportIndex = index;
}

// Acts only when the last move left the pointer over a handle of a hovered filter. The main marker
// is tried first, then the width boxes, and those only for a PEQ.
void CCFStatic::Press(Point p, bool mainOnly)
{
    if (!m_bOverHandle || !m_pHovered)
        return;
    CFilter& f = *m_pHovered;
    // A release clears a crossover's hovered flag while the pointer stays on its marker under the move
    // cursor; a press there drags it again.
    if (IsCrossover(f) && f.GetMainBox().PtInRect(p))
        f.SetMainHovered(true);
    if (f.IsMainHovered()) {
        f.SetMainDragged(true);
        f.BeginDrag(p);
    } else if (mainOnly || f.GetType() != FilterPeq) {
        return;
    } else if (f.IsLeftHovered()) {
        f.SetLeftDragged(true);
    } else if (f.IsRightHovered()) {
        f.SetRightDragged(true);
    } else {
        return;
    }
    // The index is taken at the press, so a tick during this drag reports this filter.
    TakeReportIndex(FilterIndex(&f));
}

bool CCFStatic::Track(Point p)
{
    if (!m_pHovered)
        return Search(p);
    if (IsCrossover(*m_pHovered))
        return TrackCrossover(p);
    return TrackBand(p, false);
}

// The other corner frequency is passed only to the crossover drag. When the drag call returns
// true, a report becomes pending and the plot is redrawn with no selection.
bool CCFStatic::DragStep(CFilter& f, Point p, bool xover)
{
    const bool r = xover    ? f.DragXoverHandle(p, OtherCornerFreq(f))
        : f.IsMainDragged() ? f.DragMainHandle(p)
                            : f.DragWidthHandle(p);
    m_bLastDragResult = r;
    if (r) {
        m_bReportPending = true;
        Redraw(-1);
    }
    return r;
}

bool CCFStatic::TrackBand(Point p, bool xover)
{
    CFilter& f = *m_pHovered;
    // Returns false even mid-drag, so the cursor turns to an arrow until the marker catches up
    // with the pointer.
    if (!f.GetMainBox().PtInRect(p) && f.IsMainDragged()) {
        // The pointer ran ahead of the marker: keep following it.
        DragStep(f, p, xover);
        Redraw(-1);
        return false;
    }
    if (f.GetMainBox().PtInRect(p)) {
        f.SetMainHovered(true);
        f.SetLeftHovered(false);
        f.SetRightHovered(false);
        if (f.IsMainDragged())
            DragStep(f, p, xover);
        // The drag may have moved the marker, so the box is tested again after the step.
        return f.GetMainBox().PtInRect(p);
    }
    // The left box is asked first; the first box that concerns the pointer decides the result.
    for (const bool right : {false, true}) {
        const int over = TrackWidthBox(f, p, right);
        if (over >= 0)
            return over != 0;
    }
    // Neither marker nor box concerns the pointer, so a marker under it is searched for. If none
    // is found, the hovered filter and its flags stay as they are.
    return Search(p);
}

// Returns -1 when the pointer is outside the box and that box is not being dragged. A drag outside
// the box steps and gives 0. Inside, the result is 1, or 0 if a drag step moved the box away from
// the pointer.
int CCFStatic::TrackWidthBox(CFilter& f, Point p, bool right)
{
    const auto box = [&] { return right ? f.GetRightWidthBox() : f.GetLeftWidthBox(); };
    const bool dragged = right ? f.IsRightDragged() : f.IsLeftDragged();
    if (!box().PtInRect(p)) {
        if (!dragged)
            return -1;
        DragStep(f, p, false);
        return 0;
    }
    // Entering one width box ends a drag of the other.
    f.SetMainHovered(false);
    f.SetLeftHovered(!right);
    f.SetRightHovered(right);
    if (right)
        f.SetLeftDragged(false);
    else
        f.SetRightDragged(false);
    if (dragged)
        DragStep(f, p, false);
    return box().PtInRect(p) ? 1 : 0;
}

// Leaving the marker of a crossover that is not dragged forgets it. While it is dragged, every
// move steps it and reports the pointer as over the handle.
bool CCFStatic::TrackCrossover(Point p)
{
    CFilter& f = *m_pHovered;
    const bool inside = f.GetMainBox().PtInRect(p);
    if (!inside && !f.IsMainDragged()) {
        // Leaving a crossover marker without pressing forgets it; its label goes with the next paint.
        m_pHovered = nullptr;
        m_bPlotStale = true;
        update(PlotQRect());
        return false;
    }
    if (f.IsMainDragged()) {
        DragStep(f, p, true);
        if (!inside)
            Redraw(-1);
    }
    return true;
}

bool CCFStatic::Search(Point p)
{
    CEQ* eq = ShownEQ();
    if (!eq)
        return false;
    // Crossover and all-outputs modes search the output channel's markers.
    const int mode = m_nMode == ModeCrossover || m_nMode == ModeAllOutputs ? ModeOutput : m_nMode;
    // Ascending order means the lowest index wins where markers overlap, matching the drawing,
    // which puts lower numbers on top.
    for (int i : MarkedFilters(mode, ShownChannelIndex())) {
        if (i >= eq->GetSize())
            continue;
        CFilter* f = eq->GetAt(i);
        if (!f->GetMainBox().PtInRect(p))
            continue;
        m_pHovered = f;
        f->SetMainHovered(true);
        TakeReportIndex(i);
        Redraw(-1);
        return true;
    }
    return false;
}

void CCFStatic::Release()
{
    if (!m_pHovered)
        return;
    CFilter& f = *m_pHovered;
    // In all-outputs mode the move cursor stays after a release. The hovered filter itself is kept
    // in every mode.
    const bool keepOverFlag = m_nMode == ModeAllOutputs;
    if (f.IsMainHovered()) {
        f.SetMainDragged(false);
        f.SetMainHovered(false);
        f.SetLeftDragged(false);
        f.SetLeftHovered(false);
        f.SetRightHovered(false);
        f.SetRightDragged(false);
        if (!keepOverFlag)
            m_bOverHandle = false;
    }
    // Only a PEQ has width boxes to release.
    if (f.GetType() != FilterPeq)
        return;
    if (f.IsLeftHovered()) {
        f.SetLeftDragged(false);
        f.SetLeftHovered(false);
        if (!keepOverFlag)
            m_bOverHandle = false;
    }
    if (f.IsRightHovered()) {
        f.SetRightHovered(false);
        f.SetRightDragged(false);
        if (!keepOverFlag)
            m_bOverHandle = false;
    }
}

void CCFStatic::ReleaseCrossoverMode(Point p)
{
    if (!m_pHovered)
        return;
    CFilter& f = *m_pHovered;
    f.SetMainDragged(false);
    if (f.GetMainBox().PtInRect(p)) {
        f.SetMainHovered(true);
        m_bOverHandle = true;
    } else {
        f.SetMainHovered(false);
        m_bOverHandle = false;
        m_pHovered = nullptr;
    }
}

// Returns the filter's own frequency when the shown equaliser lacks either crossover filter.
int CCFStatic::OtherCornerFreq(const CFilter& f) const
{
    CEQ* eq = ShownEQ();
    if (!eq || !eq->GetHighPass() || !eq->GetLowPass())
        return f.GetFreqAlt();
    return f.GetType() == FilterHighPass ? eq->GetLowPass()->GetFreqAlt() : eq->GetHighPass()->GetFreqAlt();
}
