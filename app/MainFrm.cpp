#include "app/MainFrm.h"

#include "app/ChildFrm.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QIcon>

CMainFrame::CMainFrame()
{
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setWindowIcon(QIcon(Bitmap(IDB_PROGRAM_ICON)));
    // The window manager adds its decoration around this; the client area is what the view needs.
    setGeometry(0, 0, kStartWidth, kStartHeight);
}

void CMainFrame::SetChildFrame(CChildFrame* child)
{
    m_pChild = child;
    setCentralWidget(child);
}
