// The 241-point display curve of one channel, in graph client pixels, with the plot size it was laid out for.
#pragma once

#include "model/DataDefine.h"
#include "model/Geometry.h"

#include <array>

class CEQ;

class ChannelCurve
{
public:
    // Lays the points out across a plot (x from the frequency grid, y on the middle row) and hands the
    // plot to the equaliser; the caller then updates the y values.
    void SetGraphRect(const Rect& plot, CEQ& eq);
    // y values from the equaliser's summed curve; the integer curve is shifted by yShift pixels.
    void TakeSum(const CEQ& eq, int yShift);

    int GetGraphHeight() const { return m_nHeight; }
    int GetGraphWidth() const { return m_nWidth; }
    const std::array<Point, kFreqGridSize>& Points() const { return m_points; }
    const std::array<PointF, kFreqGridSize>& PointsF() const { return m_pointsF; }

private:
    std::array<Point, kFreqGridSize> m_points{};
    std::array<PointF, kFreqGridSize> m_pointsF{};
    int m_nHeight = 0;
    int m_nWidth = 0;
};
