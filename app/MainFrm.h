// The main window: a plain frame around the one child frame, with no menu, toolbar or status bar.
#pragma once

#include "platform/AppTitle.h"

#include <QMainWindow>

class CChildFrame;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();

    // Takes the child frame into the frame's client area, where it fills everything (shown maximised).
    // The client area starts at the view's size, which is also the smallest the frame can be made, unless
    // the screen is smaller: then the view scrolls.
    void SetChildFrame(CChildFrame* child);
    CChildFrame* ChildFrame() const { return m_pChild; }

private:
    CChildFrame* m_pChild = nullptr;
};
