// A progress bar painted as a colour gradient cut off at the current position, with an optional
// percentage text.
#pragma once

#include "platform/Color.h"

#include <QWidget>

#include <vector>

class CGradientProgressCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    // The position becomes the lower bound.
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    // Cut to the upper bound, not to the lower one.
    void SetPos(int pos);
    int GetPos() const { return m_pos; }
    int GetUpper() const { return m_upper; }
    int GetLower() const { return m_lower; }
    void SetStep(int step) { m_step = step; }
    void StepIt();
    void SetStartColor(COLORREF c) { Repaint(m_start, c); }
    void SetEndColor(COLORREF c) { Repaint(m_end, c); }
    void SetBkColor(COLORREF c) { Repaint(m_background, c); }
    void SetTextColor(COLORREF c) { Repaint(m_text, c); }
    void ShowPercent(bool on) { Repaint(m_showPercent, on); }
    void SetVertical(bool vertical) { Repaint(m_vertical, vertical); }

    struct Band
    {
        int from; // first pixel along the bar
        int to;   // one past the last
        QColor colour;
    };
    // The bands that make up the bar for a control extent and bar length: the gradient bands up to the
    // first one that passes the length, then the background to the far edge (when the bar stops short).
    static std::vector<Band> Bands(int extent, int length, COLORREF start, COLORREF end, COLORREF background);
    // Bar length in pixels for the current position; -1 when no bar is drawn.
    int BarLength(int extent) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A look setting changed: the bar is painted again.
    template <typename T>
    void Repaint(T& setting, T value)
    {
        setting = value;
        update();
    }

    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_pos = 0;
    COLORREF m_start = 0x0000FF;
    COLORREF m_end = 0xFF0000;
    COLORREF m_background;
    COLORREF m_text = 0xFFFFFF;
    bool m_showPercent = false;
    bool m_vertical = false;
};
