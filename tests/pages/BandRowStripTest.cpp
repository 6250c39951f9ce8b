// The band-row strip and the crossover block on their own, as the input page uses them: a window of rows
// over more bands than rows, and a crossover refused rather than clamped.
#include "controls/BitButton.h"
#include "controls/ButtonRadio.h"
#include "model/EQ.h"
#include "pages/BandRowStrip.h"
#include "pages/CrossoverBlock.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each test gets a shown, active top-level window to parent the strip or block. It also gets a
// fresh input equaliser from InitInputEQ, with the bitmaps installed before any button is built;
// the NotifierGuard lives as long as the test.
struct StripTest : ::testing::Test
{
    void SetUp() override
    {
        InstallBitmapSet();
        eq.InitInputEQ();
        window.resize(1000, 400);
        window.show();
        window.activateWindow();
        // The window must be active first, or the clicks and key presses in Type would not reach
        // the edits.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static BandRowLayout Layout()
    {
        // Rows begin at y 26 and step down by 15 pixels; the pairs place each row's button,
        // frequency, Q, gain, type and bypass controls.
        BandRowLayout l;
        l.top = 26;
        l.pitch = 15;
        l.button = {279, 18};
        l.freq = {310, 37};
        l.q = {363, 37};
        l.gain = {410, 37};
        l.type = {458, 40};
        l.bypass = {512, 16};
        return l;
    }
    // Ctrl+A selects the old text so the typed text replaces it, and Return commits the value,
    // which is what makes the edit report.
    static void Type(CNumEdit* edit, const char* text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    NotifierGuard notifier;
    QWidget window;
    CEQ eq;
};

TEST_F(StripTest, AWindowOfRowsScrollsOverTheBandsAndEditsTheBandItShows)
{
    // Seven rows, bound to thirteen bands, give a window that can move at most 13 - 7 = 6 bands.
    // Row 0's button takes the first ID in the list.
    CBandRowStrip strip(&window, 7, {4350, 4260, 4310, 4270, 4320, 4280, 4340, 4290, 4300, 4250}, Layout());
    strip.Bind(&eq, 13);
    EXPECT_EQ(strip.MaxOffset(), 6);
    // The offset is clamped from 9 to 6, so rows 0 to 6 show bands 6 to 12. Band 12 is in row 6,
    // and band 5 has no row.
    strip.SetOffset(9);
    EXPECT_EQ(strip.Offset(), 6) << "the window stops at the last band";
    EXPECT_EQ(strip.FreqEdit(0)->text(), QStringLiteral("386")) << "row 0 shows band 6";
    EXPECT_EQ(strip.RowOfBand(12), 6);
    EXPECT_EQ(strip.RowOfBand(5), -1);
    EXPECT_EQ(strip.Button(0)->objectName(), QStringLiteral("id4350"));

    QSignalSpy edited(&strip, &CBandRowStrip::bandEdited);
    // At offset 6, row 2 is band 8. Typing 6 stores gain index 260, and the signal carries row 2,
    // band 8, the Gain field and 260.
    Type(strip.GainEdit(2), "6");
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 8);
    EXPECT_EQ(edited.at(0).at(2).value<BandEdit>(), BandEdit::Gain);
    EXPECT_EQ(edited.at(0).at(3).toInt(), 260);
    EXPECT_EQ(eq.GetAt(8)->GetGainIndex(), 260);
    EXPECT_FALSE(strip.BypassBox(2)->isChecked());
    EXPECT_EQ(eq.GetAt(2)->GetGainIndex(), 200) << "the band row 2 showed before the scroll is untouched";

    // A refresh after the model moved is silent.
    eq.GetAt(9)->SetFreq(3000);
    // Band 9 shows in row 3. Refresh rereads the model into the edits without emitting bandEdited,
    // so the count stays at 1.
    strip.Refresh();
    EXPECT_EQ(strip.FreqEdit(3)->text(), QStringLiteral("3000"));
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(StripTest, ACrossoverBlockThatRefusesShowsTheFiltersOwnFrequencyAgain)
{
    CrossoverLayout layout;
    layout.highPass = {2086, 2088, 0, 0, QRect(42, 29, 52, 12), {}, {}};
    layout.lowPass = {2087, 2089, 0, 0, QRect(134, 29, 52, 12), {}, {}};
    // With Refuse, a frequency that is not allowed is dropped rather than clamped, and the edit
    // shows the filter's stored value again.
    CCrossoverBlock block(&window, layout, XoverRule::Refuse);
    eq.GetHighPass()->SetFreq(100);
    eq.GetLowPass()->SetFreq(8000);
    block.Bind(eq.GetHighPass(), eq.GetLowPass());
    block.Refresh();
    EXPECT_EQ(block.KindCombo(true), nullptr);
    QSignalSpy edited(&block, &CCrossoverBlock::crossoverEdited);

    // 9000 lies above the low-pass at 8000, and later 50 lies below the high-pass at 100; both are
    // refused without a signal. 6000 lies between the two and is taken.
    Type(block.FreqEdit(true), "9000");
    EXPECT_EQ(eq.GetHighPass()->GetFreq(), 100);
    EXPECT_EQ(block.FreqEdit(true)->text(), QStringLiteral("100"));
    EXPECT_EQ(edited.count(), 0);

    Type(block.FreqEdit(false), "50");
    EXPECT_EQ(eq.GetLowPass()->GetFreq(), 8000);
    Type(block.FreqEdit(false), "6000");
    EXPECT_EQ(eq.GetLowPass()->GetFreq(), 6000);
    ASSERT_EQ(edited.count(), 1);
    // The first argument is false for the low-pass, just as FreqEdit(false) is the low-pass edit.
    EXPECT_FALSE(edited.at(0).at(0).toBool());
}

} // namespace
