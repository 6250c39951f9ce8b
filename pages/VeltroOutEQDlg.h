// Output EQ page, one page for the eight outputs (channel 0-7 of the selection): seven band rows (rows 5 and 6
// only for MAIN.L and MAIN.R), high-pass and low-pass, Music and Mic mix with their switches, gain, delay with
// its unit, the limiter, All Bypass and the response graph. Equaliser edits are copied to the other outputs of
// the link group here; level and mix edits are copied by the output's own setters.
#pragma once

#include "pages/BandRowStrip.h"
#include "pages/CrossoverBlock.h"
#include "pages/LivePage.h"

class CAudio_OutData;
class CBitButton;
class CCFStatic;
class CValueRow;

class CVeltroOutEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CVeltroOutEQDlg(QWidget* parent = nullptr);

    // The view's page publishes the output it shows in g_nCurOutput; a second instance (the tab
    // container's) edits its own output and leaves the global alone.
    void SetPublishesOutput(bool publish) { m_bPublishOutput = publish; }

    static constexpr int kRows = 7;
    // Outputs below this one show all seven rows; the others five.
    static constexpr int kOutputsWithSevenRows = 2;

    // The release text of an attack and a release index: "4X(16ms)".
    static QString ReleaseText(int attackIndex, int releaseIndex);

    // Disables the equaliser's controls while the processor's mode is not 0; no screen calls it.
    void EnableByMode();
    void ClearBandButtons() { m_bands->SelectRow(-1); }

    CBandRowStrip* Bands() const { return m_bands; }
    CCrossoverBlock* Crossovers() const { return m_xover; }
    CCFStatic* Graph() const { return m_graph; }
    // Delay display kind: 0 ms, 1 metres, 2 feet.
    int DelayUnit() const { return m_delayUnit; }

protected:
    void OnRefresh() override;
    void OnLanguage() override;
    int BackgroundId() const override;
    void paintEvent(QPaintEvent* event) override;
    void OnCurvePoint(int filter) override;

private:
    // The output shown; its link group (the model's rule) takes the page's equaliser copies.
    CAudio_OutData* Output() const;

    void CreateLevels();
    void CreateLimiter();
    void SetAllBypassBitmaps();
    void UpdateAllBypassButton();
    void UpdateReleaseText();

    void OnBandEdited(int row, int band, BandEdit what, int value);
    void OnCrossoverEdited(bool highPass, XoverEdit what, int value);
    void OnAllBypass();
    void OnMixOn(bool music);
    void OnDelay(int index);
    void OnDelayUnit();

    CBandRowStrip* m_bands = nullptr;
    CCrossoverBlock* m_xover = nullptr;
    CValueRow* m_music = nullptr;
    CValueRow* m_mic = nullptr;
    CValueRow* m_gain = nullptr;
    CValueRow* m_delay = nullptr;
    CValueRow* m_threshold = nullptr;
    CValueRow* m_attack = nullptr;
    CValueRow* m_release = nullptr;
    CBitButton* m_musicOn = nullptr;
    CBitButton* m_micOn = nullptr;
    CBitButton* m_delayUnitButton = nullptr;
    CBitButton* m_allBypass = nullptr;
    CCFStatic* m_graph = nullptr;
    int m_delayUnit = 0;
    int m_nOutput = 0; // the output shown, from this page's own selection
    bool m_bPublishOutput = true;
};
