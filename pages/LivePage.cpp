#include "pages/LivePage.h"

#include "platform/Color.h"
#include "platform/Resources.h"

#include <QKeyEvent>
#include <QPainter>

CLivePage::CLivePage(QWidget* parent) : QWidget(parent) {}

void CLivePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(0xF5ECE5));
    painter.drawPixmap(0, 0, Bitmap(static_cast<UINT>(BackgroundId())));
}

void CLivePage::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape take the focus, so a value being typed commits and the page stays.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
    {
        setFocus();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
