// Effect page: the fourteen echo and reverb parameters of the effect channel, each with a slider, an edit
// and a spin; the effect's three equaliser bands (always PEQ: their type is shown, not edited), its
// high-pass and low-pass, All Bypass and the response graph in effect mode. The bypass caption and the All
// Bypass faces follow the language switch; the labels are drawn in the language of each paint.
#pragma once

#include "pages/BandRowStrip.h"
#include "pages/CrossoverBlock.h"
#include "pages/LivePage.h"

#include <QString>

#include <array>

class CAudio_EffectData;
class CBitButton;
class CCFStatic;
class CValueRow;

class CEFFEQDlg : public CLivePage
{
    Q_OBJECT
public:
    explicit CEFFEQDlg(QWidget* parent = nullptr);

    static constexpr int kParamRows = 14;

    void SetChineseTexts();
    void SetEnglishTexts();

    CBandRowStrip* Bands() const { return m_bands; }
    CCrossoverBlock* Crossovers() const { return m_xover; }
    CCFStatic* Graph() const { return m_graph; }
    // Parameter row i in the order of the page's table (reverb column, echo left, echo right).
    CValueRow* ParamRow(int i) const { return m_params[static_cast<std::size_t>(i)]; }
    // The effect byte parameter row i edits.
    static int ParamByte(int i);
    const QString& BypassLabel() const { return m_strBypass; }

protected:
    void OnRefresh() override;
    void OnLanguage() override;
    int BackgroundId() const override;
    void paintEvent(QPaintEvent* event) override;
    void OnCurvePoint(int filter) override;

private:
    CAudio_EffectData* Effect() const;
    void CreateParams();
    void UpdateAllBypassButton();

    void OnBandEdited(int row, int band, BandEdit what, int value);
    void OnAllBypass();

    std::array<CValueRow*, kParamRows> m_params{};
    CBandRowStrip* m_bands = nullptr;
    CCrossoverBlock* m_xover = nullptr;
    CBitButton* m_allBypass = nullptr;
    CCFStatic* m_graph = nullptr;
    QString m_strBypass;
};
