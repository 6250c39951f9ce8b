// A label that draws only its text, so whatever lies behind it shows through. How the text is placed
// (alignment, one line or word-wrapped, ellipsis, & as a mnemonic) follows the static style bits it is
// given, as a dialog template would give them.
#pragma once

#include "platform/Color.h"

#include <QLabel>

class CTransparentStatic : public QLabel
{
    Q_OBJECT
public:
    // Static style bits that change the drawing.
    static constexpr unsigned SS_CENTER = 0x1;
    static constexpr unsigned SS_RIGHT = 0x2;
    static constexpr unsigned SS_NOPREFIX = 0x80;
    static constexpr unsigned SS_CENTERIMAGE = 0x200;
    static constexpr unsigned SS_ENDELLIPSIS = 0x4000;
    static constexpr unsigned SS_PATHELLIPSIS = 0x8000;
    static constexpr unsigned SS_WORDELLIPSIS = 0xC000;

    explicit CTransparentStatic(QWidget* parent = nullptr);

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    // Sets the text only when it differs, so an unchanged text repaints nothing.
    virtual void SetText(const QString& text);
    void SetStaticStyle(unsigned style);
    unsigned StaticStyle() const { return m_style; }

    struct TextFormat
    {
        int flags;               // Qt::AlignmentFlag and Qt::TextFlag
        Qt::TextElideMode elide; // Qt::ElideNone for none
        bool operator==(const TextFormat&) const = default;
    };
    static TextFormat FormatFor(unsigned style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_textColour = 0x000000;
    unsigned m_style = 0;
};
