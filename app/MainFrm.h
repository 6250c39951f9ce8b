// The main window: a plain frame around the one child frame, with no menu, toolbar or status bar.
#pragma once

#include <QMainWindow>

class CChildFrame;

inline constexpr const char* kAppTitle = "Sonavelt V6.4.0";

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kStartWidth = 1013;
    static constexpr int kStartHeight = 703;

    CMainFrame();

    // Takes the child frame into the frame's client area, where it fills everything (shown maximised).
    void SetChildFrame(CChildFrame* child);
    CChildFrame* ChildFrame() const { return m_pChild; }

private:
    CChildFrame* m_pChild = nullptr;
};
