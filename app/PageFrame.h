// The frame in which the live pages are shown: a plain bordered panel without tab items.
#pragma once

#include <QWidget>

class CPageFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr unsigned kBackground = 0xEEE4E3; // COLORREF

    explicit CPageFrame(QWidget* parent = nullptr);

    // Where the pages go: everything inside the one-pixel border.
    QRect ClientRect() const { return rect().adjusted(1, 1, -1, -1); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
