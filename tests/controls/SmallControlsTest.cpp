/*
 * Tests five small widgets placed on a RecordingParent filled in plain green, so that any pixel a
 * widget leaves unpainted reads back as (0, 200, 0). The widgets are CEnglishEdit's character
 * filter modes, CFontStatic's font and optional fill, the exclusive, transparent and coloured
 * CButtonRadio, CSxGroupBox's title gap and disabled look, and CGradientProgressCtrl's colour
 * bands. The band and title-span tests call static helpers and need no window.
 */
#include "ControlsFixture.h"

#include "controls/ButtonRadio.h"
#include "controls/EnglishEdit.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/SxGroupBox.h"

#include <QTest>

namespace {

class SmallControlsTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Without autoFillBackground the palette colour would not be painted, and the transparency
        // checks would have nothing to compare against.
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor(0, 200, 0));
        parent.setPalette(pal);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    RecordingParent parent;
};

TEST_F(SmallControlsTest, EnglishEditTakesOnlyItsCharacterClass)
{
    CEnglishEdit edit(&parent);
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("My Room.2"));
    // In the default mode, the space and the full stop are dropped while letters and digits are
    // kept.
    EXPECT_EQ(edit.text(), QStringLiteral("MyRoom2"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("MyRoom"));
    // A Chinese character is not single-byte.
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QStringLiteral("中"), Qt::NoModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("MyRoom"));
    // Ctrl-typed keys are control characters: no cut, no paste.
    edit.selectAll();
    // Ctrl+X is filtered as a control character, so the selected text is not cut.
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("MyRoom"));

    edit.clear();
    // Mode 1 also accepts the space and the full stop but still drops '-'.
    edit.SetFilterMode(1);
    QTest::keyClicks(&edit, QStringLiteral("My Room.2-"));
    EXPECT_EQ(edit.text(), QStringLiteral("My Room.2"));
    edit.clear();
    // Mode 2 accepts each of the punctuation marks typed here.
    edit.SetFilterMode(2);
    QTest::keyClicks(&edit, QStringLiteral("a-b_c!"));
    EXPECT_EQ(edit.text(), QStringLiteral("a-b_c!"));
}

TEST_F(SmallControlsTest, FontStaticDrawsArialAtItsHeightWhateverFaceIsAsked)
{
    CFontStatic asked(&parent), arial(&parent);
    for (CFontStatic* s : {&asked, &arial}) {
        s->setGeometry(10, 10, 120, 30);
        s->SetText(QStringLiteral("Gain 12"));
        s->show();
    }
    asked.SetFontStyle(QStringLiteral("Courier New"), 20, 0x000000, 0x0F);
    arial.SetFontStyle(QStringLiteral("Arial"), 20, 0x000000, 0);
    // The two images match even though the face and the 0x0F style differ, so only the height
    // changes what is drawn; the change to 14 makes them differ.
    EXPECT_EQ(asked.grab().toImage(), arial.grab().toImage());
    arial.SetFontStyle(QStringLiteral("Arial"), 14, 0x000000, 0);
    EXPECT_NE(asked.grab().toImage(), arial.grab().toImage());
}

TEST_F(SmallControlsTest, FontStaticFillsOnlyWhenAsked)
{
    CFontStatic value(&parent);
    value.setGeometry(10, 10, 40, 20);
    value.show();
    value.SetText(QStringLiteral("25"));
    // Before SetBackgroundColor, pixel (1, 1) shows the parent's green, so no fill is drawn.
    EXPECT_EQ(value.grab().toImage().pixelColor(1, 1), QColor(0, 200, 0)); // the parent shows through
    value.SetBackgroundColor(0xCBCBCB);
    EXPECT_EQ(value.grab().toImage().pixelColor(1, 1), QColor(0xCB, 0xCB, 0xCB));
}

TEST_F(SmallControlsTest, RadioButtonsAreTransparentExclusiveAndColoured)
{
    CButtonRadio a(CButtonRadio::Kind::Radio, &parent), b(CButtonRadio::Kind::Radio, &parent);
    CButtonRadio check(CButtonRadio::Kind::CheckBox, &parent);
    a.setText(QStringLiteral("Level 0"));
    b.setText(QStringLiteral("Level 1"));
    check.setText(QStringLiteral("Bypass"));
    a.setGeometry(QRect(QPoint(10, 10), a.sizeHint()));
    b.setGeometry(QRect(QPoint(10, 40), b.sizeHint()));
    check.setGeometry(QRect(QPoint(10, 70), check.sizeHint()));
    for (QWidget* w : {static_cast<QWidget*>(&a), static_cast<QWidget*>(&b), static_cast<QWidget*>(&check)})
        w->show();
    QTest::mouseClick(&a, Qt::LeftButton, {}, QPoint(5, a.height() / 2));
    EXPECT_TRUE(a.isChecked());
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, b.height() / 2));
    EXPECT_TRUE(b.isChecked());
    // A and b share a parent, so checking b unchecks a.
    EXPECT_FALSE(a.isChecked());
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.height() / 2));
    // Two clicks toggle the check box back off, and b stays checked because the check box is not
    // part of the exclusive group.
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.height() / 2));
    EXPECT_FALSE(check.isChecked());
    EXPECT_TRUE(b.isChecked());

    a.SetTextColor(RGB(255, 0, 0));
    EXPECT_EQ(a.GetTextColor(), RGB(255, 0, 0));
    const QImage shown = parent.grab(a.geometry()).toImage();
    // The top-right corner lies past the text and shows the parent's green, so the radio button
    // paints no background of its own.
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, 0), QColor(0, 200, 0));
    EXPECT_GT(CountColour(shown, QColor(255, 0, 0)), 0);
}

TEST(SxGroupBoxSpan, TitleSpanByAlignment)
{
    using G = CSxGroupBox;
    // The arguments are left, right, title width, alignment and margin; centred gives (200 - 60) /
    // 2 = 70 to 130, left gives 8 to 8 + 60, and right gives 200 - 8 - 60 = 132 to 192.
    EXPECT_EQ(G::TitleSpan(0, 200, 60, G::AlignCenter, 8), std::make_pair(70, 130));
    EXPECT_EQ(G::TitleSpan(0, 200, 60, G::AlignLeft, 8), std::make_pair(8, 68));
    EXPECT_EQ(G::TitleSpan(0, 200, 60, G::AlignRight, 8), std::make_pair(132, 192));
    // A zero-width title collapses to the centre point, 100 to 100.
    EXPECT_EQ(G::TitleSpan(0, 200, 0, G::AlignCenter, 8), std::make_pair(100, 100));
}

TEST_F(SmallControlsTest, GroupBoxFrameTitleAndDisabledLook)
{
    CSxGroupBox box(&parent, QStringLiteral("Limits"));
    box.setGeometry(10, 10, 200, 80);
    box.SetBorderColors(RGB(0, 0, 255), RGB(255, 255, 0));
    box.show();
    // The top border is drawn at half the font height minus one.
    const int lineY = QFontMetrics(box.font()).height() / 2 - 1;
    const QColor title = FromColorRef(box.TitleColor());
    QImage img = box.grab().toImage();
    // The top line is open under the centred title and the title is drawn there.
    EXPECT_EQ(img.pixelColor(30, lineY), QColor(0, 0, 255));
    // At x = 100 the line is broken by the centred title.
    EXPECT_NE(img.pixelColor(100, lineY), QColor(0, 0, 255));
    EXPECT_GT(CountColour(img, title), 0);
    EXPECT_EQ(img.pixelColor(0, 50), QColor(0, 0, 255));

    box.setEnabled(false);
    img = box.grab().toImage();
    // Disabled, neither the title colour nor the blue border appears, and the left edge takes the
    // system shadow colour.
    EXPECT_EQ(CountColour(img, title), 0);
    EXPECT_EQ(CountColour(img, QColor(0, 0, 255)), 0);
    EXPECT_EQ(img.pixelColor(0, 50), FromColorRef(CSxGroupBox::SystemShadow()));

    box.setEnabled(true);
    box.SetTitle(QString());
    img = box.grab().toImage();
    // With an empty title the top line runs unbroken along this span.
    for (int x = 1; x < 190; ++x)
        ASSERT_EQ(img.pixelColor(x, lineY), QColor(0, 0, 255)) << x;
}

TEST(GradientBands, DefaultColoursStopAtTheBandPastTheLength)
{
    const QColor face(200, 200, 200);
    // The COLORREF 0x0000FF is pure red and 0xFF0000 is pure blue, so band i is (255 - i, 0, i),
    // e.g. band 127 is (128, 0, 127).
    const auto bands = CGradientProgressCtrl::Bands(255, 127, 0x0000FF, 0xFF0000, ToColorRef(face));
    // Length 127 gives bands 0 to 127 inclusive, then one band from 128 to 255 in the background
    // colour.
    ASSERT_EQ(bands.size(), 129u); // bands 0-127, then the background
    EXPECT_EQ(bands[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(bands[127].from, 127);
    EXPECT_EQ(bands[127].colour, QColor(128, 0, 127));
    EXPECT_EQ(bands[128].from, 128);
    EXPECT_EQ(bands[128].to, 255);
    EXPECT_EQ(bands[128].colour, face);
}

TEST(GradientBands, EqualBlackColoursGive255BlackBands)
{
    const auto bands = CGradientProgressCtrl::Bands(255, 255, 0, 0, 0xFFFFFF);
    // When the length equals the total, all 255 bands are coloured and no background band is
    // added.
    ASSERT_EQ(bands.size(), 255u);
    for (const auto& b : bands)
        EXPECT_EQ(b.colour, QColor(0, 0, 0));
}

TEST_F(SmallControlsTest, ProgressBarFollowsItsPosition)
{
    CGradientProgressCtrl bar(&parent);
    bar.setGeometry(0, 0, 255, 16);
    bar.SetRange(1, 250);
    bar.SetBkColor(RGB(10, 20, 30));
    bar.show();
    const QColor face = bar.palette().color(QPalette::Button);
    bar.SetPos(1); // not above the lower bound: only the face
    QImage img = bar.grab().toImage();
    // At the lower bound every one of the 255 x 16 pixels shows the Button face colour, not the
    // SetBkColor colour.
    EXPECT_EQ(CountColour(img, face), 255 * 16);
    bar.SetPos(125);
    EXPECT_EQ(bar.BarLength(255), 127);
    img = bar.grab().toImage();
    // Pixel 127 carries band 127's colour, and pixel 128 is the first past the bar, painted in the
    // SetBkColor colour.
    EXPECT_EQ(img.pixelColor(127, 8), QColor(128, 0, 127));
    EXPECT_EQ(img.pixelColor(128, 8), QColor(10, 20, 30));
    bar.SetPos(400);
    // Positions above the range are clamped to the upper bound, 250.
    EXPECT_EQ(bar.GetPos(), 250);
    img = bar.grab().toImage();
    EXPECT_EQ(img.pixelColor(254, 8), QColor(1, 0, 254));
}

} // namespace
