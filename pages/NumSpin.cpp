/*
 * Steps the buddy edit's index on arrow clicks and held arrows, and decides when the parent hears
 * of it. A press starts the notify timer and the repeat timer, whose first step comes after
 * kRepeatDelayMs and the later ones every kRepeatIntervalMs. While an arrow is held, each Step
 * writes the buddy at once but only sets m_changed; the notify timer or Release turns that flag
 * into a single userChanged. Release runs on mouse release, on hiding, on disabling and on
 * blocking.
 */
#include "pages/NumSpin.h"

#include "pages/NumEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <array>

namespace {

// A held arrow speeds up as a spin control does: the step size by seconds held.
struct Acceleration
{
    int afterMs;
    int delta;
};
// A hold of 0 to 2 s steps by 1, from 2 s by 5 and from 5 s by 20. The entries must ascend in
// afterMs, because DeltaAfter keeps the last one reached.
constexpr std::array<Acceleration, 3> kAcceleration = {{{0, 1}, {2000, 5}, {5000, 20}}};

int DeltaAfter(int heldMs)
{
    int delta = 1;
    for (const Acceleration& a : kAcceleration)
        if (heldMs >= a.afterMs)
            delta = a.delta;
    return delta;
}

} // namespace

CNumSpin::CNumSpin(QWidget* parent) : QWidget(parent)
{
    // Clicks leave the focus in the buddy, so its typing is not taken by a focus-out; Step reads
    // it through GetPos instead.
    setFocusPolicy(Qt::NoFocus);
    m_notifyTimer.setInterval(kNotifyIntervalMs);
    m_notifyTimer.setObjectName(QString::number(kNotifyTimerId));
    connect(&m_notifyTimer, &QTimer::timeout, this, &CNumSpin::OnNotifyTimer);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CNumSpin::OnRepeat);
}

void CNumSpin::SetBuddy(CNumEdit* buddy) { m_buddy = buddy; }

void CNumSpin::GetRange(int& lower, int& upper) const
{
    lower = m_min;
    upper = m_max;
}

void CNumSpin::SetRange(int min, int max)
{
    m_min = min;
    m_max = max;
    if (m_buddy)
        m_buddy->SetRange(min, max);
}

int CNumSpin::GetPos()
{
    if (m_buddy)
        m_pos = m_buddy->GetValue();
    return m_pos;
}

bool CNumSpin::SetPos(int index)
{
    if (index < m_min || index > m_max) {
        // Out of range: a message is posted, and neither m_pos nor the buddy changes.
        PostMessageBox(this, QStringLiteral("Pos设定错误"));
        return false;
    }
    m_pos = index;
    if (m_buddy)
        m_buddy->SetValue(index);
    return true;
}

bool CNumSpin::IsBuddyModified() const { return m_buddy && m_buddy->IsModified(); }

void CNumSpin::SetStepsBlocked(bool blocked)
{
    if (blocked == m_stepsBlocked)
        return;
    m_stepsBlocked = blocked;
    if (blocked)
        Release(); // an arrow held down stops stepping here
    update();
}

void CNumSpin::Step(int delta)
{
    if (!m_buddy || m_stepsBlocked)
        return;
    const int shown = m_buddy->Index();
    // Typed text counts first; otherwise the value shown, whoever set it.
    const int from = IsBuddyModified() ? GetPos() : shown;
    // From 10 with delta 1, the Q kind gives 9 and every other kind 11. long long keeps a sum near
    // INT_MAX from overflowing before the clamp.
    long long wanted = m_buddy->GetKind() == NumQ && !m_capped ? 1LL * from - delta : 1LL * from + delta;
    if (m_capped)
        wanted = std::min<long long>(wanted, kCap);
    // With range 0..100, a step of 5 from 98 stops at 100.
    const int next = static_cast<int>(std::clamp<long long>(wanted, m_min, m_max));
    // The typed value the arrow took is a change of its own, so the parent hears of it even where the step
    // then stops at the end of the range.
    if (next != shown)
        m_changed = true;
    m_pos = next;
    m_buddy->SetValue(m_pos);
    // The press sets m_heldDelta before its first Step, so only a step made while no arrow is held
    // notifies here; a click is reported by Release.
    if (!IsHeld()) {
        m_changed = false;
        emit userChanged();
    }
}

void CNumSpin::OnNotifyTimer()
{
    if (m_changed) {
        m_changed = false;
        emit userChanged();
    }
}

void CNumSpin::OnRepeat()
{
    if (!IsHeld())
        return;
    // The first timeout comes after kRepeatDelayMs; from then on the timer runs at the shorter
    // repeat interval.
    m_repeatTimer.setInterval(kRepeatIntervalMs);
    ++m_repeats;
    // Repeat n comes at 400 + (n - 1) x 50 ms held, so repeat 33 (2000 ms) steps by 5 and repeat
    // 93 (5000 ms) by 20.
    Step(m_heldDelta * DeltaAfter(kRepeatDelayMs + (m_repeats - 1) * kRepeatIntervalMs));
}

void CNumSpin::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and a second press during a hold, are ignored and pass on to the parent.
    if (event->button() != Qt::LeftButton || IsHeld()) {
        event->ignore();
        return;
    }
    if (m_stepsBlocked)
        return; // taken, and nothing steps
    // The upper half steps +1 and the lower half -1.
    m_heldDelta = event->position().y() < height() / 2.0 ? 1 : -1;
    m_repeats = 0;
    m_notifyTimer.start();
    m_repeatTimer.start(kRepeatDelayMs);
    Step(m_heldDelta);
    update();
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Release();
}

void CNumSpin::Release()
{
    if (!IsHeld())
        return;
    m_heldDelta = 0;
    m_notifyTimer.stop();
    m_repeatTimer.stop();
    update();
    // A change made during the hold that no timer tick has reported yet is reported here, once.
    if (m_changed) {
        m_changed = false;
        emit userChanged();
    }
}

void CNumSpin::hideEvent(QHideEvent* event)
{
    Release(); // no release comes to a hidden control
    QWidget::hideEvent(event);
}

void CNumSpin::changeEvent(QEvent* event)
{
    // Disabling during a hold ends it, since no release would step it back.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        Release();
    QWidget::changeEvent(event);
}

QSize CNumSpin::sizeHint() const { return {16, 22}; }

void CNumSpin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int half = height() / 2;
    // The lower button takes the odd pixel of an odd height.
    const std::array<QRect, 2> rects = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        // Blocked arrows are drawn disabled even though the widget itself stays enabled.
        if (m_stepsBlocked) {
            opt.state &= ~QStyle::State_Enabled;
            opt.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        opt.rect = rects[static_cast<std::size_t>(i)];
        const bool pressed = m_heldDelta == (i == 0 ? 1 : -1);
        opt.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        // The arrow is inset within its bevel.
        opt.rect = opt.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &opt, &p, this);
    }
}
