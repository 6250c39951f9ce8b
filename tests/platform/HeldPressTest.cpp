// A press that a modal box cuts off: the box blocks the window, which never gets the release, so the watched
// control gets one of its own when the box opens, where the pointer was last seen on it (or off it, for a
// button, which then clicks nothing). A control with no press held gets nothing, and after the box the next
// press and release work as usual.
#include "platform/HeldPress.h"
#include "platform/MessageBox.h"
#include "support/ModalBoxWatcher.h"
#include "support/WindowMouse.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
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

    QWidget window;
};

TEST_F(HeldPressTest, ADragCutOffByABoxEndsOnceWhereThePointerWasLastSeen)
{
    auto* control = new PressRecorder;
    control->setParent(&window);
    control->setGeometry(10, 10, 200, 150);
    control->show();
    CHeldPress::Watch(control);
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
    CHeldPress::Watch(button, CHeldPress::Release::Away);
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

} // namespace
