/*
 * Draws a checkable button through the current style as a radio button or a check box, in a set
 * text colour and with no background fill. One helper builds the style option from the checked,
 * down and colour state, and both the size hint and the paint use it, so the measured look and the
 * painted look agree.
 */
#include "controls/ButtonRadio.h"

#include <QPainter>
#include <QStyleOptionButton>

CButtonRadio::CButtonRadio(Kind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind)
{
    setCheckable(true);
    setAutoExclusive(kind == Kind::Radio);
    // Paired with paintEvent filling nothing, so the parent's pixels stay under the widget.
    setAttribute(Qt::WA_NoSystemBackground);
}

void CButtonRadio::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    update();
}

void CButtonRadio::InitOption(QStyleOptionButton* option) const
{
    option->initFrom(this);
    option->text = text();
    option->state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (isDown())
        option->state |= QStyle::State_Sunken;
    // Both text roles get the colour, so the label takes it whichever role the style reads.
    option->palette.setColor(QPalette::WindowText, FromColorRef(m_textColour));
    option->palette.setColor(QPalette::ButtonText, FromColorRef(m_textColour));
}

QSize CButtonRadio::sizeHint() const
{
    QStyleOptionButton option;
    InitOption(&option);
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    const auto type = m_kind == Kind::Radio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox;
    const auto pm = m_kind == Kind::Radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
    // Contents are the indicator width, a 4-pixel gap and the text width, at the text's height,
    // and the style adds its own margins. For example, a 13-pixel indicator and 60-pixel text give
    // 77 before padding.
    const QSize contents(style()->pixelMetric(pm, &option, this) + 4 + textSize.width(), textSize.height());
    return style()->sizeFromContents(type, &option, contents, this);
}

void CButtonRadio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton option;
    InitOption(&option);
    // Nothing fills the background: the page shows through.
    style()->drawControl(m_kind == Kind::Radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option, &p, this);
}

// A press anywhere in the widget counts as a hit, text included.
bool CButtonRadio::hitButton(const QPoint& pos) const { return rect().contains(pos); }
