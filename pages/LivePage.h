// Common ground of the four live pages: the dialog background, the language's background bitmap at the
// origin, and keys that never close a page.
#pragma once

#include <QWidget>

class CLivePage : public QWidget
{
    Q_OBJECT
public:
    explicit CLivePage(QWidget* parent = nullptr);

signals:
    // Emitted by every refresh, after the page has reloaded itself from the model.
    void pageRefreshed();

protected:
    // Resource id of the background to paint now; 0 paints the plain dialog background only.
    virtual int BackgroundId() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
