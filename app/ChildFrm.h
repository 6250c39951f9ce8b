// The child frame that holds the main view: no caption, border or sizing frame; it always fills the main
// frame's client area.
#pragma once

#include <QWidget>

class CAudioView;

class CChildFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Takes ownership of the view and lets it fill the frame.
    void SetView(CAudioView* view);
    CAudioView* View() const { return m_pView; }

private:
    CAudioView* m_pView = nullptr;
};
