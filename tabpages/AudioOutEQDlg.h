// The older output-EQ dialog: one output at a time (the selection's channel), six band rows over bands 0-5,
// the high-pass and low-pass rows and the response graph, all on the band-row strip, the crossover block and
// the graph the live pages use. The graph's reports reload the row of the filter dragged; a report for a
// filter without a row (band 6) changes nothing.
#pragma once

#include "pages/LivePage.h"

#include <array>

class CBandRowStrip;
class CCFStatic;
class CCrossoverBlock;
class CFontStatic;

class CAudioOutEQDlg : public CLivePage
{
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    explicit CAudioOutEQDlg(QWidget* parent = nullptr);

    // The output shown, -1 while the selection names none.
    int Output() const { return m_nOutput; }
    CBandRowStrip* Bands() const { return m_bands; }
    CCrossoverBlock* Crossover() const { return m_xover; }
    CCFStatic* Graph() const { return m_graph; }
    CFontStatic* Title() const { return m_title; }

protected:
    void OnRefresh() override;
    void OnLanguage() override;
    int BackgroundId() const override { return 0; }
    void OnCurvePoint(int filter) override;

private:
    int m_nOutput = -1;
    CBandRowStrip* m_bands;
    CCrossoverBlock* m_xover;
    CCFStatic* m_graph;
    CFontStatic* m_title;
    std::array<CFontStatic*, 8> m_heads{};        // column heads of the band and crossover rows
    std::array<CFontStatic*, 2> m_filterTitles{}; // high-pass, low-pass
};
