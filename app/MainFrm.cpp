#include "app/MainFrm.h"

#include "app/AudioView.h"
#include "app/ChildFrm.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QIcon>
#include <QScreen>

CMainFrame::CMainFrame()
{
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setWindowIcon(QIcon(Bitmap(IDB_PROGRAM_ICON)));
    // The window manager adds its decoration around the client area, which is the view's size.
    resize(CAudioView::kWidth, CAudioView::kHeight);
    move(0, 0);
}

void CMainFrame::SetChildFrame(CChildFrame* child)
{
    m_pChild = child;
    setCentralWidget(child);
    QSize least(CAudioView::kWidth, CAudioView::kHeight);
    if (const QScreen* s = screen())
        least = least.boundedTo(s->availableGeometry().size());
    setMinimumSize(least);
}
