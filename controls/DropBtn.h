// A drop-down button drawn without bitmaps: a face, a down arrow and the caption, opening the same
// pop-up list as the combo button, always below itself.
#pragma once

#include "controls/DropWnd.h"
#include "platform/Color.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>

#include <optional>

class CDropListBox;

class CDropBtn : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CDropBtn(QWidget* parent = nullptr);

    // Colours of -1 take the defaults; no font takes Arial of height 15.
    void Setup(UINT notifyId, int normalFace = -1, int hoverFace = -1, int arrowColour = -1,
               std::optional<QFont> font = std::nullopt);
    void SetCopyText(bool on) { m_copyText = on; }

    CDropListBox* List() const;
    CDropWnd* DropWnd() const { return m_drop; }
    QRect DropRect() const;
    static constexpr int kDropHeightLimit = 100;
    bool IsHover() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnPicked(int index);

    UINT m_notifyId = 0;
    QColor m_normalFace{255, 217, 205};
    QColor m_hoverFace{233, 229, 255};
    QColor m_arrow{0, 255, 0};
    QFont m_font;
    bool m_hover = false;
    bool m_copyText = true;
    QPointer<CDropWnd> m_drop;
};
