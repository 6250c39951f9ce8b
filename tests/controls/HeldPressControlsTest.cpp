// The skinned controls when a modal box opens while the left button is held on them: the box blocks the
// window, which never gets the release. A slider's drag ends where the thumb stands and reports it once; a
// button comes up without clicking. Afterwards the pointer moving without a button changes nothing, and
// the next click works as usual.
#include "ControlsFixture.h"

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/ButtonST.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropBtn.h"
#include "controls/XPButton.h"
#include "controls/XPStyleButton.h"
#include "platform/CtrlId.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "support/ModalBoxWatcher.h"
#include "support/WindowMouse.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

class HeldPressControls : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        SetNotifier(nullptr); // the real, modal box
    }
    void TearDown() override { SetNotifier(nullptr); }

    void Show()
    {
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    RecordingParent parent;
};

TEST_F(HeldPressControls, ASliderDragEndsWhereTheThumbStandsAndReportsItOnce)
{
    auto* slider = new CBitmapSlider(&parent);
    SetCtrlId(slider, IDC_MUSIC_SLIDER);
    slider->move(10, 10);
    ASSERT_TRUE(slider->SetChannelBitmaps(IDB_VOLUME_CHANNEL, IDB_VOLUME_CHANNEL_ACTIVE, false));
    ASSERT_TRUE(slider->SetThumbBitmaps(IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE, true));
    slider->SetMargin(0, 0, 0, 0);
    slider->SetRange(0, 50);
    slider->SetPos(10);
    ASSERT_NO_FATAL_FAILURE(Show());
    const WindowMouse mouse(slider);
    const int thumb = slider->Pos2Pixel(10);
    mouse.Press({thumb, 8});
    mouse.Move({thumb + 40, 8});
    const int held = slider->GetPos();
    ASSERT_GT(held, 10);
    parent.Take();

    std::vector<Msg> whileOpen;
    EXPECT_EQ(ShowBoxWhile([&] {
                  mouse.Release({thumb + 80, 8}); // goes nowhere: the box blocks the window
                  whileOpen = parent.Take();
              }),
              1);
    EXPECT_EQ(whileOpen, (std::vector<Msg>{{WM_SLIDER_CHANGED, IDC_MUSIC_SLIDER, held}}));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FALSE(slider->IsMovingTimerActive());

    mouse.Move({thumb + 100, 8});
    mouse.Move({thumb - 30, 8});
    EXPECT_EQ(slider->GetPos(), held);
    EXPECT_TRUE(parent.Take().empty());

    // A click beside the thumb steps one toward the pointer, as ever.
    mouse.Click({slider->Pos2Pixel(held) + 40, 8});
    EXPECT_EQ(parent.Take(), (std::vector<Msg>{{WM_SLIDER_CHANGED, IDC_MUSIC_SLIDER, held + 1}}));
}

TEST_F(HeldPressControls, AButtonHeldWhenABoxOpensComesUpWithoutClicking)
{
    struct Case
    {
        const char* name;
        std::function<QAbstractButton*(QWidget*)> make;
        std::function<bool(QAbstractButton*)> ownDownLook; // the control's own pressed look, where it keeps one
    };
    const Case cases[] = {
        {"bitmap button", [](QWidget* p) { return new CBitButton(p); },
         [](QAbstractButton* b) { return static_cast<CBitButton*>(b)->IsDown(); }},
        {"XP button", [](QWidget* p) { return new CXPButton(p); },
         [](QAbstractButton* b) { return static_cast<CXPButton*>(b)->IsDown(); }},
        {"flat button", [](QWidget* p) { return new CButtonST(p); }, nullptr},
        {"drop button", [](QWidget* p) { return new CDropBtn(p); }, nullptr},
        {"combo button", [](QWidget* p) { return new CComBoxBtn(p); }, nullptr},
        {"XP style button", [](QWidget* p) { return new CXPStyleButton(p); }, nullptr},
        {"check box", [](QWidget* p) { return new CButtonRadio(CButtonRadio::Kind::CheckBox, p); }, nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(Show());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QAbstractButton> button(c.make(&parent));
        button->setGeometry(20, 20, 90, 30);
        button->show();
        QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
        const WindowMouse mouse(button.get());
        mouse.Press({40, 15});
        ASSERT_TRUE(button->isDown());
        EXPECT_EQ(ShowBoxWhile([&] { mouse.Release({40, 15}); }), 1);
        EXPECT_FALSE(button->isDown());
        if (c.ownDownLook) {
            EXPECT_FALSE(c.ownDownLook(button.get()));
        }
        EXPECT_EQ(clicked.count(), 0);

        mouse.Move({42, 16});
        mouse.Click({40, 15});
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_FALSE(button->isDown());
    }
}

} // namespace
