#include "controls/TabCtrlEx.h"

#include "platform/Color.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

CTabCtrlEx::CTabCtrlEx(QWidget* parent) : QTabWidget(parent) {}

void CTabCtrlEx::paintEvent(QPaintEvent*)
{
    // Our face everywhere, the pane's frame as a plain line: the style's own frame would paint its
    // panel over the face.
    QPainter p(this);
    p.fillRect(rect(), FromColorRef(kFace));
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QRect pane = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(pane.adjusted(0, 0, -1, -1));
}
