// A blinking lamp: on every tick of its period it draws itself dark, then bright, then dark again, as a
// circle or a square in one of four colours. With blink off it draws one more tick and then stays as
// drawn. Before its first tick it shows nothing of its own.
#pragma once

#include <QTimer>
#include <QWidget>

using UINT = unsigned int;

class CDynamicLED : public QWidget
{
    Q_OBJECT
public:
    enum Colour : UINT { Red = 2001, Green = 2002, Blue = 2003, Yellow = 2004 };
    enum Shape : UINT { Circle = 3001, Square = 3002 };

    explicit CDynamicLED(QWidget* parent = nullptr);

    // Takes the place of a placeholder widget: the lamp becomes a child covering it, then starts as
    // ResetLED does.
    void SetLED(QWidget* placeholder, UINT colour, UINT shape, int period);
    // Stores the codes and the period (also as the saved period) and restarts the ticks; a period of 0
    // or less stops them.
    void ResetLED(UINT colour, UINT shape, int period);
    void SwitchOn();
    void SwitchOff();
    void SetBlink(bool blink) { m_blink = blink; }

    int Period() const { return m_period; }
    int SavedPeriod() const { return m_savedPeriod; }
    bool IsTicking() const { return m_timer.isActive(); }
    // 0: the next tick draws dark; 1: bright.
    int Phase() const { return m_phase; }
    // What is drawn: nothing yet, dark or bright.
    enum class Shown { Nothing, Dark, Bright };
    Shown Showing() const { return m_shown; }

    // One tick of the blink timer.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UINT m_colour = Red;
    UINT m_shape = Circle;
    int m_phase = 0;
    int m_period = 0;
    int m_savedPeriod = 0;
    bool m_blink = true;
    Shown m_shown = Shown::Nothing;
    QTimer m_timer;
};
