/*
 * Paints a progress bar as gradient bands computed by Bands, up to the pixel length BarLength
 * derives from the position, then the background colour, with an optional percentage on top.
 * Setters store their value and request a repaint.
 */
#include "controls/GradientProgressCtrl.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent)
        : QWidget(parent), m_background(ToColorRef(palette().color(QPalette::Button)))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGradientProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_pos = lower;
    update();
}

void CGradientProgressCtrl::SetPos(int pos)
{
    // StepIt does not clamp, so a position past the upper bound makes BarLength return -1 and no
    // bar is drawn.
    m_pos = std::min(pos, m_upper);
    update();
}

void CGradientProgressCtrl::StepIt()
{
    m_pos += m_step;
    update();
}

int CGradientProgressCtrl::BarLength(int extent) const
{
    // Example: upper 100, position 50, extent 200 gives 100 px. A position equal to the lower
    // bound gives -1, and only the button colour is filled.
    if (m_pos <= m_lower || m_pos > m_upper || m_upper == 0)
        return -1;
    return static_cast<int>(static_cast<float>(m_pos) / static_cast<float>(m_upper) * static_cast<float>(extent));
}

std::vector<CGradientProgressCtrl::Band> CGradientProgressCtrl::Bands(int extent, int length, COLORREF start,
                                                                      COLORREF end, COLORREF background)
{
    // COLORREF holds red in the low byte. The number of bands is the largest channel difference:
    // from 0x0000FF to 0xFF0000 that gives n = 255, and red falls by 1 while blue rises by 1 per
    // band.
    const int r0 = start & 0xFF, g0 = (start >> 8) & 0xFF, b0 = (start >> 16) & 0xFF;
    int dr = static_cast<int>(end & 0xFF) - r0;
    int dg = static_cast<int>((end >> 8) & 0xFF) - g0;
    int db = static_cast<int>((end >> 16) & 0xFF) - b0;
    int n = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    // For equal colours, the start colour itself becomes the difference, with n as its largest
    // channel, or 255 for black so that n is never 0.
    if (dr == 0 && dg == 0 && db == 0) {
        dr = r0;
        dg = g0;
        db = b0;
        n = start == 0 ? 255 : std::max({dr, dg, db});
    }
    std::vector<Band> bands;
    const float f = static_cast<float>(extent) / static_cast<float>(n);
    const float sr = static_cast<float>(dr) / n, sg = static_cast<float>(dg) / n, sb = static_cast<float>(db) / n;
    for (int i = 0; i < n; ++i) {
        const int from = static_cast<int>(i * f);
        const int to = static_cast<int>((i + 1) * f);
        const QColor colour(static_cast<int>(r0 + i * sr) & 0xFF, static_cast<int>(g0 + i * sg) & 0xFF,
                            static_cast<int>(b0 + i * sb) & 0xFF);
        bands.push_back({from, to, colour});
        // With extent 200 and length 100, band 128 ends at pixel 101, which passes the length, so
        // the background fills pixels 101 to 200.
        if (to > length) {
            bands.push_back({to, extent, FromColorRef(background)});
            break;
        }
    }
    return bands;
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int extent = m_vertical ? height() : width();
    const int length = BarLength(extent);
    if (length < 0) {
        p.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    for (const Band& band : Bands(extent, length, m_start, m_end, m_background)) {
        // Rounding gives some bands zero width, such as band 0 ending at pixel 0; those are
        // skipped.
        if (band.to <= band.from)
            continue;
        const QRect r = m_vertical ? QRect(0, band.from, width(), band.to - band.from)
                                   : QRect(band.from, 0, band.to - band.from, height());
        p.fillRect(r, band.colour);
    }
    if (m_showPercent && m_upper != m_lower) {
        // Position 50 in the range 0 to 100 is shown as " 50 %".
        const float percent = 100.0f * static_cast<float>(m_pos - m_lower) / static_cast<float>(m_upper - m_lower);
        p.setPen(FromColorRef(m_text));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::asprintf("%3.0f %%", percent));
    }
}
