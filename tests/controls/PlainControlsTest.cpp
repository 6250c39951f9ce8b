// The plain controls drawn without bitmaps: source static, transparent static, tab control and XP-style
// button.
#include "ControlsFixture.h"

#include "controls/SourceStatic.h"
#include "controls/TabCtrlEx.h"
#include "controls/TransparentStatic.h"
#include "controls/XPStyleButton.h"

#include <QPainter>
#include <QTest>

namespace {

// The bounding box of the pixels of one colour.
QRect Extent(const QImage& img, QColor c)
{
    // Starts as a null rect; if the colour never appears the result stays empty. Pixels at (3, 4)
    // and (5, 7) give QRect(3, 4, 3, 4).
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        // Returning false lets every event through: the filter only counts them.
        return false;
    }
};

class PlainControlsTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // A green fill on the parent shows wherever a control leaves its area unpainted.
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor(0, 120, 0));
        parent.setPalette(pal);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    RecordingParent parent;
};

TEST_F(PlainControlsTest, SourceStaticFaceIsAlwaysGreenWithTheTextInItsColour)
{
    CSourceStatic label(&parent);
    label.setGeometry(10, 10, 120, 24);
    label.setText(QStringLiteral("MMMM"));
    label.show();
    label.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(label.GetColor(), RGB(255, 0, 0));
    label.SetTextColor(RGB(0, 0, 200));
    // Both images use Format_RGB32 so that operator== at 718 compares them pixel by pixel on equal
    // terms.
    const QImage img = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The red set through SetColor is stored and reported, but never drawn.
    EXPECT_EQ(CountColour(img, QColor(255, 0, 0)), 0);
    // The expected face is rebuilt from scratch: solid (0, 255, 0) with the text centred in the
    // label's font and text colour.
    QImage expected(img.size(), QImage::Format_RGB32);
    expected.fill(QColor(0, 255, 0));
    {
        QPainter p(&expected);
        p.setFont(label.font());
        p.setPen(QColor(0, 0, 200));
        p.drawText(expected.rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("MMMM"));
    }
    EXPECT_EQ(img, expected);
}

TEST_F(PlainControlsTest, TabControlFillsItsFaceWithItsOwnColour)
{
    CTabCtrlEx tabs(&parent);
    tabs.setGeometry(10, 10, 300, 200);
    tabs.addTab(new QWidget, QStringLiteral("EQ"));
    tabs.addTab(new QWidget, QStringLiteral("MIX"));
    tabs.show();
    const QImage img = tabs.grab().toImage();
    const QColor face(227, 228, 238);
    // One point lies right of the two tabs and one lies inside the page area; both must show the
    // control's face colour.
    EXPECT_EQ(img.pixelColor(290, 5), face);   // beside the tabs
    EXPECT_EQ(img.pixelColor(150, 120), face); // behind the page
}

TEST_F(PlainControlsTest, TransparentStaticFormatFollowsTheStaticStyleBits)
{
    using T = CTransparentStatic;
    const int wrap = Qt::TextWordWrap;
    const int mnemonic = Qt::TextShowMnemonic;
    const int single = Qt::AlignVCenter | Qt::TextSingleLine;
    struct Case
    {
        unsigned style;
        int flags;
        Qt::TextElideMode elide;
    };
    // SS_CENTERIMAGE replaces AlignTop and wrapping with a single vertically centred line. Any
    // ellipsis style drops the wrap, and SS_NOPREFIX drops the mnemonic.
    const Case cases[] = {
        {0, Qt::AlignLeft | Qt::AlignTop | mnemonic | wrap, Qt::ElideNone},
        {T::SS_CENTER, Qt::AlignHCenter | Qt::AlignTop | mnemonic | wrap, Qt::ElideNone},
        {T::SS_RIGHT, Qt::AlignRight | Qt::AlignTop | mnemonic | wrap, Qt::ElideNone},
        {T::SS_CENTERIMAGE, Qt::AlignLeft | single | mnemonic, Qt::ElideNone},
        {T::SS_NOPREFIX | T::SS_CENTER, Qt::AlignHCenter | Qt::AlignTop | wrap, Qt::ElideNone},
        {T::SS_ENDELLIPSIS, Qt::AlignLeft | Qt::AlignTop | mnemonic, Qt::ElideRight},
        {T::SS_PATHELLIPSIS, Qt::AlignLeft | Qt::AlignTop | mnemonic, Qt::ElideMiddle},
        {T::SS_WORDELLIPSIS | T::SS_CENTERIMAGE, Qt::AlignLeft | single | mnemonic, Qt::ElideRight},
        {0x4, Qt::AlignLeft | Qt::AlignTop | mnemonic, Qt::ElideNone}, // a type bit of 0xC stops the wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(T::FormatFor(c.style), (T::TextFormat{c.flags, c.elide})) << std::hex << c.style;
}

TEST_F(PlainControlsTest, TransparentStaticShowsItsParentAndSetsOnlyAChangedText)
{
    CTransparentStatic label(&parent);
    label.setGeometry(10, 10, 120, 24);
    label.SetStaticStyle(CTransparentStatic::SS_CENTERIMAGE);
    label.SetTextColor(RGB(250, 250, 0));
    label.SetText(QStringLiteral("Gain"));
    label.show();
    // Lets the posted show and paint events run before the parent is grabbed.
    QTest::qWait(0);
    // The grab is taken from the parent over the label's geometry, so it shows the label drawn
    // over the parent. Point (118, 1) lies clear of the centred text.
    const QImage img = parent.grab(label.geometry()).toImage();
    EXPECT_EQ(img.pixelColor(118, 1), QColor(0, 120, 0));
    EXPECT_GT(CountColour(img, QColor(250, 250, 0)), 0);

    PaintCounter counter;
    parent.installEventFilter(&counter);
    // Pending paints are flushed before the count is zeroed, so only paints caused by SetText are
    // counted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    counter.paints = 0;
    label.SetText(QStringLiteral("Gain"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    label.SetText(QStringLiteral("Level"));
    EXPECT_EQ(label.text(), QStringLiteral("Level"));
    // Changing the text must repaint the parent, since the label shows the parent's pixels behind
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000)); // the parent repaints under it
    parent.removeEventFilter(&counter);
}

TEST_F(PlainControlsTest, XPStyleButtonFaceAndCaptionFollowTheColourFlagAndPressMovesTheCaption)
{
    CXPStyleButton button(&parent);
    button.setGeometry(10, 10, 100, 30);
    button.setText(QStringLiteral("OK"));
    button.show();
    EXPECT_TRUE(button.GetColorFlag());
    QImage img = button.grab().toImage();
    // The solid face covers the whole rectangle, corners included.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(50, 2), QColor(0, 0, 255));
    const QRect up = Extent(img, Qt::black);
    ASSERT_FALSE(up.isEmpty());

    button.SetColorFlag(false);
    img = button.grab().toImage();
    EXPECT_EQ(img.pixelColor(50, 2), QColor(255, 0, 0));
    EXPECT_EQ(Extent(img, Qt::white), up);

    button.SetColorFlag(true);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 15));
    img = button.grab().toImage();
    // While the button is pressed, the caption is drawn one pixel right and one pixel down.
    EXPECT_EQ(Extent(img, Qt::black), up.translated(1, 1));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 15));

    // With the flag on, the first colour of each pair is the one that is drawn.
    button.SetTextColors(RGB(255, 255, 0), RGB(0, 255, 255));
    button.SetFaceColors(RGB(10, 20, 30), RGB(40, 50, 60));
    img = button.grab().toImage();
    EXPECT_EQ(img.pixelColor(50, 2), QColor(10, 20, 30));
    EXPECT_EQ(Extent(img, QColor(255, 255, 0)), up);
    button.SetCaptionFlag(false);
    // This is checked on the value CaptionColour reports, not on a drawn pixel.
    EXPECT_EQ(button.CaptionColour(), 0x0000FFu);
}

TEST_F(PlainControlsTest, XPStyleGradientColoursFollowHoverAndThePressedLook)
{
    struct Case
    {
        int i;
        bool hover, pressed;
        QColor colour;
    };
    // At row 63 hover raises red and green to 240. Pressed alone lowers blue to 240; hover and
    // pressed together lower it to 234. Row 0 is always white.
    const Case cases[] = {
        {0, false, false, {255, 255, 255}}, {63, false, false, {234, 234, 243}}, {63, false, true, {234, 234, 240}},
        {63, true, false, {240, 240, 243}}, {63, true, true, {240, 240, 234}},   {31, false, true, {245, 245, 248}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXPStyleButton::GradientColour(c.i, c.hover, c.pressed), c.colour) << c.i << c.hover << c.pressed;
}

// The soft look, which only a subclass turns on.
class SoftButton : public CXPStyleButton
{
public:
    explicit SoftButton(QWidget* parent) : CXPStyleButton(parent) { SetSolid(false); }
};

TEST_F(PlainControlsTest, SoftLookShowsTheGradientAndTheEdgesOnlyUnderThePointer)
{
    SoftButton button(&parent);
    button.setGeometry(10, 10, 100, 64);
    button.show();
    // The pointer goes to the parent's far corner, away from the button, so the button starts out
    // not hovered.
    QTest::mouseMove(&parent, QPoint(390, 290));
    QImage img = button.grab().toImage();
    // Unhovered, row 1 shows gradient index 0 and row 62 shows index 61, with no orange edge
    // pixels.
    EXPECT_EQ(img.pixelColor(50, 1), CXPStyleButton::GradientColour(0, false, false));
    EXPECT_EQ(img.pixelColor(50, 62), CXPStyleButton::GradientColour(61, false, false));
    EXPECT_EQ(CountColour(img, QColor(229, 151, 0)), 0);
    QTest::mouseMove(&button, QPoint(50, 30));
    ASSERT_TRUE(button.IsHover());
    img = button.grab().toImage();
    // Hovered, row 40 expects index 40 * 63 / 64, which is 39 after integer division.
    EXPECT_EQ(img.pixelColor(50, 40), CXPStyleButton::GradientColour(40 * 63 / 64, true, false));
    EXPECT_GT(CountColour(img, QColor(229, 151, 0)), 0);    // the bottom edge
    EXPECT_EQ(img.pixelColor(0, 30), QColor(250, 196, 88)); // the left edge
}

} // namespace
