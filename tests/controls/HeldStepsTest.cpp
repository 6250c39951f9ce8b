// Qt's own stepping widgets held by CHeldSteps: a list box, a spin box and a slider step nothing from the
// wheel, their step keys and their arrows or track while held, and step again once freed; what sets a value
// outright still does. A held widget shows it; a freed one paints as one never held.
#include "ControlsFixture.h"

#include "controls/HeldSteps.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

enum class Kind { List, Spin, Slider };

const char* KindText(Kind kind)
{
    switch (kind) {
    case Kind::List: return "List";
    case Kind::Spin: return "Spin";
    case Kind::Slider: return "Slider";
    }
    return "";
}

void PrintTo(Kind kind, std::ostream* os) { *os << KindText(kind); }

constexpr int kStart = 5; // of 0..10, each kind

// One widget of a kind, its value, and the signal that tells the user's change.
struct Stepper
{
    QWidget* widget = nullptr;
    std::function<int()> value;
    std::unique_ptr<QSignalSpy> changed;
};

Stepper Make(Kind kind, QWidget* parent)
{
    Stepper s;
    switch (kind) {
    case Kind::List: {
        auto* list = new QComboBox(parent);
        for (int i = 0; i <= 10; ++i)
            list->addItem(QString::number(i));
        list->setCurrentIndex(kStart);
        s.widget = list;
        s.value = [list] { return list->currentIndex(); };
        s.changed = std::make_unique<QSignalSpy>(list, &QComboBox::activated);
        break;
    }
    case Kind::Spin: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 10);
        spin->setValue(kStart);
        s.widget = spin;
        s.value = [spin] { return spin->value(); };
        s.changed = std::make_unique<QSignalSpy>(spin, &QSpinBox::valueChanged);
        break;
    }
    case Kind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, 10);
        slider->setPageStep(3);
        slider->setValue(kStart);
        s.widget = slider;
        s.value = [slider] { return slider->value(); };
        s.changed = std::make_unique<QSignalSpy>(slider, &QSlider::valueChanged);
        break;
    }
    }
    s.widget->setGeometry(10, 10, 160, 26);
    return s;
}

// Where a press steps the widget up: a spin box's up arrow, a slider's track right of its handle.
QPoint StepPressPoint(Kind kind, QWidget* w)
{
    if (kind == Kind::Spin) {
        auto* spin = static_cast<QSpinBox*>(w);
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp;
        return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin).center();
    }
    return QPoint(w->width() - 4, w->height() / 2);
}

// A stepping input and how far it moves each kind from kStart when free (0: the kind has no such step). A
// slider's wheel notch goes three lines, at most a page.
struct Input
{
    const char* name;
    std::function<void(Kind, QWidget*)> give;
    int list, spin, slider;
};

const Input kInputs[] = {
    {"wheel away", [](Kind, QWidget* w) { Wheel(w, 120, QPoint(20, 10)); }, -1, 1, 3},
    {"wheel toward", [](Kind, QWidget* w) { Wheel(w, -120, QPoint(20, 10)); }, 1, -1, -3},
    {"Up", [](Kind, QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, -1, 1, 1},
    {"Down", [](Kind, QWidget* w) { QTest::keyClick(w, Qt::Key_Down); }, 1, -1, -1},
    {"PageUp", [](Kind, QWidget* w) { QTest::keyClick(w, Qt::Key_PageUp); }, -1, 10 - kStart, 3},
    {"PageDown", [](Kind, QWidget* w) { QTest::keyClick(w, Qt::Key_PageDown); }, 1, -kStart, -3},
    {"Right", [](Kind, QWidget* w) { QTest::keyClick(w, Qt::Key_Right); }, 0, 0, 1},
    {"Left", [](Kind, QWidget* w) { QTest::keyClick(w, Qt::Key_Left); }, 0, 0, -1},
    {"press on arrow or track", // a list box has neither: a press opens its list
     [](Kind kind, QWidget* w) {
         if (kind != Kind::List)
             QTest::mouseClick(w, Qt::LeftButton, {}, StepPressPoint(kind, w));
     },
     0, 1, 3},
};

int Delta(const Input& input, Kind kind)
{
    switch (kind) {
    case Kind::List: return input.list;
    case Kind::Spin: return input.spin;
    case Kind::Slider: return input.slider;
    }
    return 0;
}

class HeldSteps : public ControlsTest, public ::testing::WithParamInterface<Kind>
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        parent.resize(200, 50);
        stepper = Make(GetParam(), &parent);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    void Reset()
    {
        CHeldSteps::Hold(stepper.widget, false);
        switch (GetParam()) {
        case Kind::List: static_cast<QComboBox*>(stepper.widget)->setCurrentIndex(kStart); break;
        case Kind::Spin: static_cast<QSpinBox*>(stepper.widget)->setValue(kStart); break;
        case Kind::Slider: static_cast<QSlider*>(stepper.widget)->setValue(kStart); break;
        }
        stepper.changed->clear();
    }

    QWidget parent;
    Stepper stepper;
};

TEST_P(HeldSteps, StepNothingWhileHeldAndStepAgainOnceFreed)
{
    const Kind kind = GetParam();
    EXPECT_TRUE(CHeldSteps::Steps(stepper.widget));
    for (const Input& input : kInputs) {
        SCOPED_TRACE(input.name);
        const int delta = Delta(input, kind);
        Reset();
        CHeldSteps::Hold(stepper.widget, true);
        ASSERT_TRUE(CHeldSteps::IsHeld(stepper.widget));
        input.give(kind, stepper.widget);
        EXPECT_EQ(stepper.value(), kStart);
        EXPECT_EQ(stepper.changed->count(), 0);

        CHeldSteps::Hold(stepper.widget, false);
        EXPECT_FALSE(CHeldSteps::IsHeld(stepper.widget));
        input.give(kind, stepper.widget);
        EXPECT_EQ(stepper.value(), kStart + delta);
        EXPECT_EQ(stepper.changed->count(), delta != 0 ? 1 : 0);
    }
}

TEST_P(HeldSteps, AHeldWidgetShowsItAndAFreedOnePaintsAsOneNeverHeld)
{
    const QImage never = stepper.widget->grab().toImage();
    CHeldSteps::Hold(stepper.widget, true);
    const QImage held = stepper.widget->grab().toImage();
    EXPECT_NE(held, never);
    CHeldSteps::Hold(stepper.widget, false);
    EXPECT_EQ(stepper.widget->grab().toImage(), never);
}

// What sets a value outright works on a held widget as on a free one: a pick from the list (opened by a click
// or by Alt+Down), typing, Home and End. Each kind first shows that a step is held.
TEST_P(HeldSteps, WhatSetsAValueOutrightStaysFree)
{
    CHeldSteps::Hold(stepper.widget, true);
    QTest::keyClick(stepper.widget, Qt::Key_Down);
    ASSERT_EQ(stepper.value(), kStart) << "held";
    switch (GetParam()) {
    case Kind::List: {
        auto* list = static_cast<QComboBox*>(stepper.widget);
        // With Alt, the arrow opens the list rather than stepping.
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(list->view()->isVisible()) << "Alt+Down opens the list";
        EXPECT_EQ(stepper.value(), kStart);
        list->hidePopup();
        QTest::mouseClick(list, Qt::LeftButton);
        ASSERT_TRUE(list->view()->isVisible());
        const QPoint item = list->view()->visualRect(list->model()->index(8, 0)).center();
        // The pointer goes down the list to the item first, as a hand does: a release where the list opened is
        // no pick.
        QTest::mouseMove(list->view()->viewport(), item);
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, item);
        EXPECT_EQ(stepper.value(), 8);
        ASSERT_EQ(stepper.changed->count(), 1);
        EXPECT_EQ(stepper.changed->at(0).at(0).toInt(), 8);
        break;
    }
    case Kind::Spin:
        static_cast<QSpinBox*>(stepper.widget)->selectAll();
        QTest::keyClicks(stepper.widget, QStringLiteral("8"));
        QTest::keyClick(stepper.widget, Qt::Key_Return);
        EXPECT_EQ(stepper.value(), 8);
        break;
    case Kind::Slider:
        QTest::keyClick(stepper.widget, Qt::Key_End);
        EXPECT_EQ(stepper.value(), 10);
        QTest::keyClick(stepper.widget, Qt::Key_Home);
        EXPECT_EQ(stepper.value(), 0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeldSteps, ::testing::Values(Kind::List, Kind::Spin, Kind::Slider),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(KindText(info.param)); });

class HeldStepsAlone : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        parent.resize(200, 50);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    QWidget parent;
};

// Scroll bars move a view, a scrolled view's own or one standing on a page over its rows, and stay free; a
// slider steps a value and waits.
TEST_F(HeldStepsAlone, TheScrollBarsOfAViewAreLeftAlone)
{
    QListWidget view(&parent);
    for (int i = 0; i < 50; ++i)
        view.addItem(QString::number(i));
    view.setGeometry(0, 0, 100, 40);
    view.show();
    QCoreApplication::processEvents(); // lays the view out: its scroll bar gets its range
    QScrollBar* scroller = view.verticalScrollBar();
    QScrollBar standing(Qt::Vertical, &parent);
    standing.setGeometry(120, 0, 16, 40);
    standing.show();
    QSlider slider(Qt::Vertical, &parent);
    slider.setGeometry(150, 0, 16, 40);
    slider.setValue(50); // a step either way could show
    slider.show();
    const std::pair<QWidget*, bool> widgets[] = {
        {&view, false}, {scroller, false}, {&standing, false}, {&slider, true}};
    for (const auto& [widget, steps] : widgets) {
        EXPECT_EQ(CHeldSteps::Steps(widget), steps) << widget->metaObject()->className();
        CHeldSteps::Hold(widget, true);
        EXPECT_EQ(CHeldSteps::IsHeld(widget), steps) << widget->metaObject()->className();
    }
    Wheel(&slider, -120, QPoint(8, 20));
    EXPECT_EQ(slider.value(), 50) << "held";
    Wheel(&standing, -120, QPoint(8, 20));
    EXPECT_GT(standing.value(), 0) << "the standing scroll bar still scrolls";
    Wheel(view.viewport(), -120, QPoint(10, 10));
    EXPECT_GT(scroller->value(), 0) << "the view still scrolls";
}

} // namespace
