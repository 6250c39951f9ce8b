// A push button painted from bitmaps, one per state, with a checked state of its own that selects a
// second set, a disabled pair, pointer tracking and the hand cursor. A click reaches the parent as
// clicked(); clicking does not check the button (screens call SetChecked from their handlers).
#pragma once

#include "platform/Color.h"

#include <QAbstractButton>
#include <QFont>

#include <array>
#include <optional>

using UINT = unsigned int;

class CBitButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CBitButton(QWidget* parent = nullptr);

    // A checked id of 0 takes the matching unchecked id. The button takes the size of its bitmap.
    void SetBitmaps(UINT normal, UINT hover, UINT down, UINT checkedNormal = 0, UINT checkedHover = 0,
                    UINT checkedDown = 0);
    void SetDisabledBitmaps(UINT unchecked, UINT checked);
    // 0 is black, never "same as unchecked".
    void SetTextColors(COLORREF normal, COLORREF hover, COLORREF down, COLORREF checkedNormal = 0,
                       COLORREF checkedHover = 0, COLORREF checkedDown = 0);
    // An unset checked font takes the matching unchecked one; unset means the button's own font.
    void SetFonts(std::optional<QFont> normal, std::optional<QFont> hover, std::optional<QFont> down,
                  std::optional<QFont> checkedNormal = {}, std::optional<QFont> checkedHover = {},
                  std::optional<QFont> checkedDown = {});
    void SetTextOffset(bool on, int offset);

    // Never notifies.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    // Repaints the button together with what lies behind it.
    void RedrawWithParent();

    bool IsHover() const { return m_hover; }
    bool IsDown() const { return m_down; }
    // The bitmap id the current state draws (0: the face colour).
    UINT CurrentBitmap() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int StateIndex() const; // 0 normal, 1 hover, 2 down
    void FitToBitmap();

    std::array<UINT, 3> m_bitmaps{};
    std::array<UINT, 3> m_checkedBitmaps{};
    std::array<UINT, 2> m_disabledBitmaps{}; // unchecked, checked
    std::array<COLORREF, 3> m_colors{};
    std::array<COLORREF, 3> m_checkedColors{};
    std::array<std::optional<QFont>, 3> m_fonts{};
    std::array<std::optional<QFont>, 3> m_checkedFonts{};
    bool m_checked = false;
    bool m_hover = false;
    bool m_down = false;
    bool m_textOffsetOn = false;
    int m_textOffset = 4;
};
