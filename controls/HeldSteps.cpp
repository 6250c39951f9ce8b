#include "controls/HeldSteps.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSpinBox>

namespace {

// How much of the widget the veil of a held one lets through: enough to read, plainly faded.
constexpr int kVeilAlpha = 150;

// The keys a list box or a spin box steps with; with Alt, an arrow opens or closes the list instead.
bool IsStepKey(const QKeyEvent& key)
{
    if (key.modifiers().testFlag(Qt::AltModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

bool IsStepAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub: return true;
    default: return false;
    }
}

bool OnSpinArrow(const QWidget* widget, QPoint at)
{
    const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget);
    if (spin == nullptr)
        return false;
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QStyle::SubControl hit = spin->style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, at, spin);
    return hit == QStyle::SC_SpinBoxUp || hit == QStyle::SC_SpinBoxDown;
}

CHeldSteps* HoldOf(const QWidget* widget)
{
    return widget->findChild<CHeldSteps*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

bool CHeldSteps::Steps(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr)
        return true;
    // A scroll bar moves a view (a scrolled view's own, or a page's window over its rows), never a value.
    return qobject_cast<const QAbstractSlider*>(widget) != nullptr &&
        qobject_cast<const QScrollBar*>(widget) == nullptr;
}

void CHeldSteps::Hold(QWidget* widget, bool held)
{
    if (!Steps(widget))
        return;
    CHeldSteps* hold = HoldOf(widget);
    if (hold == nullptr) {
        if (!held)
            return; // never held: nothing to free
        hold = new CHeldSteps(widget);
    }
    hold->Set(held);
}

bool CHeldSteps::IsHeld(const QWidget* widget)
{
    const CHeldSteps* hold = HoldOf(widget);
    return hold != nullptr && hold->m_held;
}

CHeldSteps::CHeldSteps(QWidget* widget) : QObject(widget)
{
    widget->installEventFilter(this);
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        // A slider's keys and presses on its track or arrows step through actions, which can be undone
        // before the value moves.
        connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider](int action) {
            if (m_held && IsStepAction(action))
                slider->setSliderPosition(slider->value());
        });
    }
}

void CHeldSteps::Set(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    static_cast<QWidget*>(parent())->update();
}

bool CHeldSteps::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // A disabled widget takes no input and looks it already.
    if (!m_held || widget == nullptr || !widget->isEnabled())
        return false;
    bool taken = false;
    switch (event->type()) {
    case QEvent::Wheel: taken = true; break;
    case QEvent::KeyPress:
        taken = qobject_cast<QAbstractSlider*>(widget) == nullptr && IsStepKey(*static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        taken = OnSpinArrow(widget, static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Paint: Paint(widget, event); return true;
    default: break;
    }
    if (taken)
        event->accept(); // it steps nothing, and nothing behind the widget takes it instead
    return taken;
}

void CHeldSteps::Paint(QWidget* widget, QEvent* event) const
{
    static_cast<QObject*>(widget)->event(event); // the widget paints itself as ever
    QPainter painter(widget);
    QColor veil = widget->palette().color(QPalette::Window);
    veil.setAlpha(kVeilAlpha);
    painter.fillRect(widget->rect(), veil);
}
