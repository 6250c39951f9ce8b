/*
 * Paints a drop-down button: a black-edged rectangle in the normal or hover face colour, a
 * down-pointing triangle at the right, and the text elided at the left. Setup stores colours and
 * font, makes the CDropWnd pop-up once and sizes its items to the font. A press toggles the pop-up
 * below the button. A pick selects the item, optionally copies its text, and posts
 * WM_DROPLIST_SELCHANGE to the parent.
 */
#include "controls/DropBtn.h"

#include "controls/DropListBox.h"
#include "platform/Fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CDropBtn::CDropBtn(QWidget* parent) : QAbstractButton(parent), m_font(UiFont(15)) { setCursor(Qt::PointingHandCursor); }

void CDropBtn::Setup(UINT notifyId, int normalFace, int hoverFace, int arrowColour, std::optional<QFont> font)
{
    m_notifyId = notifyId;
    // -1 means keep the current colour. Any other value is taken as a COLORREF.
    if (normalFace != -1)
        m_normalFace = FromColorRef(static_cast<COLORREF>(normalFace));
    if (hoverFace != -1)
        m_hoverFace = FromColorRef(static_cast<COLORREF>(hoverFace));
    if (arrowColour != -1)
        m_arrow = FromColorRef(static_cast<COLORREF>(arrowColour));
    if (font)
        m_font = *font;
    if (!m_drop) {
        m_drop = new CDropWnd(this);
        connect(m_drop, &CDropWnd::Picked, this, &CDropBtn::OnPicked);
    }
    // The item height is the font's line height.
    m_drop->List()->SetListFont(m_font, QFontMetrics(m_font).height());
}

CDropListBox* CDropBtn::List() const { return m_drop ? m_drop->List() : nullptr; }

QRect CDropBtn::DropRect() const
{
    const int count = m_drop ? m_drop->List()->GetCount() : 0;
    // The 16 is used only when there is no pop-up, where the count is 0 and the height falls to
    // the limit.
    const int itemHeight = m_drop ? m_drop->List()->ItemHeight() : 16;
    int height = kDropHeightLimit;
    if (count > 0 && count * itemHeight < kDropHeightLimit)
        height = count * itemHeight;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // Always opens below, sharing the button's last row, whatever the screen space.
    return QRect(topLeft.x(), topLeft.y() + this->height() - 1, width(), height + 1);
}

void CDropBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(m_hover ? m_hoverFace : m_normalFace);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    // The triangle is as wide as 'M' and half that tall, 5 pixels from the right. Its top sits a
    // third of a line below the centred text's top. With w 12, h 18 and height 24, the top is at y
    // 9 and the tip at y 15.
    const int w = fm.horizontalAdvance(QLatin1Char('M'));
    const int h = fm.height();
    const QPointF tl(width() - (w + 5), (height() - h) / 2.0 + h / 3.0);
    QPainterPath arrow;
    arrow.moveTo(tl);
    arrow.lineTo(tl.x() + w, tl.y());
    arrow.lineTo(tl.x() + w / 2.0, tl.y() + w / 2.0);
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_arrow);
    p.setBrush(m_arrow);
    p.drawPath(arrow);
    // Text starts 5 pixels in and ends 5 pixels before the triangle's left edge.
    const QRect textRect(5, 0, width() - (w + 10) - 5, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(text(), Qt::ElideRight, textRect.width()));
}

void CDropBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drop) {
        if (m_drop->IsShown())
            m_drop->hide();
        else
            m_drop->ShowAt(DropRect());
    }
    QAbstractButton::mousePressEvent(event);
}

void CDropBtn::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CDropBtn::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CDropBtn::OnPicked(int index)
{
    CDropListBox* list = m_drop->List();
    // Without copy-text, the caption stays whatever the owner set.
    if (m_copyText)
        setText(list->GetText(index));
    list->SetSelIndex(index);
    update();
    PostWinMessage(parentWidget(), WM_DROPLIST_SELCHANGE, m_notifyId, index);
}
