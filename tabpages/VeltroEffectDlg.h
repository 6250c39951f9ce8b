// The echo/reverb page of the tab container: the effect channel's fifteen echo and reverb parameters, each a
// fader with its edit and spin, all going straight into the effect channel. The reverb row sits on top,
// the left echo, the echo levels and the right echo below.
#pragma once

#include "tabpages/BlockPage.h"

#include <array>
#include <memory>

class CFontStatic;
class CSxGroupBox;
class CValueRow;

class CVeltroEffectDlg : public CBlockPage
{
    Q_OBJECT
public:
    static constexpr int kParamCount = 15;

    explicit CVeltroEffectDlg(QWidget* parent = nullptr);
    ~CVeltroEffectDlg() override;

    // Mode 2 shows both echoes; any other mode a single echo, which the right echo then copies.
    void ShowEffectMode(int mode);

    CValueRow& Row(int param) const { return *m_rows[static_cast<std::size_t>(param)]; }

protected:
    void OnRefresh() override;
    void OnLanguage() override;

private:
    void OnParamEdit(int param, int value);
    void SetEchoLabels(int mode);

    std::array<CValueRow*, kParamCount> m_rows{};
    std::array<CFontStatic*, kParamCount> m_labels{};
    std::array<CSxGroupBox*, 3> m_groups{}; // reverb, left echo, right echo
    std::array<CFontStatic*, 4> m_titles{}; // reverb, left echo, right echo, echo
};
