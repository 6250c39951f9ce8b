/*
 * Draws a lamp whose colour code selects a bright and a dark shade from a fixed table and whose
 * shape code selects a circle or a square. A QTimer drives OnTimer, which alternates the shown
 * shade and repaints. ResetLED stores the codes and period and starts or stops the timer.
 * SwitchOff stops it while keeping the period in m_savedPeriod, and SwitchOn restarts it from that
 * saved period.
 */
#include "controls/DynamicLED.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

struct LedColours
{
    UINT code;
    QColor bright;
    QColor dark;
};

const LedColours kColours[] = {
    {CDynamicLED::Red, {250, 0, 0}, {150, 0, 0}},
    {CDynamicLED::Green, {0, 250, 0}, {0, 150, 0}},
    {CDynamicLED::Blue, {0, 0, 250}, {0, 0, 150}},
    {CDynamicLED::Yellow, {200, 200, 0}, {150, 150, 0}},
};

// This is a linear search; an unknown code yields nullptr, and paintEvent then draws nothing.
const LedColours* FindColours(UINT code)
{
    const auto it =
        std::find_if(std::begin(kColours), std::end(kColours), [code](const LedColours& c) { return c.code == code; });
    return it == std::end(kColours) ? nullptr : &*it;
}

const QColor kShadow(0x80, 0x80, 0x80);
const QColor kLight(0xC0, 0xC0, 0xC0);

} // namespace

CDynamicLED::CDynamicLED(QWidget* parent) : QWidget(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CDynamicLED::OnTimer);
}

void CDynamicLED::SetLED(QWidget* placeholder, UINT colour, UINT shape, int period)
{
    // A null placeholder skips reparenting and only resets the lamp.
    if (placeholder != nullptr) {
        setParent(placeholder);
        setGeometry(placeholder->rect());
        show();
    }
    ResetLED(colour, shape, period);
}

void CDynamicLED::ResetLED(UINT colour, UINT shape, int period)
{
    m_colour = colour;
    m_shape = shape;
    m_period = period;
    m_savedPeriod = period;
    // A period of 500 ticks every 500 ms; 0 or a negative period stops the timer.
    if (period > 0)
        m_timer.start(period);
    else
        m_timer.stop();
}

void CDynamicLED::SwitchOn()
{
    // If the saved period is 0, ResetLED keeps the timer stopped.
    m_period = m_savedPeriod;
    ResetLED(m_colour, m_shape, m_period);
}

void CDynamicLED::SwitchOff()
{
    // Switching off twice (or after a last single blink) must not lose the period SwitchOn restores.
    if (m_period != 0)
        m_savedPeriod = m_period;
    m_period = 0;
    m_timer.stop();
}

void CDynamicLED::OnTimer()
{
    if (m_period == 0)
        return;
    if (!m_blink) {
        // This tick still draws; no later one does.
        m_period = 0;
        // Blink is switched back on, so a later SwitchOn or ResetLED ticks continuously again.
        m_blink = true;
        m_timer.stop();
    }
    // From phase 0 a tick shows Dark and sets phase 1; the next tick shows Bright and sets phase
    // 0.
    m_shown = m_phase == 0 ? Shown::Dark : Shown::Bright;
    m_phase = m_phase == 0 ? 1 : 0;
    update();
}

void CDynamicLED::paintEvent(QPaintEvent*)
{
    const LedColours* colours = FindColours(m_colour);
    // Nothing is drawn before the first tick, and any shape code other than circle or square also
    // draws nothing.
    if (m_shown == Shown::Nothing || colours == nullptr)
        return;
    const QColor c = m_shown == Shown::Bright ? colours->bright : colours->dark;
    QPainter p(this);
    const int w = width();
    const int h = height();
    if (m_shape == Circle) {
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the 1 px antialiased pen inside the widget.
        const QRectF r(0.5, 0.5, w - 1.0, h - 1.0);
        p.setBrush(c);
        p.setPen(QPen(c, 1));
        p.drawEllipse(r);
        // A grey rim, then a light one, and a white highlight from the bottom round the right side.
        p.setPen(QPen(kShadow, 2));
        p.drawEllipse(r);
        p.setPen(QPen(kLight, 1));
        p.drawEllipse(r);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at -90° and spans 135°, ending at
        // 45°.
        p.drawArc(r, -90 * 16, 135 * 16);
        p.setBrush(Qt::white);
        // The glint sits at a fixed spot near the top left, whatever the widget's size.
        p.drawEllipse(QRectF(4, 4, 2, 2));
    } else if (m_shape == Square) {
        p.fillRect(rect(), c);
        p.setPen(kShadow);
        p.drawLine(0, h - 1, 0, 0);
        p.drawLine(0, 0, w - 1, 0);
        p.setPen(kLight);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(w - 1, h - 1, 0, h - 1);
    }
}
