/*
 * Keeps one channel's display curve in step with its equaliser. After each resize, SetGraphRect
 * must run first to fix every grid point's x and pass the plot on; TakeSum then copies the y
 * values from the equaliser's summed curve.
 */
#include "model/ChannelCurve.h"

#include "model/EQ.h"

void ChannelCurve::SetGraphRect(const Rect& plot, CEQ& eq)
{
    m_nHeight = plot.Height();
    m_nWidth = plot.Width();
    for (int i = 0; i < kFreqGridSize; ++i) {
        const double f = FreqGrid[static_cast<std::size_t>(i)];
        auto& p = m_points[static_cast<std::size_t>(i)];
        p.x = FreqToX(f, m_nWidth) + kPlotLeft;
        // A placeholder row only, until TakeSum fills in the real y values.
        p.y = m_nHeight / 2;
        m_pointsF[static_cast<std::size_t>(i)].x = static_cast<float>(FreqToXF(f, m_nWidth) + kPlotLeft);
    }
    eq.SetGraphRect(plot);
}

void ChannelCurve::TakeSum(const CEQ& eq, int yShift)
{
    const auto& sum = eq.GetSumPoints();
    const auto& sumF = eq.GetSumPointsF();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        // Only the integer points take yShift; the float points keep the equaliser's y unchanged.
        m_points[i].y = sum[i].y + yShift;
        m_pointsF[i].y = sumF[i].y;
    }
}
