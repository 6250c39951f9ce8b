// The gain-and-delay page of the tab container: gain (fader, edit, spin) and delay (edit, spin) of outputs
// 0-5 side by side. It also holds the MIC input's auto decay, which has no control here (the settings
// dialog edits it).
#pragma once

#include "tabpages/OutputColumnsPage.h"

class CVeltroGainAndDelayDlg : public COutputColumnsPage
{
    Q_OBJECT
public:
    enum RowIndex { GainRow = 0, DelayRow = 1 };

    explicit CVeltroGainAndDelayDlg(QWidget* parent = nullptr);

    int AutoDecay() const { return m_nAutoDecay; }

protected:
    void OnRefresh() override;

private:
    int m_nAutoDecay = 0;
};
