// A press that a modal box cuts off: the box blocks the window, which never gets the release, so the widget
// holding the press (the one that took it) gets one when the box opens, where the pointer was last seen on
// it (or off it, for a button or an item view's cell, which then click nothing). The watcher is the
// application's, installed by the test entry point as the program installs it; widgets need no code of their
// own. A widget with no press held gets nothing (nor does one whose release went to a pop-up), and after the
// box the next press and release work as usual.
#include "platform/MessageBox.h"
#include "support/ModalBoxWatcher.h"
#include "support/WindowMouse.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDial>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Records the left-button presses and releases it gets, with where and whether a box was open then.
class PressRecorder : public QWidget
{
public:
    struct Got
    {
        QEvent::Type type;
        QPoint at;
        bool boxOpen;
    };
    std::vector<Got> got;

protected:
    void mousePressEvent(QMouseEvent* e) override { Record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { Record(e); }

private:
    void Record(QMouseEvent* e)
    {
        if (e->button() == Qt::LeftButton)
            got.push_back({e->type(), e->position().toPoint(), QApplication::activeModalWidget() != nullptr});
    }
};

// Records the left releases a stock widget gets, as its own handler gets them.
class ReleaseLog : public QObject
{
public:
    explicit ReleaseLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QPoint> got;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            got.push_back(static_cast<QMouseEvent*>(e)->position().toPoint());
        return false;
    }
};

class HeldPressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetNotifier(nullptr); // the real, modal box
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Shows a widget of the window where the cases press on it.
    static std::unique_ptr<QWidget> Shown(QWidget* widget)
    {
        widget->setGeometry(10, 10, 150, 150);
        widget->setFocusPolicy(Qt::NoFocus); // a button with the focus comes up when its window loses it
        widget->show();
        return std::unique_ptr<QWidget>(widget);
    }

    QWidget window;
};

TEST_F(HeldPressTest, ADragCutOffByABoxEndsOnceWhereThePointerWasLastSeen)
{
    auto* control = new PressRecorder;
    control->setParent(&window);
    control->setGeometry(10, 10, 200, 150);
    control->show();
    const WindowMouse mouse(control);
    mouse.Move({20, 20});
    mouse.Press({20, 20});
    mouse.Move({60, 45});
    EXPECT_EQ(ShowBoxWhile([&] {
                  mouse.Release({90, 90}); // the box blocks the window: this goes nowhere
              }),
              1);
    ASSERT_EQ(control->got.size(), 2u);
    EXPECT_EQ(control->got[1].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(control->got[1].at, QPoint(60, 45));
    EXPECT_TRUE(control->got[1].boxOpen) << "the gesture ends as the box opens";

    // After the box: nothing more, and the next click is a click.
    mouse.Move({70, 70});
    EXPECT_EQ(ShowBoxWhile([] {}), 1) << "no press held: a box changes nothing";
    ASSERT_EQ(control->got.size(), 2u);
    mouse.Click({30, 30});
    ASSERT_EQ(control->got.size(), 4u);
    EXPECT_EQ(control->got[2].type, QEvent::MouseButtonPress);
    EXPECT_EQ(control->got[3].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(control->got[3].at, QPoint(30, 30));
}

TEST_F(HeldPressTest, AButtonCutOffByABoxComesUpWithoutClicking)
{
    auto* button = new QPushButton(QStringLiteral("Call"), &window);
    button->setGeometry(10, 10, 100, 30);
    button->setFocusPolicy(Qt::NoFocus); // a button with the focus comes up when its window loses it
    button->show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const WindowMouse mouse(button);
    mouse.Press({50, 15});
    ASSERT_TRUE(button->isDown());
    EXPECT_EQ(ShowBoxWhile([&] { mouse.Release({50, 15}); }), 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(clicked.count(), 0);

    mouse.Click({50, 15});
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(HeldPressTest, StockWidgetsGetTheReleaseTheirBlockedWindowNeverGets)
{
    struct Case
    {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
        QPoint press;
        QPoint drag;                        // where the pointer goes while the button is held
        bool popup;                         // a pop-up opened by the press takes the release before the box
        std::optional<QPoint> release;      // what the widget gets as the box opens
        std::function<bool(QWidget*)> held; // the widget's own sign that its gesture runs
    };
    const Case cases[] = {
        {"check box",
         [](QWidget* p) { return new QCheckBox(QStringLiteral("Bypass"), p); },
         {8, 75},
         {10, 76},
         false,
         QPoint(-1, -1),
         [](QWidget* w) { return static_cast<QCheckBox*>(w)->isDown(); }},
        {"dial",
         [](QWidget* p) { return new QDial(p); },
         {20, 75},
         {75, 10},
         false,
         QPoint(75, 10),
         [](QWidget* w) { return static_cast<QDial*>(w)->isSliderDown(); }},
        {"press taken up by a pop-up",
         [](QWidget* p) { return new QWidget(p); },
         {40, 40},
         {40, 40},
         true,
         std::nullopt,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> widget = Shown(c.make(&window));
        const ReleaseLog log(widget.get());
        const WindowMouse mouse(widget.get());
        mouse.Move(c.press);
        mouse.Press(c.press);
        mouse.Move(c.drag);
        if (c.held) {
            ASSERT_TRUE(c.held(widget.get()));
        }
        if (c.popup) {
            PressRecorder popup;
            popup.setWindowFlags(Qt::Popup);
            popup.setGeometry(window.geometry().right() + 20, window.y(), 80, 60);
            popup.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
            WindowMouse(&popup).Release({30, 30});
            ASSERT_EQ(popup.got.size(), 1u) << "the pop-up took the release";
            popup.close();
        }

        std::vector<QPoint> whileOpen;
        EXPECT_EQ(ShowBoxWhile([&] {
                      if (!c.popup)
                          mouse.Release(c.drag + QPoint(5, 5)); // the box blocks the window: this goes nowhere
                      whileOpen = log.got;
                  }),
                  1);
        EXPECT_EQ(whileOpen, c.release ? std::vector<QPoint>{*c.release} : std::vector<QPoint>{});
        EXPECT_EQ(log.got, whileOpen) << "once";
        if (c.held) {
            EXPECT_FALSE(c.held(widget.get()));
        }

        // After the box the next press and release reach it as usual.
        mouse.Click({30, 30});
        EXPECT_EQ(log.got.size(), whileOpen.size() + 1);
        EXPECT_EQ(log.got.back(), QPoint(30, 30));
    }
}

TEST_F(HeldPressTest, WhatWouldClickOnReleaseClicksNothingWhenABoxCutsItsPressOff)
{
    struct Case
    {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
        std::function<QPoint(QWidget*)> where; // the place to click, once shown
        const char* clicked;                   // the signal a click emits
    };
    const Case cases[] = {
        {"a button with a label on it: the button took the press the label passed up",
         [](QWidget* p) {
             auto* button = new QPushButton(p);
             auto* label = new QLabel(QStringLiteral("Call"), button);
             label->setGeometry(10, 5, 80, 20);
             return button;
         },
         [](QWidget*) { return QPoint(50, 15); }, SIGNAL(clicked(bool))},
        {"a cell of a table",
         [](QWidget* p) {
             auto* table = new QTableWidget(3, 2, p);
             for (int r = 0; r < 3; ++r)
                 table->setItem(r, 0, new QTableWidgetItem(QStringLiteral("KTV.%1").arg(r + 1)));
             return table;
         },
         [](QWidget* w) {
             auto* table = static_cast<QTableWidget*>(w);
             return table->viewport()->mapTo(table, table->visualItemRect(table->item(1, 0)).center());
         },
         SIGNAL(clicked(QModelIndex))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> widget = Shown(c.make(&window));
        QSignalSpy clicked(widget.get(), c.clicked);
        const QPoint at = c.where(widget.get());
        const WindowMouse mouse(widget.get());
        mouse.Move(at);
        mouse.Press(at);
        EXPECT_EQ(ShowBoxWhile([&] { mouse.Release(at); }), 1);
        EXPECT_EQ(clicked.count(), 0);

        // After the box a click is a click.
        mouse.Click(at);
        EXPECT_EQ(clicked.count(), 1);
    }
}

} // namespace
