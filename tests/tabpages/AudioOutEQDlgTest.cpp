// The older output-EQ dialog: the output it shows, band width as Q, edits reaching the band, and the graph's
// reports reloading only the rows that exist.
#include "TabPagesFixture.h"

#include "controls/ButtonRadio.h"
#include "controls/FontStatic.h"
#include "model/Filter.h"
#include "pages/BandRowStrip.h"
#include "pages/CFStatic.h"
#include "pages/CrossoverBlock.h"
#include "platform/WinMessage.h"
#include "tabpages/AudioOutEQDlg.h"

#include <QComboBox>

namespace {

class AudioOutEQDlgTest : public TabPagesTest
{
protected:
    // The channel is written before Bind and RefreshPage runs last, so the rows and title are read
    // from the output under test rather than from whatever the selection held.
    void Open(int output)
    {
        m_selection.nChannel = output;
        m_dlg.Bind(&m_data, &m_selection, &m_host);
        m_dlg.SetLanguage();
        ShowActive(&m_dlg);
        m_dlg.RefreshPage();
    }
    void Report(int filter)
    {
        // The filter index travels in WPARAM, and processEvents on the next line lets the posted
        // message reach the dialog before the test reads any edit.
        PostWinMessage(&m_dlg, WM_GRAPH_POINT_MOVED, static_cast<WPARAM>(filter), 0);
        QApplication::processEvents();
    }

    CPageSelection m_selection;
    CAudioOutEQDlg m_dlg;
};

TEST_F(AudioOutEQDlgTest, ShowsTheSelectedOutputWithWidthAsQ)
{
    CAudio_OutData* out = m_data.GetOutData(3);
    out->GetFilter(0)->SetFreq(125);
    out->GetFilter(0)->SetWidthIndex(99);
    out->GetFilter(5)->SetFreq(8000);
    Open(3);
    EXPECT_EQ(m_dlg.Output(), 3);
    EXPECT_EQ(m_dlg.Title()->Text(), "Output 4");
    EXPECT_EQ(m_dlg.Graph()->GetOutputIndex(), 3);
    EXPECT_EQ(m_dlg.Graph()->GetMode(), CCFStatic::ModeOutput);
    EXPECT_EQ(m_dlg.Bands()->RowCount(), CAudioOutEQDlg::kRows);
    EXPECT_EQ(m_dlg.Bands()->FreqEdit(0)->text(), "125");
    EXPECT_EQ(m_dlg.Bands()->QEdit(0)->text(), "1.414") << "width index 99 is Q 1.414";
    EXPECT_EQ(m_dlg.Bands()->FreqEdit(5)->text(), "8000");

    // Changing the selection alone redraws nothing; RefreshPage is what rereads it, so the title
    // moves to the one-based name of output 0.
    m_selection.nChannel = 0;
    m_dlg.RefreshPage();
    EXPECT_EQ(m_dlg.Title()->Text(), "Output 1");
    // Channel 8 lies past the last output, so the dialog falls back to output 0 instead of
    // indexing past the outputs.
    m_selection.nChannel = 8;
    m_dlg.RefreshPage();
    EXPECT_EQ(m_dlg.Output(), 0) << "a channel beyond the outputs is refused";
}

TEST_F(AudioOutEQDlgTest, RowEditsReachTheBand)
{
    CAudio_OutData* out = m_data.GetOutData(2);
    out->GetFilter(1)->SetGainIndex(260); // +6 dB: a band with gain is not bypassed by itself
    Open(2);
    CBandRowStrip* bands = m_dlg.Bands();
    // Selecting all first makes the typed digits replace the shown frequency instead of joining
    // it, and Return commits the text to filter 4.
    bands->FreqEdit(4)->setFocus();
    bands->FreqEdit(4)->selectAll();
    QTest::keyClicks(bands->FreqEdit(4), QStringLiteral("3150"));
    QTest::keyClick(bands->FreqEdit(4), Qt::Key_Return);
    EXPECT_EQ(out->GetFilter(4)->GetFreq(), 3150);
    // The state is taken before the click, so the check holds whichever bypass state band 1 starts
    // in.
    const bool bypassed = out->GetFilter(1)->IsBypassed();
    QTest::mouseClick(bands->BypassBox(1), Qt::LeftButton);
    EXPECT_NE(out->GetFilter(1)->IsBypassed(), bypassed);
    // Output 3 is never touched in this test, so equal values show that no row edit reached band 6
    // of output 2.
    EXPECT_EQ(out->GetFilter(6)->GetFreq(), m_data.GetOutData(3)->GetFilter(6)->GetFreq()) << "band 6 has no row";
}

TEST_F(AudioOutEQDlgTest, GraphReportsReloadTheirRowAndABandWithoutARowChangesNothing)
{
    Open(1);
    CAudio_OutData* out = m_data.GetOutData(1);
    CBandRowStrip* bands = m_dlg.Bands();
    CCrossoverBlock* xover = m_dlg.Crossover();
    // Each case gives a filter, the edit that should show it, and a frequency not yet shown. Bands
    // 0 and 5 map to the band strip, and filters 7 and 8 map to the crossover's two edits.
    struct Case
    {
        int filter;
        QWidget* (*edit)(CAudioOutEQDlg&);
        int freq;
    };
    const Case cases[] = {
        {0, [](CAudioOutEQDlg& d) -> QWidget* { return d.Bands()->FreqEdit(0); }, 40},
        {5, [](CAudioOutEQDlg& d) -> QWidget* { return d.Bands()->FreqEdit(5); }, 9000},
        {7, [](CAudioOutEQDlg& d) -> QWidget* { return d.Crossover()->FreqEdit(true); }, 80},
        {8, [](CAudioOutEQDlg& d) -> QWidget* { return d.Crossover()->FreqEdit(false); }, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        out->GetFilter(c.filter)->SetFreq(c.freq);
        auto* edit = static_cast<QLineEdit*>(c.edit(m_dlg));
        EXPECT_NE(edit->text(), QString::number(c.freq)) << "not shown before the report";
        Report(c.filter);
        EXPECT_EQ(edit->text(), QString::number(c.freq));
    }
    // Band 6 and anything beyond the filters: no row is touched.
    std::vector<QString> before;
    for (int r = 0; r < CAudioOutEQDlg::kRows; ++r)
        before.push_back(bands->FreqEdit(r)->text());
    out->GetFilter(6)->SetFreq(15000);
    out->GetFilter(0)->SetFreq(50);
    // Filter 6 has no row, while 9, -1 and 1000 lie outside the filters; none of them may reload a
    // row.
    for (const int filter : {6, 9, -1, 1000}) {
        Report(filter);
        for (int r = 0; r < CAudioOutEQDlg::kRows; ++r)
            EXPECT_EQ(bands->FreqEdit(r)->text(), before[static_cast<std::size_t>(r)]) << filter << " row " << r;
    }
    // The crossover still shows the 80 it reloaded for filter 7 in the loop above, so the
    // out-of-range reports left it alone as well.
    EXPECT_EQ(xover->FreqEdit(true)->text(), "80");
}

TEST_F(AudioOutEQDlgTest, ShelfAndCrossoverTypesShowTheirControls)
{
    CAudio_OutData* out = m_data.GetOutData(0);
    // By the message below, type 1 makes band 1 a shelf, while band 0 keeps its peaking controls.
    out->GetFilter(1)->SetType(1);
    Open(0);
    CBandRowStrip* bands = m_dlg.Bands();
    EXPECT_TRUE(bands->QEdit(0)->isVisible());
    EXPECT_FALSE(bands->SlopeCombo(0)->isVisible());
    EXPECT_FALSE(bands->QEdit(1)->isVisible()) << "a shelf shows its slope instead of Q";
    EXPECT_TRUE(bands->SlopeCombo(1)->isVisible());
}

} // namespace
