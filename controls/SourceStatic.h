// A label on a green face: the text centred on one line in its text colour. The colour given to SetColor
// is kept but the face is always green.
#pragma once

#include "platform/Color.h"

#include <QLabel>

class CSourceStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CSourceStatic(QWidget* parent = nullptr);

    void SetTextColor(COLORREF colour);
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return m_colour; }

    static constexpr COLORREF kFace = 0x00FF00;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_colour = kFace;
    COLORREF m_textColour = 0x000000;
};
