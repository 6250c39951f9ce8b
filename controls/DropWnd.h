// The pop-up of a combo button: a frameless pop-up window owned by the button, holding the drop list.
// It is created hidden; a pick hides it and reports the index, closing without a pick puts the list's
// highlight back on the remembered selection.
#pragma once

#include "platform/WinMessage.h"

#include <QFrame>

class CDropListBox;

inline constexpr UINT WM_DROPLIST_SELCHANGE = WM_USER + 802;
inline constexpr UINT WM_COMBOBTN_MOUSEMOVE = WM_USER + 602;

class CDropWnd : public QFrame
{
    Q_OBJECT
public:
    // The owner (a combo or drop button) is the pop-up's parent, so the pop-up lives as long as it does.
    explicit CDropWnd(QWidget* owner);

    CDropListBox* List() const { return m_list; }
    QWidget* Owner() const { return parentWidget(); }
    bool IsShown() const { return isVisible(); }
    // Shows the pop-up at a rectangle in screen coordinates.
    void ShowAt(const QRect& globalRect);

signals:
    // The user picked an item.
    void Picked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnKeyMoved(int index);

    CDropListBox* m_list;
};
