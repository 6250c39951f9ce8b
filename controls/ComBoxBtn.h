// A skinned button that works as a combo box: the caption shows the chosen item, a click opens the
// drop list below the button (above it near the bottom of the screen's work area), a pick posts
// WM_DROPLIST_SELCHANGE (notify id, index) to the parent, and the wheel steps through the items.
// The button keeps one current index, the list's remembered selection.
#pragma once

#include "controls/DropWnd.h"
#include "controls/SteppingControl.h"
#include "platform/Color.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>

class CDropListBox;

class CComBoxBtn : public QAbstractButton, public CSteppingControl
{
    Q_OBJECT
public:
    explicit CComBoxBtn(QWidget* parent = nullptr);

    // The button takes the size of the normal bitmap.
    void SetBitmaps(UINT normal, UINT hover);
    void SetDisabledBitmap(UINT id) { m_disabledBitmap = id; }
    void SetTextColors(COLORREF normal, COLORREF hover);
    void SetMarked(bool marked);
    void SetMarkedLook(UINT bitmapId, COLORREF colour);
    void SetFonts(const QFont& normal, const QFont& hover);
    void SetHoverFocus(bool on) { m_hoverFocus = on; }

    // Makes the (hidden) pop-up, as wide as the button is now. The parent argument is not used: notices
    // go to the button's parent widget.
    bool CreateDropList(QWidget* parent, UINT notifyId);
    void AddString(const QString& text);
    void InsertString(int index, const QString& text);
    void ResetContent();
    int GetCount() const;
    // Selects an item and shows its text, without notice. An index out of range leaves none selected.
    void SetCurSel(int index);
    // The current index, -1 when none.
    int GetCurSel() const;
    // Blocked steps: the wheel steps nothing while the item it would step from is not the one to step from
    // yet, and the caption shows it in the disabled colour. A pick from the list works as before.
    void SetStepsBlocked(bool blocked) override;
    bool StepsBlocked() const override { return m_stepsBlocked; }

    CDropWnd* DropWnd() const { return m_drop; }
    CDropListBox* List() const;
    // Where the list opens, in screen coordinates.
    QRect DropRect() const;
    static constexpr int kDropHeightLimit = 130;
    bool IsHover() const { return m_hover; }
    // The bitmap id the current state draws (0: the face colour).
    UINT CurrentBitmap() const;
    QColor CurrentTextColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OpenList();
    void OnPicked(int index);

    UINT m_normalBitmap = 0;
    UINT m_hoverBitmap = 0;
    UINT m_markedBitmap = 0; // stored, never drawn
    UINT m_disabledBitmap = 0;
    COLORREF m_normalColour = 0xFFFFFF;
    COLORREF m_hoverColour = 0xFFFFFF;
    COLORREF m_markedColour = 0x0000FF;
    COLORREF m_disabledColour = 0x9B9B9B;
    QFont m_normalFont;
    QFont m_hoverFont;
    bool m_marked = false;
    bool m_hover = false;
    bool m_hoverFocus = false;
    bool m_stepsBlocked = false;
    QPointer<CDropWnd> m_drop;
    int m_dropWidth = 0;
    UINT m_notifyId = 0;
    int m_wheelSum = 0;
    QPoint m_lastMouse{-1, -1};
};
