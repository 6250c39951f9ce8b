/*
 * Gives COutputColumnsPage three limiter rows, of which only the threshold has a fader. Each
 * release edit becomes a read-only display of the text that CVeltroOutEQDlg::ReleaseText makes
 * from attack and release. The base class calls ColumnLoaded after loading a column and RowChanged
 * after an edit, and both rebuild that column's text.
 */
#include "tabpages/VeltroLimitDlg.h"

#include "model/Audio_OutData.h"
#include "pages/NumEdit.h"
#include "pages/ValueRow.h"
#include "pages/VeltroOutEQDlg.h"
#include "tabpages/BlockStyle.h"

namespace {

using O = CAudio_OutData;

constexpr OutputRowSpec kRows[] = {
    {{"Threshold->", "阀值->"},
     1151,
     4200,
     4218,
     4242,
     {NumScaled, 0, kLimitThresholdMax, 0.5, 30.0},
     &O::GetLimitThreshold,
     &O::SetLimitThreshold},
    {{"Attach->", "启动时间->"},
     1152,
     4206,
     4224,
     0,
     {NumAttack, 0, kLimitAttackMax, 0.0, 0.0},
     &O::GetLimitAttack,
     &O::SetLimitAttack},
    {{"Release->", "释放比例->"},
     1153,
     4212,
     4230,
     0,
     {NumPageText, 0, kLimitReleaseMax, 0.0, 0.0},
     &O::GetLimitRelease,
     &O::SetLimitRelease},
};

} // namespace

CVeltroLimitDlg::CVeltroLimitDlg(QWidget* parent) : COutputColumnsPage(kRows, {2173, 4236, kLimitLabelBack}, parent)
{
    // Release edits start empty; ColumnLoaded fills them.
    for (int c = 0; c < kColumnCount; ++c) {
        CNumEdit* release = Row(c, ReleaseRow).Edit();
        release->setReadOnly(true);
        release->SetWindowText(QString());
    }
}

void CVeltroLimitDlg::UpdateReleaseText(int column)
{
    if (const CAudio_OutData* out = Output(column))
        Row(column, ReleaseRow)
            .Edit()
            ->SetWindowText(CVeltroOutEQDlg::ReleaseText(out->GetLimitAttack(), out->GetLimitRelease()));
}

void CVeltroLimitDlg::ColumnLoaded(int column) { UpdateReleaseText(column); }

// Threshold edits leave the text alone, since it depends only on attack and release.
void CVeltroLimitDlg::RowChanged(int column, int row)
{
    if (row == AttackRow) {
        // The release is written again with the new attack, so the processor gets both.
        if (CAudio_OutData* out = Output(column))
            out->SetLimitRelease(Row(column, ReleaseRow).Value());
    }
    if (row != ThresholdRow)
        UpdateReleaseText(column);
}
