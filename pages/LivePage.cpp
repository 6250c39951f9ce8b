#include "pages/LivePage.h"

#include "platform/Color.h"
#include "platform/DialogKeys.h"
#include "platform/Resources.h"

#include <QPainter>

CLivePage::CLivePage(QWidget* parent) : QWidget(parent) {}

void CLivePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(kDialogFace));
    painter.drawPixmap(0, 0, Bitmap(static_cast<UINT>(BackgroundId())));
}

void CLivePage::keyPressEvent(QKeyEvent* event)
{
    if (!TakeDialogKey(this, event))
        QWidget::keyPressEvent(event);
}
