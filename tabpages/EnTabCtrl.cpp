/*
 * Wraps a QTabBar over a framed grey area. The bar is kept in place on resize, and the frame is
 * painted under it. Only user tab changes reach selChanged, because insertion and SetCurSel block
 * the bar's signals.
 */
#include "tabpages/EnTabCtrl.h"

#include "platform/Fonts.h"
#include "tabpages/BlockStyle.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>

namespace {
constexpr int kBarHeight = 22;
} // namespace

CEnTabCtrl::CEnTabCtrl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setFont(UiFont(15));
    m_bar->setExpanding(false);
    m_bar->setDrawBase(false);
    m_bar->setFocusPolicy(Qt::NoFocus);
    connect(m_bar, &QTabBar::currentChanged, this, &CEnTabCtrl::selChanged);
}

int CEnTabCtrl::InsertItem(int index, const QString& text)
{
    // Inserting can move the current index, and the blocker keeps that from being reported as a
    // user choice.
    const QSignalBlocker quiet(m_bar);
    // A tab's '&' is a character of its text (" Gain&Delay "), not a mnemonic.
    return m_bar->insertTab(index, QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
}

int CEnTabCtrl::GetItemCount() const { return m_bar->count(); }

QString CEnTabCtrl::ItemText(int index) const
{
    // Undoes the doubling done on insert, so "Gain&&Delay" reads back as "Gain&Delay".
    return m_bar->tabText(index).replace(QLatin1String("&&"), QLatin1String("&"));
}

void CEnTabCtrl::SetCurSel(int index)
{
    const QSignalBlocker quiet(m_bar);
    m_bar->setCurrentIndex(index);
}

int CEnTabCtrl::GetCurSel() const { return m_bar->currentIndex(); }

// Pages sit 5 pixels in from the sides and bottom and 25 from the top, clear of the 22-high bar.
QRect CEnTabCtrl::PageRect() const { return rect().adjusted(5, 25, -5, -5); }

void CEnTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(kTabBackground));
    painter.setPen(FromColorRef(0x9C8C84));
    // The frame starts at the bar's bottom edge.
    painter.drawRect(rect().adjusted(0, kBarHeight, -1, -1));
}

// The bar is one pixel taller than kBarHeight, so it overlaps the frame's top line and the tabs
// sit on it.
void CEnTabCtrl::resizeEvent(QResizeEvent*) { m_bar->setGeometry(2, 0, width() - 4, kBarHeight + 1); }
