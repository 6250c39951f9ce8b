// The container's tab control: a row of tabs over a framed area in the tab grey, with the pages as its
// children. Only a user's choice of tab is reported; selecting a tab from code is silent.
#pragma once

#include <QWidget>

class QTabBar;

class CEnTabCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CEnTabCtrl(QWidget* parent = nullptr);

    int InsertItem(int index, const QString& text);
    int GetItemCount() const;
    QString ItemText(int index) const;
    // Silent.
    void SetCurSel(int index);
    int GetCurSel() const;
    QTabBar* Bar() const { return m_bar; }
    // Where the pages go.
    QRect PageRect() const;

signals:
    void selChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_bar;
};
