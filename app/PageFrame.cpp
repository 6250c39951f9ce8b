/*
 * Paints the page frame: the whole widget in the background colour, then a one-pixel border along
 * its inside edge.
 */
#include "app/PageFrame.h"

#include "platform/Color.h"

#include <QPainter>

CPageFrame::CPageFrame(QWidget* parent) : QWidget(parent) {}

void CPageFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(kBackground));
    painter.setPen(FromColorRef(0x9C8C84));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
