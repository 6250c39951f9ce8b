// Input EQ page for Music (inputs A and B, channel 0) and MIC (input C, channel 2): seven band rows that
// scroll over bands 0-12, each input keeping its own offset; high-pass and low-pass on MIC only; All Bypass
// and the response graph in input mode. On Music every edit of input A (band values, type, slope, All
// Bypass, graph drags) is made on input B too, so the two Music inputs stay identical.
#pragma once

#include "pages/BandRowStrip.h"
#include "pages/CrossoverBlock.h"
#include "pages/LivePage.h"

class CAudio_InData;
class CBitButton;
class CCFStatic;
class QScrollBar;

class CVeltroInEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroInEQDlg(QWidget* parent = nullptr);

    static constexpr int kRows = 7;
    // Bands the rows reach; the graph never reports the ones above.
    static constexpr int kShownBands = 13;

    void SetChineseTexts();
    void SetEnglishTexts();

    CBandRowStrip* Bands() const { return m_bands; }
    CCrossoverBlock* Crossovers() const { return m_xover; }
    CCFStatic* Graph() const { return m_graph; }
    QScrollBar* ScrollBar() const { return m_scroll; }
    // First band shown in row 0.
    int Offset() const { return m_bands->Offset(); }

protected:
    void OnRefresh() override;
    void OnLanguage() override;
    int BackgroundId() const override;
    void paintEvent(QPaintEvent* event) override;
    void OnCurvePoint(int filter) override;

private:
    bool IsMusic() const { return Channel() == 0; }
    // The input the page edits: A on Music, C on MIC.
    CAudio_InData* Input() const;
    // Input B while the page shows Music, else nullptr.
    CAudio_InData* Mirror() const;

    void SetAllBypassBitmaps();
    void UpdateAllBypassButton();
    // Shows the rows from `offset` and keeps it in the input.
    void RefreshRows(int offset);

    void OnScroll(int offset);
    void OnBandEdited(int row, int band, BandEdit what, int value);
    void OnAllBypass();

    CBandRowStrip* m_bands = nullptr;
    CCrossoverBlock* m_xover = nullptr;
    QScrollBar* m_scroll = nullptr;
    CBitButton* m_allBypass = nullptr;
    CCFStatic* m_graph = nullptr;
};
