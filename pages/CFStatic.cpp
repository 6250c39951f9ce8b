// Set-up of the response graph: model binding, layout, modes, channels and the marker table.
#include "pages/CFStatic.h"

#include "model/Audio_Data.h"
#include "model/DataDefine.h"
#include "model/EQ.h"
#include "platform/VectorState.h"

namespace {

constexpr std::array<int, CCFStatic::kGridLines> kGridFreqs = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,   600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000,
};

// One row of the marker table: the bands [0, bands) and, when asked, the high-pass and low-pass at their
// places after every band of the equaliser.
struct MarkedSet
{
    int bands;
    int filterCount;
    bool crossovers;
};

MarkedSet MarkedSetOf(int mode, int channelIndex)
{
    switch (mode) {
    case CCFStatic::ModeInput:
        // Music page: bands 1-13 only; MIC page: bands 1-13, "H" and "L". Bands 14-16 never show.
        return {13, CAudio_InData::kFilterCount, channelIndex != 0};
    case CCFStatic::ModeOutput:
    case CCFStatic::ModeCrossover:
    case CCFStatic::ModeAllOutputs:
    case CCFStatic::ModeOutputCompare:
        // Outputs 3-8 carry five bands.
        return {channelIndex <= 1 ? CAudio_OutData::kBandCount : 5, CAudio_OutData::kFilterCount, true};
    case CCFStatic::ModeEffect: return {CAudio_EffectData::kBandCount, CAudio_EffectData::kFilterCount, true};
    default: return {0, 0, false};
    }
}

} // namespace

std::vector<int> CCFStatic::MarkedFilters(int mode, int channelIndex)
{
    const MarkedSet set = MarkedSetOf(mode, channelIndex);
    std::vector<int> out;
    for (int i = 0; i < set.bands; ++i)
        out.push_back(i);
    if (set.crossovers) {
        out.push_back(set.filterCount - 2);
        out.push_back(set.filterCount - 1);
    }
    return out;
}

CCFStatic::CCFStatic(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_reportTimer.setInterval(kReportIntervalMs);
    connect(&m_reportTimer, &QTimer::timeout, this, [this] { OnTimer(kReportTimerId); });
}

CCFStatic::~CCFStatic() { m_pOwner = nullptr; }

void CCFStatic::SetAudioData(CAudio_Data* data)
{
    m_pAudioData = data;
    if (!data)
        return;
    m_pInRoute = &data->GetInRoute();
    m_pInData = m_pInRoute->GetAt(m_nInputIndex);
    m_pInEQ = m_pInData ? m_pInData->GetEQ() : nullptr;
    m_pOutRoute = &data->GetOutRoute();
    m_pOutData = m_pOutRoute->GetAt(m_nOutputIndex);
    m_pOutEQ = m_pOutData ? m_pOutData->GetEQ() : nullptr;
    m_pEffectRoute = &data->GetEffectRoute();
}

void CCFStatic::InitGraph()
{
    ClearUpperVectorState();
    m_rcClient = {0, 0, width(), height()};
    m_rcPlot = PlotRectFor(size());
    for (std::size_t i = 0; i < kGridFreqs.size(); ++i)
        m_gridX[i] = FreqToX(kGridFreqs[i], m_rcPlot.Width()) + kMarginLeft;
    if (m_pAudioData)
        m_pAudioData->SetGraphRect(m_rcPlot);
    m_reportTimer.start();
    m_bPlotStale = m_bCurveStale = true;
    update();
}

void CCFStatic::SetMode(int mode)
{
    m_nMode = mode;
    Redraw(-1);
}

void CCFStatic::LeaveChannel(int inputOrEffect)
{
    // The report names a filter of the channel being left; it goes out before the channel changes.
    PostPendingReport();
    m_pHovered = nullptr;
    m_bOverHandle = false;
    m_nInputOrEffect = inputOrEffect;
}

void CCFStatic::SetInputChannel(int index)
{
    LeaveChannel(1);
    m_nInputIndex = index;
    m_pInData = m_pInRoute ? m_pInRoute->GetAt(index) : nullptr;
    m_pInEQ = m_pInData ? m_pInData->GetEQ() : nullptr;
    Redraw(-1);
}

void CCFStatic::SetEffectChannel()
{
    LeaveChannel(1);
    m_pEffect = m_pEffectRoute ? m_pEffectRoute->GetAt(0) : nullptr;
    m_pEffectEQ = m_pEffect ? m_pEffect->GetEQ() : nullptr;
    Redraw(-1);
}

void CCFStatic::SetOutputChannel(int index)
{
    LeaveChannel(0);
    m_nOutputIndex = index;
    m_pOutData = m_pOutRoute ? m_pOutRoute->GetAt(index) : nullptr;
    m_pOutEQ = m_pOutData ? m_pOutData->GetEQ() : nullptr;
    if (m_pOutData)
        m_pOutData->SetGraphRect(m_rcPlot);
    Redraw(-1);
    if (parentWidget())
        parentWidget()->update(geometry());
}

void CCFStatic::Redraw(int selection)
{
    m_nSelection = selection;
    m_bPlotStale = m_bCurveStale = true;
    update(PlotQRect());
}

void CCFStatic::SetLanguage()
{
    // The graph paints opaque, so a repaint of its page passes it by: it repaints its plot itself, and that
    // paint brings the watermark in the new language.
    update(PlotQRect());
}

CEQ* CCFStatic::ShownEQ() const
{
    switch (m_nMode) {
    case ModeInput:
    case ModeInputCompare: return m_pInEQ;
    case ModeOutput:
    case ModeCrossover:
    case ModeAllOutputs:
    case ModeOutputCompare: return m_pOutEQ;
    case ModeEffect: return m_pEffectEQ;
    default: return nullptr;
    }
}

int CCFStatic::ShownChannelIndex() const
{
    switch (m_nMode) {
    case ModeInput:
    case ModeInputCompare: return m_nInputIndex;
    case ModeEffect: return 0;
    default: return m_nOutputIndex;
    }
}

int CCFStatic::FilterIndex(const CFilter* f) const
{
    const CEQ* eq = ShownEQ();
    if (!eq || !f)
        return -1;
    for (int i = 0; i < eq->GetSize(); ++i)
        if (eq->GetAt(i) == f)
            return i;
    return -1;
}

Rect CCFStatic::PlotRectFor(QSize client)
{
    return {kMarginLeft, kMarginTop, client.width() - kMarginRight, client.height() - kMarginBottom};
}

QRect CCFStatic::PlotQRect() const { return {m_rcPlot.left, m_rcPlot.top, m_rcPlot.Width(), m_rcPlot.Height()}; }
