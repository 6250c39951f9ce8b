/*
 * Supplies what every live page shares. Bind stores the data, the selection and the host.
 * RefreshPage and the graph messages call the subclass's hooks only while data and selection are
 * both set. SetLanguage re-texts the page and then each graph that is a direct child. Painting
 * fills the dialog face and draws the background bitmap that the subclass chooses, and keys go to
 * TakeDialogKey first.
 */
#include "pages/LivePage.h"

#include "model/DataDefine.h"
#include "pages/CFStatic.h"
#include "platform/Color.h"
#include "platform/DialogKeys.h"
#include "platform/Resources.h"

#include <QPainter>

CLivePage::CLivePage(QWidget* parent) : QWidget(parent) {}

void CLivePage::Bind(CAudio_Data* data, const CPageSelection* selection, IPageHost* host)
{
    m_pData = data;
    m_pSelection = selection;
    m_pHost = host;
}

int CLivePage::Channel() const { return m_pSelection != nullptr ? m_pSelection->nChannel : 0; }

void CLivePage::RefreshPage()
{
    // While unbound, the page still repaints and emits pageRefreshed.
    if (m_pData != nullptr && m_pSelection != nullptr)
        OnRefresh();
    update();
    emit pageRefreshed();
}

void CLivePage::SetLanguage()
{
    OnLanguage();
    // Only direct-child graphs are re-texted; graphs nested deeper are not found.
    for (CCFStatic* graph : findChildren<CCFStatic*>(Qt::FindDirectChildrenOnly))
        graph->SetLanguage();
    update();
}

void CLivePage::Prepare()
{
    for (CCFStatic* graph : findChildren<CCFStatic*>(Qt::FindDirectChildrenOnly))
        graph->Prepare();
}

void CLivePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(kDialogFace));
    // Zero skips the bitmap and leaves the plain face.
    if (const int id = BackgroundId(); id != 0)
        DrawBitmap(painter, QPoint(0, 0), static_cast<UINT>(id));
}

void CLivePage::keyPressEvent(QKeyEvent* event)
{
    if (!TakeDialogKey(this, event))
        QWidget::keyPressEvent(event);
}

bool CLivePage::event(QEvent* e)
{
    if (e->type() == WinMessageEvent::EventType()) {
        if (const auto* m = static_cast<WinMessageEvent*>(e); m->msg == WM_GRAPH_POINT_MOVED) {
            if (m_pData != nullptr && m_pSelection != nullptr)
                OnCurvePoint(static_cast<int>(m->wParam));
            // The graph message is consumed even while the page is unbound, so it never reaches
            // QWidget::event.
            return true;
        }
    }
    return QWidget::event(e);
}
