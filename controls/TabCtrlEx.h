// A tab control whose face behind the tabs and the pages is its own light blue-grey.
#pragma once

#include <QTabWidget>

class CTabCtrlEx : public QTabWidget
{
    Q_OBJECT
public:
    explicit CTabCtrlEx(QWidget* parent = nullptr);

    static constexpr unsigned kFace = 0xEEE4E3; // a COLORREF: RGB 227, 228, 238

protected:
    void paintEvent(QPaintEvent* event) override;
};
