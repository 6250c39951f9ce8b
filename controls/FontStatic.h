// A text label painted in Arial at a chosen height and colour, optionally on a filled background.
#pragma once

#include "platform/Color.h"

#include <QWidget>

class CFontStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CFontStatic(QWidget* parent = nullptr);

    // Turns the fill on.
    void SetBackgroundColor(COLORREF colour);
    // Only the height and the colour change the drawing; the face is always Arial, regular.
    void SetFontStyle(const QString& face, int height, COLORREF textColour, unsigned styleFlags);
    void SetTextColor(COLORREF colour);
    void SetText(const QString& text);
    QString Text() const { return m_text; }
    void SetCentered(bool centred);

    int TextHeight() const { return m_height; }
    QColor TextColour() const { return FromColorRef(m_textColour); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_face = QStringLiteral("Arial");
    COLORREF m_textColour = 0x000000;
    COLORREF m_background = 0;
    bool m_fill = false;
    int m_height = 16;
    unsigned m_styleFlags = 1; // bold, stored only
    bool m_centred = false;
};
