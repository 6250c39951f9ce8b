// Left-button input to a widget through the window system, as a real pointer gives it: Qt routes it to the
// widget under the pointer (or to the one holding the press), and a window that a modal box blocks gets none
// of it. QTest's widget overloads hand events to the widget directly, blocked or not.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

class WindowMouse
{
public:
    explicit WindowMouse(QWidget* target) : m_target(target) {}

    void Move(QPoint p) const { QTest::mouseMove(Window(), At(p)); }
    void Press(QPoint p) const { QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, At(p)); }
    void Release(QPoint p) const { QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, At(p)); }
    void Click(QPoint p) const
    {
        Press(p);
        Release(p);
    }

private:
    QWindow* Window() const { return m_target->window()->windowHandle(); }
    QPoint At(QPoint p) const { return m_target->mapTo(m_target->window(), p); }

    QWidget* m_target;
};
