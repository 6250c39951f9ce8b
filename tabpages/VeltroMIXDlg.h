// The mix page of the tab container: the Mic.L, Mic.R, Music.L and Music.R send levels of one output
// (fader, edit, spin) with the on/off switches of the Mic and Music pairs, and six buttons choosing which
// of outputs 0-5 it shows. The container hands it its mix output through the selection's channel.
#pragma once

#include "tabpages/BlockPage.h"

#include <array>

class CAudio_OutData;
class CXPButton;
class CFontStatic;
class CValueRow;

class CVeltroMIXDlg : public CBlockPage
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 4;
    static constexpr int kSelectorCount = 6;

    explicit CVeltroMIXDlg(QWidget* parent = nullptr);

    // Shows output 0-5 (a selector button's click).
    void OnSelectOutput(int output);
    // The output shown; -1 while none is.
    int ShownOutput() const { return m_nOutput; }

    CValueRow& Row(int column) const { return *m_rows[static_cast<std::size_t>(column)]; }
    CXPButton* OnOffButton(int column) const { return m_onOff[static_cast<std::size_t>(column)]; }
    CXPButton* Selector(int output) const { return m_selectors[static_cast<std::size_t>(output)]; }

protected:
    void OnRefresh() override;
    void OnLanguage() override;

private:
    CAudio_OutData* Output() const;
    void LoadOutput();
    void OnLevelEdit(int column, int level);
    void OnMixOn(int column);

    int m_nOutput = -1;
    std::array<CValueRow*, kColumnCount> m_rows{};
    std::array<CXPButton*, kColumnCount> m_onOff{};
    std::array<CFontStatic*, kColumnCount> m_titles{};
    std::array<CXPButton*, kSelectorCount> m_selectors{};
};
