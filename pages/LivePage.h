// Common ground of the live pages: what a page is bound to (the program it edits, the page selection it
// takes its channel from, the host it asks for device requests), one refresh and one language call, the
// dialog background with the language's background bitmap, and keys that never close a page.
#pragma once

#include <QWidget>

class CAudio_Data;
class IPageHost;
struct CPageSelection;

class CLivePage : public QWidget
{
    Q_OBJECT
public:
    explicit CLivePage(QWidget* parent = nullptr);

    // The binding lasts for the page's life: a loaded program is copied into the same objects, and the
    // selection record is rewritten, never replaced, by whoever selects pages.
    void Bind(CAudio_Data* data, const CPageSelection* selection, IPageHost* host);

    // Reloads every control from the model without raising a change flag or notifying anyone.
    void RefreshPage();
    // Re-texts the page for g_nLanguage.
    void SetLanguage();
    // Draws ahead what the page's first showing in the present language would otherwise draw.
    void Prepare();

    CAudio_Data* Data() const { return m_pData; }
    const CPageSelection* Selection() const { return m_pSelection; }
    IPageHost* Host() const { return m_pHost; }
    // Channel of the selection, 0 while unbound.
    int Channel() const;

signals:
    // Emitted by every refresh, after the page has reloaded itself from the model.
    void pageRefreshed();

protected:
    // The page's own reload; called only while the page is bound.
    virtual void OnRefresh() {}
    virtual void OnLanguage() {}
    // The page's graph reports a dragged filter (WM_GRAPH_POINT_MOVED, wParam = its index); called only while
    // the page is bound.
    virtual void OnCurvePoint(int /*filter*/) {}
    bool event(QEvent* event) override;
    // Resource id of the background to paint now; 0 paints the plain dialog background only.
    virtual int BackgroundId() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CAudio_Data* m_pData = nullptr;
    const CPageSelection* m_pSelection = nullptr;
    IPageHost* m_pHost = nullptr;
};
