// The limiter page of the tab container: threshold (fader, edit, spin), attack and release (edit, spin) of
// outputs 0-5 side by side. The release edit shows the release time, made from the attack and release.
#pragma once

#include "tabpages/OutputColumnsPage.h"

class CVeltroLimitDlg : public COutputColumnsPage
{
    Q_OBJECT
public:
    enum RowIndex { ThresholdRow = 0, AttackRow = 1, ReleaseRow = 2 };

    explicit CVeltroLimitDlg(QWidget* parent = nullptr);

    void UpdateReleaseText(int column);

protected:
    void ColumnLoaded(int column) override;
    void RowChanged(int column, int row) override;
};
