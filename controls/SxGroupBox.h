// A group box that draws its own frame (etched, double or flat) and its title in a title font and
// colour, centred on the frame's top line. Disabled, it draws the frame in the system colours and no
// title.
#pragma once

#include "platform/Color.h"

#include <QFont>
#include <QWidget>

#include <utility>

class CSxGroupBox : public QWidget
{
    Q_OBJECT
public:
    enum Alignment : unsigned { AlignLeft = 0x100, AlignRight = 0x200, AlignCenter = 0x300 };
    enum BoxStyle : int { Etched = 11, Double = 12, Flat = 0x8000 };

    explicit CSxGroupBox(QWidget* parent = nullptr, const QString& title = QString());

    void SetTitle(const QString& text, bool redraw = true);
    QString Title() const { return m_title; }
    // 0 takes the matching system colour.
    void SetBorderColors(COLORREF c1, COLORREF c2, bool redraw = true);
    void GetBorderColors(COLORREF* c1, COLORREF* c2) const;
    void SetTitleColor(COLORREF colour, bool redraw = true);
    COLORREF TitleColor() const { return m_titleColour; }
    void SetTitleFont(const QFont& font);
    QFont TitleFont() const { return m_titleFont; }
    // Anything but left, right or centre gives left.
    void SetAlignment(unsigned alignment);
    unsigned GetAlignment() const { return m_alignment; }
    void SetTitleIndent(int indent, int offset);
    // Anything but etched, double or flat gives etched.
    void SetBoxStyle(int style);
    int GetBoxStyle() const { return m_boxStyle; }
    void SetNoTitle(bool noTitle) { m_noTitle = noTitle; }
    void SetBorderWidth(int width) { m_borderWidth = width; }

    // Ends of the title's gap in the top line, for a frame from left to right (exclusive) and a title
    // of a width.
    static std::pair<int, int> TitleSpan(int frameLeft, int frameRight, int titleWidth, unsigned alignment, int indent);

    static COLORREF SystemShadow() { return 0xA0A0A0; }
    static COLORREF SystemHighlight() { return 0xFFFFFF; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_border1 = SystemShadow();
    COLORREF m_border2 = SystemHighlight();
    bool m_noTitle = false;
    int m_borderWidth = 1;
    COLORREF m_titleColour = 0x000080;
    QFont m_titleFont;
    QString m_title;
    unsigned m_alignment = AlignCenter;
    int m_indent = 8;
    int m_offset = 0;
    int m_boxStyle = Etched;
};
