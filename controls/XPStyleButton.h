// A push button drawn without bitmaps: a solid face in one of two colours (chosen by the colour flag)
// with a bold caption in the matching caption colour, moved one pixel right and down while pressed.
// The soft look (a vertical gradient with coloured edges while the pointer is over it or it has the
// focus) belongs to subclasses that turn the solid face off.
#pragma once

#include "platform/Color.h"

#include <QAbstractButton>
#include <QFont>

#include <array>

class CXPStyleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CXPStyleButton(QWidget* parent = nullptr);

    void SetTextColors(COLORREF first, COLORREF second);
    // Takes effect at the next repaint.
    void SetFaceColors(COLORREF first, COLORREF second);
    // true: the first face and caption colour.
    void SetColorFlag(bool first);
    bool GetColorFlag() const { return m_colorFlag; }
    // Kept with the button; the drawing does not use it.
    void SetCaptionFlag(bool white);
    COLORREF CaptionColour() const { return m_captionColour; }

    bool IsHover() const { return m_hover; }
    QColor FaceColour() const { return m_colorFlag ? m_faces[0] : m_faces[1]; }
    QColor CaptionTextColour() const { return m_colorFlag ? m_captionColours[0] : m_captionColours[1]; }

    // Colour i (0-63) of the gradient face, top to bottom.
    static QColor GradientColour(int i, bool hover, bool pressedLook);

protected:
    void SetSolid(bool solid)
    {
        m_solid = solid;
        update();
    }
    // Pressed look: focused or held.
    bool PressedLook() const { return hasFocus() || isDown(); }

    virtual void DrawGradientFace(QPainter& p, const QRect& r);
    virtual void DrawEdges(QPainter& p, const QRect& r);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont m_font;
    std::array<QColor, 2> m_faces{QColor(0, 0, 255), QColor(255, 0, 0)};
    std::array<QColor, 2> m_captionColours{QColor(0, 0, 0), QColor(255, 255, 255)};
    COLORREF m_captionColour = 0xFFFFFF;
    bool m_colorFlag = true;
    bool m_solid = true;
    bool m_hover = false;
};
