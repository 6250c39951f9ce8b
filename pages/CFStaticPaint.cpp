// Painting of the response graph. The client background with its axis texts and the watermark are drawn once
// for all graphs (pages/GraphAxes.h, pages/BypassWatermark.h); the plot is rendered into its own layer only
// after a Redraw, and the channel curve is summed only then.
#include "pages/CFStatic.h"

#include "pages/BypassWatermark.h"
#include "pages/GraphAxes.h"

#include "model/Audio_Data.h"
#include "model/EQ.h"
#include "platform/Color.h"
#include "platform/Language.h"
#include "platform/VectorState.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr COLORREF kLiveFrame = 0x00B400;
constexpr COLORREF kCompareFrame = 0xFFFFFF;
constexpr COLORREF kGrid = 0x156415;
constexpr COLORREF kFocus = 0x625644;
constexpr COLORREF kText = 0xFFFFFF;

bool IsLiveMode(int mode)
{
    return mode == CCFStatic::ModeInput || mode == CCFStatic::ModeOutput || mode == CCFStatic::ModeEffect;
}

QColor FromArgb(ARGB c) { return QColor::fromRgba(c); }

QRect ToQRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// A GDI rectangle: its outline on the box's own pixels, right and bottom exclusive.
QRect OutlineRect(const Rect& r) { return {r.left, r.top, r.Width() - 1, r.Height() - 1}; }

// What a painter needs of one channel, whichever kind it is.
struct ChannelView
{
    const ChannelCurve* curve = nullptr;
    COLORREF pen = 0;
    ARGB argb = 0;
};

template <class Channel>
ChannelView ViewOf(const Channel* c)
{
    if (!c)
        return {};
    return {&c->GetCurve(), c->GetCurveColor(), c->GetGdiplusColor()};
}

// Qt's antialiasing rasteriser keeps each scan line's cells in a list it searches from the start, so a long
// nearly flat stroke costs time by the square of its length. Strokes of a few segments each keep that
// short; round ends close the seams between them. Qt's span fills leave the upper vector state dirty,
// so it is cleared before each stroke's SSE arithmetic.
constexpr int kCurveChunk = 12;

void DrawSmoothCurve(QPainter& p, const ChannelView& ch)
{
    if (!ch.curve)
        return;
    const auto& pts = ch.curve->PointsF();
    QPointF poly[kFreqGridSize];
    for (std::size_t i = 0; i < pts.size(); ++i)
        poly[i] = QPointF(pts[i].x, pts[i].y);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(FromArgb(ch.argb), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    for (int i = 0; i + 1 < kFreqGridSize; i += kCurveChunk) {
        ClearUpperVectorState();
        p.drawPolyline(poly + i, std::min(kCurveChunk + 1, kFreqGridSize - i));
    }
    p.restore();
}

void DrawPlainCurve(QPainter& p, const ChannelView& ch)
{
    if (!ch.curve)
        return;
    const auto& pts = ch.curve->Points();
    QPoint poly[kFreqGridSize];
    for (std::size_t i = 0; i < pts.size(); ++i)
        poly[i] = QPoint(pts[i].x, pts[i].y);
    p.setPen(QPen(FromColorRef(ch.pen), 0));
    p.drawPolyline(poly, kFreqGridSize);
}

QString MarkerText(const CFilter& f, int index)
{
    if (f.GetType() == FilterHighPass)
        return QStringLiteral("H");
    if (f.GetType() == FilterLowPass)
        return QStringLiteral("L");
    return QString::number(index + 1);
}

} // namespace

void CCFStatic::paintEvent(QPaintEvent* event)
{
    // Qt's string hashing on newer processors leaves the upper vector registers dirty; clear them before
    // our own arithmetic and Qt's SSE drawing code run (see platform/VectorState.h).
    ClearUpperVectorState();
    QPainter p(this);
    if (!QRect(QPoint(0, 0), size()).isEmpty() && !PlotQRect().contains(event->rect()))
        p.drawImage(0, 0, CGraphAxes::Of(size(), m_rcPlot));
    if (m_rcPlot.IsRectEmpty())
        return;
    // The watermark is drawn into the plot layer: a language switch alone must bring the other text.
    if (m_bShownAllBypassed && m_nWatermarkLanguage != (g_nLanguage != 0 ? 1 : 0))
        m_bPlotStale = true;
    if (m_bPlotStale)
        RenderPlot();
    p.drawImage(m_rcPlot.left, m_rcPlot.top, m_plotLayer);
}

// ---- Plot frame and grid ----

void CCFStatic::DrawPlotBase(QPainter& p) const
{
    p.fillRect(PlotQRect(), Qt::black);
    p.setPen(FromColorRef(IsLiveMode(m_nMode) ? kLiveFrame : kCompareFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(OutlineRect(m_rcPlot));
}

void CCFStatic::DrawGrid(QPainter& p) const
{
    p.setPen(FromColorRef(kGrid));
    const int h = m_rcPlot.Height();
    for (int i = 1; i < kGridLines; ++i)
        p.drawLine(m_gridX[static_cast<std::size_t>(i)], m_rcPlot.top, m_gridX[static_cast<std::size_t>(i)],
                   m_rcPlot.bottom);
    for (int i = 1; i <= 12; ++i) {
        const int y = m_rcPlot.top + static_cast<int>(h / 12.0 * i);
        p.drawLine(m_rcPlot.left, y, m_rcPlot.right, y);
    }
}

// ---- The plot ----

void CCFStatic::RefreshCurves()
{
    if (!m_bCurveStale)
        return;
    m_bCurveStale = false;
    m_bShownAllBypassed = false;
    const auto live = [this](auto* channel) {
        if (channel) {
            channel->UpdateCurve();
            m_bShownAllBypassed = channel->CheckAllBypassed();
        }
    };
    switch (m_nMode) {
    case ModeInput: live(m_pInData); break;
    case ModeOutput: live(m_pOutData); break;
    case ModeEffect: live(m_pEffect); break;
    case ModeCrossover:
    case ModeOutputCompare:
        if (m_pOutData)
            m_pOutData->UpdateCurve();
        break;
    case ModeInputCompare:
        if (m_pInData)
            m_pInData->UpdateCurve();
        break;
    case ModeAllOutputs:
        for (int j = 0; m_pOutRoute && m_pOutRoute->GetAt(j); ++j)
            m_pOutRoute->GetAt(j)->UpdateCurve();
        break;
    default: break;
    }
}

void CCFStatic::RenderPlot()
{
    // A mode outside 1-7, or a paint before the model is bound, keeps the plot's previous pixels.
    if (m_nMode < ModeInput || m_nMode > ModeEffect || !m_pAudioData || (m_nMode == ModeEffect && !m_pEffect))
        return;
    m_bPlotStale = false;
    RefreshCurves();
    if (m_plotLayer.size() != QSize(m_rcPlot.Width(), m_rcPlot.Height()))
        m_plotLayer = QImage(m_rcPlot.Width(), m_rcPlot.Height(), QImage::Format_RGB32);
    QPainter p(&m_plotLayer);
    p.translate(-m_rcPlot.left, -m_rcPlot.top);
    p.setClipRect(PlotQRect());
    if (IsLiveMode(m_nMode))
        DrawLivePlot(p);
    else
        DrawComparePlot(p);
}

void CCFStatic::DrawLivePlot(QPainter& p)
{
    CEQ* eq = ShownEQ();
    if (!eq)
        return;
    DrawPlotBase(p);

    CFilter* focus = m_nSelection >= 0 && m_nSelection < eq->GetSize() ? eq->GetAt(m_nSelection) : m_pHovered;
    if (focus) {
        const auto& poly = focus->GetPolygon();
        QPoint pts[kPolygonPoints];
        for (std::size_t i = 0; i < poly.size(); ++i)
            pts[i] = QPoint(poly[i].x, poly[i].y);
        p.setPen(FromColorRef(kFocus));
        p.setBrush(FromColorRef(kFocus));
        p.drawPolygon(pts, kPolygonPoints);
        p.setBrush(Qt::NoBrush);
    }
    DrawGrid(p);

    ChannelView ch;
    if (m_nMode == ModeInput)
        ch = ViewOf(m_pInData);
    else if (m_nMode == ModeOutput)
        ch = ViewOf(m_pOutData);
    else
        ch = ViewOf(m_pEffect);
    DrawSmoothCurve(p, ch);
    if (m_bShownAllBypassed)
        DrawWatermark(p);

    DrawMarkers(p, *eq, MarkedFilters(m_nMode, ShownChannelIndex()));
    DrawWidthBoxes(p, ch.pen);

    if (focus) {
        p.setPen(FromColorRef(kText));
        p.setFont(CGraphAxes::Font());
        p.drawText(ToQRect(focus->GetLabelBox()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(focus->GetLabelText()));
    }
}

void CCFStatic::DrawMarkers(QPainter& p, CEQ& eq, const std::vector<int>& marked)
{
    p.setPen(FromColorRef(kText));
    p.setFont(CGraphAxes::Font());
    const int plotRight = m_rcPlot.right;
    // Last first, so that lower numbers end up on top.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        if (*it >= eq.GetSize())
            continue;
        const CFilter& f = *eq.GetAt(*it);
        const Rect& box = f.GetMainBox();
        int align = Qt::AlignHCenter;
        if (box.right == plotRight)
            align = Qt::AlignLeft;
        else if (f.GetFreqAlt() <= kFreqMin)
            align = Qt::AlignRight;
        else if (f.GetFreqAlt() >= kFreqMax)
            align = Qt::AlignLeft;
        p.drawText(ToQRect(box), align | Qt::AlignTop | Qt::TextSingleLine, MarkerText(f, *it));
    }
}

void CCFStatic::DrawWidthBoxes(QPainter& p, std::uint32_t curveColor)
{
    if (!m_pHovered || m_pHovered->GetType() != FilterPeq)
        return;
    p.setPen(FromColorRef(curveColor));
    p.setBrush(FromColorRef(kFocus));
    p.drawRect(OutlineRect(m_pHovered->GetLeftWidthBox()));
    p.drawRect(OutlineRect(m_pHovered->GetRightWidthBox()));
    p.setBrush(Qt::NoBrush);
}

void CCFStatic::DrawWatermark(QPainter& p)
{
    m_nWatermarkLanguage = g_nLanguage != 0 ? 1 : 0;
    const CBypassWatermark& mark = CBypassWatermark::Of(m_nWatermarkLanguage, PlotQRect().size());
    p.drawImage(mark.At(), mark.Image());
}

void CCFStatic::Prepare()
{
    // The plot the next layout will give.
    const Rect plot = PlotRectFor(size());
    if (plot.IsRectEmpty())
        return;
    CGraphAxes::Of(size(), plot);
    CBypassWatermark::Of(g_nLanguage, {plot.Width(), plot.Height()});
}

void CCFStatic::DrawComparePlot(QPainter& p)
{
    DrawPlotBase(p);
    DrawGrid(p);
    switch (m_nMode) {
    case ModeCrossover:
        if (m_pOutData) {
            p.setPen(FromColorRef(kText));
            p.setFont(CGraphAxes::Font());
            for (CFilter* f : {m_pOutData->GetHighPass(), m_pOutData->GetLowPass()}) {
                if (!f || !f->IsShown())
                    continue;
                const int align = f->GetFreqAlt() <= kFreqMin ? Qt::AlignRight
                    : f->GetFreqAlt() == kFreqMax             ? Qt::AlignLeft
                                                              : Qt::AlignHCenter;
                p.drawText(ToQRect(f->GetMainBox()), align | Qt::AlignTop | Qt::TextSingleLine,
                           MarkerText(*f, f == m_pOutData->GetHighPass() ? 0 : 1));
            }
            if (m_pOutData->IsCurveShown())
                DrawPlainCurve(p, ViewOf(m_pOutData));
        }
        break;
    case ModeAllOutputs:
        for (int j = 0; m_pOutRoute && m_pOutRoute->GetAt(j); ++j)
            if (m_pOutRoute->GetAt(j)->IsCurveShown())
                DrawPlainCurve(p, ViewOf(m_pOutRoute->GetAt(j)));
        if (m_pOutData && m_pOutEQ) {
            DrawMarkers(p, *m_pOutEQ, MarkedFilters(ModeOutput, m_nOutputIndex));
            DrawWidthBoxes(p, m_pOutData->GetCurveColor());
            DrawPlainCurve(p, ViewOf(m_pOutData));
        }
        break;
    case ModeInputCompare:
        if (m_pInData && m_pInData->IsCurveShown())
            DrawPlainCurve(p, ViewOf(m_pInData));
        break;
    case ModeOutputCompare:
        if (m_pOutData && m_pOutData->IsCurveShown())
            DrawPlainCurve(p, ViewOf(m_pOutData));
        break;
    default: break;
    }
}

void CCFStatic::DrawAllChannels(QPainter& p, bool antialiased)
{
    if (!m_pAudioData)
        return;
    ClearUpperVectorState();
    // Frame and grid exactly as on a live page, whatever the caller's painter holds.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(PlotQRect(), Qt::IntersectClip);
    DrawPlotBase(p);
    DrawGrid(p);
    p.restore();
    auto draw = [&](const ChannelView& ch) { antialiased ? DrawSmoothCurve(p, ch) : DrawPlainCurve(p, ch); };
    for (int i = 0; m_pInRoute->GetAt(i); ++i) {
        m_pInRoute->GetAt(i)->UpdateCurve();
        draw(ViewOf(m_pInRoute->GetAt(i)));
    }
    for (int j = 0; m_pOutRoute->GetAt(j); ++j) {
        m_pOutRoute->GetAt(j)->UpdateCurve();
        draw(ViewOf(m_pOutRoute->GetAt(j)));
    }
}
