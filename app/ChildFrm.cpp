#include "app/ChildFrm.h"

#include "app/AudioView.h"

#include <QVBoxLayout>

CChildFrame::CChildFrame(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void CChildFrame::SetView(CAudioView* view)
{
    m_pView = view;
    layout()->addWidget(view);
}
