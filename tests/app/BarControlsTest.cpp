// The bars driven by real input on the offscreen platform: clicks on the volume buttons, wheel, keys and
// mouse on the sliders, picks in the source and HDMI lists, presses on FBX, import, export and help. Each
// is checked by what reaches the record, input C, the controls and the queued frames.
#include "BarViewFixture.h"

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "controls/FontStatic.h"
#include "model/Audio_InData.h"
#include "res/resource.h"
#include "support/ScriptedDialogs.h"
#include "support/WheelNotches.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

class BarControlsTest : public BarViewTest
{
protected:
    void SetUp() override
    {
        BarViewTest::SetUp();
        // Makes the view the active window so that the key clicks reach the focused slider.
        QApplication::setActiveWindow(&view);
    }

    // Looks up a child by the object name "id" plus the number; a miss fails the test but still
    // returns null.
    template <class T>
    T* Control(int id)
    {
        T* control = view.findChild<T*>(QStringLiteral("id%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    void Click(int buttonId)
    {
        CBitButton* button = view.Button(buttonId);
        // Clicks the centre of the button, then delivers the notices the button has posted.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        Deliver();
    }

    void Wheel(QWidget* w, int notches)
    {
        WheelNotches(w, notches);
        Deliver();
    }

    // The controls post their notices; hand them to the view.
    void Deliver() { QCoreApplication::sendPostedEvents(); }

    // Opens the drop window, asserts that it is visible, then clicks the centre of the given row
    // in the list.
    void Pick(int comboId, int row)
    {
        CComBoxBtn* combo = Control<CComBoxBtn>(comboId);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_TRUE(combo->DropWnd()->isVisible());
        CDropListBox* list = combo->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        Deliver();
    }

    QString Label(int id) { return Control<CFontStatic>(id)->Text(); }
};

TEST_F(BarControlsTest, VolumeButtonClicksMoveTheSliderAndLabelAndSendTheValue)
{
    // start is written to the current-volume byte, one past the maximum byte. The edge cases
    // (effect down from 0, music up from 50) leave the value unchanged yet still expect exactly
    // one frame.
    struct Case
    {
        int button;
        int slider;
        int label;
        std::size_t maxByte;
        int start;
        int expected;
        int param;
    };
    const Case cases[] = {
        {IDC_EFFECT_UP, IDC_EFFECT_SLIDER, IDC_EFFECT_VALUE, kSysEffectVolumeByte, 20, 21, 7},
        {IDC_EFFECT_DOWN, IDC_EFFECT_SLIDER, IDC_EFFECT_VALUE, kSysEffectVolumeByte, 0, 0, 7},
        {IDC_MIC_UP, IDC_MIC_SLIDER, IDC_MIC_VALUE, kSysMicVolumeByte, 49, 50, 8},
        {IDC_MIC_DOWN, IDC_MIC_SLIDER, IDC_MIC_VALUE, kSysMicVolumeByte, 8, 7, 8},
        {IDC_MUSIC_UP, IDC_MUSIC_SLIDER, IDC_MUSIC_VALUE, kSysMusicVolumeByte, 50, 50, 9},
        {IDC_MUSIC_DOWN, IDC_MUSIC_SLIDER, IDC_MUSIC_VALUE, kSysMusicVolumeByte, 30, 29, 9},
    };
    for (const Case& c : cases) {
        // Writes the record directly, without refreshing the display; the click alone has to bring
        // the slider and label into line.
        g_sysSettings[c.maxByte + 1] = static_cast<BYTE>(c.start);
        Click(c.button);
        EXPECT_EQ(g_sysSettings[c.maxByte + 1], c.expected) << c.button;
        EXPECT_EQ(Control<CBitmapSlider>(c.slider)->GetPos(), c.expected) << c.button;
        EXPECT_EQ(Label(c.label), QString::number(c.expected)) << c.button;
        // The expected frame is built from the record after the click, so it carries the new
        // current value.
        EXPECT_EQ(TakeFrames(), std::vector<Bytes>{VolumeFrame(c.param)}) << c.button;
    }
}

TEST_F(BarControlsTest, SliderInputSendsItsVolumeHeldToTheMaximum)
{
    g_sysSettings[kSysMusicVolumeByte] = 40;
    g_sysSettings[kSysMusicVolumeByte + 1] = 10;
    view.UpdateVolumeDisplay();
    CBitmapSlider* music = Control<CBitmapSlider>(IDC_MUSIC_SLIDER);

    // Two wheel notches move the volume from 10 to 12.
    Wheel(music, 2);
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte + 1], 12);
    EXPECT_EQ(Label(IDC_MUSIC_VALUE), "12");
    EXPECT_EQ(TakeFrames(), std::vector<Bytes>{VolumeFrame(9)});

    // End asks for 50; the maximum 40 wins and the thumb goes back to it.
    music->setFocus();
    QTest::keyClick(music, Qt::Key_End);
    Deliver();
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte + 1], 40);
    EXPECT_EQ(music->GetPos(), 40);
    EXPECT_EQ(Label(IDC_MUSIC_VALUE), "40");
    // The frame is spelled out byte by byte here: maximum 40, current 40, then a start byte of 0
    // and five zeros.
    EXPECT_EQ(TakeFrames(), std::vector<Bytes>{SystemFrame(9, {40, 40, 0, 0, 0, 0, 0, 0})});

    // A press on the channel beside the thumb steps one toward the pointer; the release reports it.
    CBitmapSlider* effect = Control<CBitmapSlider>(IDC_EFFECT_SLIDER);
    g_sysSettings[kSysEffectVolumeByte + 1] = 25;
    view.UpdateVolumeDisplay();
    // A point 2 px inside the right end, beside the thumb at 25, which moves it one step to 26.
    const QPoint right(effect->width() - 2, effect->height() / 2);
    QTest::mousePress(effect, Qt::LeftButton, {}, right);
    QTest::mouseRelease(effect, Qt::LeftButton, {}, right);
    Deliver();
    EXPECT_EQ(g_sysSettings[kSysEffectVolumeByte + 1], 26);
    EXPECT_EQ(Label(IDC_EFFECT_VALUE), "26");
    EXPECT_EQ(TakeFrames(), std::vector<Bytes>{VolumeFrame(7)});
}

// Mode 2 locks the effect and mic bars at 0 on screen while the record keeps 15 and 16; music
// still shows and takes its 17.
TEST_F(BarControlsTest, CinemaModeLocksEffectAndMicButLeavesMusic)
{
    g_sysSettings[kSysEffectVolumeByte + 1] = 15;
    g_sysSettings[kSysMicVolumeByte + 1] = 16;
    g_sysSettings[kSysMusicVolumeByte + 1] = 17;
    g_sysSettings[kSysModeByte] = 2;
    view.UpdateVolumeDisplay();
    EXPECT_EQ(Label(IDC_EFFECT_VALUE), "0");
    EXPECT_EQ(Label(IDC_MIC_VALUE), "0");
    EXPECT_EQ(Label(IDC_MUSIC_VALUE), "17");
    EXPECT_EQ(Control<CBitmapSlider>(IDC_MIC_SLIDER)->GetPos(), 0);

    // The locked buttons are disabled, so the clicks that follow must neither change the record
    // nor queue anything.
    for (const int id : {IDC_EFFECT_DOWN, IDC_EFFECT_UP, IDC_MIC_DOWN, IDC_MIC_UP}) {
        EXPECT_FALSE(view.Button(id)->isEnabled()) << id;
        Click(id);
    }
    Wheel(Control<CBitmapSlider>(IDC_MIC_SLIDER), 3);
    Wheel(Control<CBitmapSlider>(IDC_EFFECT_SLIDER), -1);
    EXPECT_EQ(g_sysSettings[kSysEffectVolumeByte + 1], 15);
    EXPECT_EQ(g_sysSettings[kSysMicVolumeByte + 1], 16);
    EXPECT_TRUE(TakeFrames().empty());

    Click(IDC_MUSIC_UP);
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte + 1], 18);
    EXPECT_EQ(TakeFrames(), std::vector<Bytes>{VolumeFrame(9)});

    // A lowered maximum clamps the record but the locked bars keep showing 0.
    g_sysSettings[kSysMicVolumeByte] = 12;
    view.ApplyMaxVolumes();
    EXPECT_EQ(g_sysSettings[kSysMicVolumeByte + 1], 12);
    EXPECT_EQ(Label(IDC_MIC_VALUE), "0");
    EXPECT_EQ(Control<CBitmapSlider>(IDC_MIC_SLIDER)->GetPos(), 0);
    EXPECT_EQ(TakeFrames().size(), 3u);

    // Back to Sing: the controls show the record's values and take input again.
    g_sysSettings[kSysModeByte] = 0;
    view.ApplyMode();
    EXPECT_EQ(Label(IDC_MIC_VALUE), "12");
    Click(IDC_MIC_DOWN);
    EXPECT_EQ(g_sysSettings[kSysMicVolumeByte + 1], 11);
}

TEST_F(BarControlsTest, SourceAndHdmiPicksWriteTheSelectorAndInputC)
{
    // The selector's low nibble is the source index and its high nibble the row in the HDMI list;
    // 0x02 gives source 2 and row 0.
    g_sysSettings[kSysSourceByte] = 0x02; // Optical/Coaxial, HDMI 1
    view.UpdateSourceCombos();
    EXPECT_EQ(Control<CComBoxBtn>(IDC_SOURCE_COMBO)->GetCurSel(), 2);

    // Picking row 2 writes 2 into the high nibble, giving 0x22. The test expects input C to take
    // the same byte, have its change flag raised, and send one block-6 frame.
    Pick(IDC_HDMI_COMBO, 2); // "HDMI 3"
    EXPECT_EQ(g_sysSettings[kSysSourceByte], 0x22);
    EXPECT_EQ(InputC()->GetSourceSelector(), 0x22);
    EXPECT_TRUE(InputC()->IsItem1Changed());
    EXPECT_EQ(TakeFrames(), std::vector<Bytes>{SystemFrame(6, {0x22, 0, 0, 0, 0, 0, 0, 0})});

    // Picking source 3 writes the low nibble and keeps the HDMI nibble: 0x22 becomes 0x23.
    Pick(IDC_SOURCE_COMBO, 3); // HDMI
    EXPECT_EQ(g_sysSettings[kSysSourceByte], 0x23);
    EXPECT_EQ(view.m_bySource, 3);
    EXPECT_EQ(InputC()->GetSourceSelector(), 0x23);
    EXPECT_EQ(TakeFrames(), std::vector<Bytes>{SystemFrame(6, {0x23, 0, 0, 0, 0, 0, 0, 0})});
}

TEST_F(BarControlsTest, FbxPressesCycleTheModeAndItsBitmaps)
{
    CBitButton* fbx = view.Button(IDC_FBX);
    for (int press = 1; press <= 5; ++press) {
        Click(IDC_FBX);
        // Five presses from mode 0 run through 1, 2, 3, 4 and back to 0.
        const int mode = press % 5;
        EXPECT_EQ(InputC()->GetFbxMode(), mode);
        // The image is the base plus the mode, with the hover set used while the pointer is over
        // the button or it is pressed.
        const UINT look = fbx->IsHover() || fbx->IsDown() ? IDB_FBX_HOVER : IDB_FBX;
        EXPECT_EQ(fbx->CurrentBitmap(), look + static_cast<UINT>(mode)) << press;
    }
    // Mode 7 is out of range, and the test expects it to be shown with the image of mode 4.
    InputC()->SetFbxMode(7);
    view.UpdateFbxButton();
    const UINT look = fbx->IsHover() || fbx->IsDown() ? IDB_FBX_HOVER : IDB_FBX;
    EXPECT_EQ(fbx->CurrentBitmap(), look + 4);
}

TEST_F(BarControlsTest, TopBarButtonsRunImportExportAndHelp)
{
    SeamGuard seams;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    InputC()->SetFbxMode(2);
    // The scripted save answer has no extension; the export writes the file as room.dia.
    seams.dialogs->answers = {dir.filePath("room")};
    Click(IDC_EXPORT);
    ASSERT_TRUE(QFile::exists(dir.filePath("room.dia")));

    InputC()->SetFbxMode(0);
    view.UpdateFbxButton();
    seams.dialogs->answers = {dir.filePath("room.dia")};
    // The import runs with the link marked down.
    view.m_nConnected = 0;
    Click(IDC_IMPORT);
    // Importing the file exported at FBX mode 2 brings mode 2 back into input C and into the view.
    EXPECT_EQ(InputC()->GetFbxMode(), 2);
    EXPECT_EQ(view.m_nFbxMode, 2);

    // With language 1, help opens the Chinese help page through the opener seam and shows no
    // message box.
    g_nLanguage = 1;
    Click(IDC_HELP);
    ASSERT_EQ(seams.opener->opened.size(), 1);
    EXPECT_TRUE(seams.opener->opened[0].endsWith("/CH_Help.html"));
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

} // namespace
