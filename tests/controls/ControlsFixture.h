// Shared pieces of the control tests: the painted bitmap set installed, a parent window that records
// the window messages its controls post, and real wheel events.
#pragma once

#include "platform/WinMessage.h"
#include "res/BitmapSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

struct Msg
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Msg&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Msg& m)
{
    return os << "{" << (m.msg - WM_USER) << "+WM_USER, " << m.wParam << ", " << m.lParam << "}";
}

// A top-level window that keeps every window message that reaches it.
class RecordingParent : public QWidget
{
public:
    RecordingParent()
    {
        resize(400, 300);
        move(0, 0);
    }

    // Delivers what was posted so far and returns it; the record is emptied.
    std::vector<Msg> Take()
    {
        QCoreApplication::sendPostedEvents();
        return std::exchange(messages, {});
    }

    std::vector<Msg> messages;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == WinMessageEvent::EventType()) {
            const auto* m = static_cast<WinMessageEvent*>(e);
            messages.push_back({m->msg, m->wParam, m->lParam});
            return true;
        }
        return QWidget::event(e);
    }
};

class ControlsTest : public ::testing::Test
{
protected:
    // The pointer is process-wide: a test that left it over a control would have the control in the next
    // test's window, shown at the same place, enter hovered. Every test starts with it outside its windows.
    void SetUp() override
    {
        InstallBitmapSet();
        QCursor::setPos(kAway);
        QCoreApplication::processEvents();
    }

    static constexpr QPoint kAway{780, 580}; // on the offscreen screen, clear of the 400 x 300 parent at (0, 0)
};

// A wheel turn over a widget; +120 is one notch away from the user.
inline void Wheel(QWidget* w, int delta, QPoint at = QPoint(2, 2))
{
    QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The pixels of one colour in an image, or in an area of it.
inline int CountColour(const QImage& img, QColor c, QRect area = {})
{
    if (area.isNull())
        area = img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}
