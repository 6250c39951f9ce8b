/*
 * Fills the frame with a borderless, margin-free scroll area; SetView then puts the view in it at
 * the view's fixed size.
 */
#include "app/ChildFrm.h"

#include "app/AudioView.h"

#include <QScrollArea>
#include <QVBoxLayout>

CChildFrame::CChildFrame(QWidget* parent) : QWidget(parent), m_pScroll(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    // The view keeps kWidth by kHeight, so a smaller frame shows scroll bars instead of shrinking
    // the view.
    m_pScroll->setWidgetResizable(false);
    m_pScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_pScroll);
}

void CChildFrame::SetView(CAudioView* view)
{
    m_pView = view;
    view->setFixedSize(CAudioView::kWidth, CAudioView::kHeight);
    m_pScroll->setWidget(view);
}
