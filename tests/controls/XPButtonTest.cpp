/*
 * Tests CXPButton, a bitmap button that picks one of six faces from its checked, hovered and
 * pressed state and stretches that face over its whole size. A subclass counts Beep calls instead
 * of sounding them. The fixture shows a 120 x 50 button on a green parent and moves the pointer
 * off it, so each test starts unhovered with no beeps counted. The tests cover the face state
 * table, the rule that nothing is drawn until all six faces are set, caption colours, the clicked
 * signal, hover sounds, the cursor, and the band face resources.
 */
#include "ControlsFixture.h"

#include "controls/XPButton.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the beeps instead of sounding them.
class BeepCountingButton : public CXPButton
{
public:
    using CXPButton::CXPButton;
    int beeps = 0;

protected:
    // This overrides the button's sound hook, so tests count beeps instead of playing them.
    void Beep() override { ++beeps; }
};

// Six distinct faces of one size: page buttons 0-5.
constexpr UINT kNormal = IDB_PAGE_EN;
constexpr UINT kChecked = IDB_PAGE_EN + 1;
constexpr UINT kPressed = IDB_PAGE_EN + 2;
constexpr UINT kHover = IDB_PAGE_EN + 3;
constexpr UINT kCheckedHover = IDB_PAGE_EN + 4;
constexpr UINT kCheckedPressed = IDB_PAGE_EN + 5;

class XPButtonTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        button = new BeepCountingButton(&parent);
        button->setGeometry(30, 40, 120, 50); // larger than the 80 x 30 faces
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor(0, 200, 0));
        parent.setPalette(pal);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // Start away from the button, whatever the pointer did in an earlier test.
        QTest::mouseMove(button, Centre());
        QTest::mouseMove(&parent, QPoint(390, 290));
        ASSERT_FALSE(button->IsHovered());
        // The setup move over the button may already have beeped, so the count is zeroed after it.
        button->beeps = 0;
    }

    // The faces are set in this order; the next test shows that the last of the six is what turns
    // drawing on.
    void SetAll()
    {
        button->SetNormalBitmap(kNormal);
        button->SetCheckedBitmap(kChecked);
        button->SetPressedBitmap(kPressed);
        button->SetHoverBitmap(kHover);
        button->SetCheckedHoverBitmap(kCheckedHover);
        button->SetCheckedPressedBitmap(kCheckedPressed);
    }

    QPoint Centre() const { return QPoint(button->width() / 2, button->height() / 2); }

    // The grab is converted to RGB32 so its format matches Stretched() and the images can be
    // compared with ==.
    QImage Shown() const { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A bitmap stretched over the button, on the parent's face.
    QImage Stretched(UINT id) const
    {
        QImage img(button->size(), QImage::Format_RGB32);
        // The parent's green is filled first, so any transparent part of the face would show it,
        // as the real button over its parent would.
        img.fill(QColor(0, 200, 0));
        QPainter p(&img);
        p.drawPixmap(img.rect(), Bitmap(id));
        return img;
    }

    RecordingParent parent;
    BeepCountingButton* button = nullptr;
};

TEST_F(XPButtonTest, StateTablePicksTheBitmapAndThePressedLookNeedsThePointerOverIt)
{
    SetAll();
    struct Case
    {
        bool checked;
        UINT normal, hover, pressed;
    };
    for (const Case& c :
         {Case{false, kNormal, kHover, kPressed}, Case{true, kChecked, kCheckedHover, kCheckedPressed}}) {
        SCOPED_TRACE(c.checked);
        button->SetChecked(c.checked);
        EXPECT_EQ(button->CurrentBitmap(), c.normal);
        QTest::mouseMove(button, Centre());
        EXPECT_TRUE(button->IsHovered());
        EXPECT_EQ(button->CurrentBitmap(), c.hover);
        QTest::mousePress(button, Qt::LeftButton, {}, Centre());
        EXPECT_EQ(button->CurrentBitmap(), c.pressed);
        // Leaving while held shows the unpressed look; the next move over the button brings the pressed one back.
        QTest::mouseMove(button, QPoint(-20, -20));
        // The button stays down while the pointer is outside it, but it shows its normal or
        // checked face until the pointer comes back.
        EXPECT_TRUE(button->IsDown());
        EXPECT_EQ(button->CurrentBitmap(), c.normal);
        QTest::mouseMove(button, Centre());
        EXPECT_EQ(button->CurrentBitmap(), c.pressed);
        QTest::mouseRelease(button, Qt::LeftButton, {}, Centre());
        EXPECT_EQ(button->CurrentBitmap(), c.hover);
        QTest::mouseMove(&parent, QPoint(390, 290));
        EXPECT_EQ(button->CurrentBitmap(), c.normal);
        EXPECT_EQ(Shown(), Stretched(c.normal)); // stretched to the button, which keeps its size
        EXPECT_EQ(button->size(), QSize(120, 50));
    }
}

TEST_F(XPButtonTest, DrawsNothingOfItsOwnUntilAllSixBitmapsAreSet)
{
    button->setText(QStringLiteral("Band"));
    button->SetNormalBitmap(kNormal);
    button->SetCheckedBitmap(kChecked);
    button->SetPressedBitmap(kPressed);
    button->SetHoverBitmap(kHover);
    button->SetCheckedHoverBitmap(kCheckedHover);
    button->SetChecked(true);
    EXPECT_TRUE(button->IsChecked());
    // With one face missing, CurrentBitmap is 0 and the button paints neither a face nor its
    // caption "Band", only the parent's green.
    EXPECT_EQ(button->CurrentBitmap(), 0u);
    QImage parentFace(button->size(), QImage::Format_RGB32);
    parentFace.fill(QColor(0, 200, 0));
    EXPECT_EQ(Shown(), parentFace);
    button->SetCheckedPressedBitmap(kCheckedPressed);
    EXPECT_EQ(button->CurrentBitmap(), kChecked);
    EXPECT_NE(Shown(), parentFace);
}

TEST_F(XPButtonTest, CaptionTakesTheColourOfTheCheckedStateAndAnEmptyOneDrawsNothing)
{
    SetAll();
    EXPECT_EQ(Shown(), Stretched(kNormal));
    const QColor plain(250, 120, 0), checked(120, 0, 250);
    button->SetTextColor(RGB(250, 120, 0));
    button->SetCheckedTextColor(RGB(120, 0, 250));
    EXPECT_EQ(button->GetTextColor(), RGB(250, 120, 0));
    button->setText(QStringLiteral("MMMM"));
    // Unchecked, the caption is drawn in the text colour only.
    EXPECT_GT(CountColour(Shown(), plain), 0);
    EXPECT_EQ(CountColour(Shown(), checked), 0);
    button->SetChecked(true);
    // Checked, the caption switches fully to the checked text colour.
    EXPECT_EQ(CountColour(Shown(), plain), 0);
    EXPECT_GT(CountColour(Shown(), checked), 0);
    // The spare colour is kept, never drawn.
    button->SetSpareColor(RGB(1, 2, 3));
    EXPECT_EQ(button->GetSpareColor(), RGB(1, 2, 3));
    EXPECT_EQ(CountColour(Shown(), QColor(1, 2, 3)), 0);
}

TEST_F(XPButtonTest, DefaultColoursAreWhiteAndRed)
{
    // The default colours are white for the text, red for checked text, and 0xFF00FF for the spare
    // colour.
    EXPECT_EQ(button->GetTextColor(), 0xFFFFFFu);
    EXPECT_EQ(button->GetCheckedTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(button->GetSpareColor(), 0xFF00FFu);
}

TEST_F(XPButtonTest, ClickNotifiesButNeverChecksAndSetCheckedNeverNotifies)
{
    SetAll();
    // The spy counts clicked signals so that programmatic checks can be told apart from user
    // clicks.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->SetChecked(true);
    button->SetChecked(false);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(clicked.count(), 1);
    // A click emits clicked once but leaves the checked state unchanged; only SetChecked changes
    // it.
    EXPECT_FALSE(button->IsChecked());
}

TEST_F(XPButtonTest, HoverSoundBeepsOnEntryOnlyWhenOnWithASourceAndNoName)
{
    SetAll();
    struct Case
    {
        bool on;
        int source;
        const char* name;
        int beeps;
    };
    for (const Case& c :
         {Case{false, 1, "", 0}, Case{true, 0, "", 0}, Case{true, 1, "", 1}, Case{true, 1, "click", 0}}) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.source << " " << c.name);
        button->beeps = 0;
        button->SetHoverSound(c.on);
        button->SetSound(c.source, QString::fromLatin1(c.name));
        QTest::mouseMove(button, Centre());
        // A second move inside the button is not a new entry, so each case counts at most one
        // beep.
        QTest::mouseMove(button, Centre() + QPoint(3, 1)); // moving over it sounds nothing more
        QTest::mouseMove(&parent, QPoint(390, 290));
        EXPECT_EQ(button->beeps, c.beeps);
    }
}

TEST_F(XPButtonTest, HandCursorCanBeTurnedOff)
{
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    button->SetHandCursor(false);
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
    button->SetHandCursor(true);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(XPButtonTest, BandButtonFacesExistForEveryBand)
{
    // Band faces are numbered from IDB_BAND and IDB_BAND_SELECTED; each selected face must exist,
    // match its normal face in size and differ from it.
    for (UINT b = 0; b < kBandButtonCount; ++b) {
        SCOPED_TRACE(b);
        const QPixmap selected = Bitmap(IDB_BAND_SELECTED + b);
        const QPixmap normal = Bitmap(IDB_BAND + b);
        ASSERT_FALSE(selected.isNull());
        EXPECT_EQ(selected.size(), normal.size());
        EXPECT_NE(selected.toImage(), normal.toImage());
    }
}

} // namespace
