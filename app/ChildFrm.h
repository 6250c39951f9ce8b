// The child frame that holds the main view: no caption, border or sizing frame; it always fills the main
// frame's client area. The view keeps its own size and scrolls when the frame is smaller, as a form does.
#pragma once

#include <QWidget>

class CAudioView;
class QScrollArea;

class CChildFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Takes ownership of the view at its fixed size.
    void SetView(CAudioView* view);
    CAudioView* View() const { return m_pView; }
    QScrollArea* ScrollArea() const { return m_pScroll; }

private:
    QScrollArea* m_pScroll = nullptr;
    CAudioView* m_pView = nullptr;
};
