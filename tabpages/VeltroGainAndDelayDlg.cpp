/*
 * Gives COutputColumnsPage a gain row with a fader and a delay row without one (slider id 0); the
 * base class builds and binds the columns. Each refresh also reads the MIC input's auto decay.
 */
#include "tabpages/VeltroGainAndDelayDlg.h"

#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "tabpages/BlockStyle.h"

namespace {

using O = CAudio_OutData;

constexpr OutputRowSpec kRows[] = {
    {{"Gain->", "增益->"},
     2246,
     5382,
     5376,
     4103,
     {NumScaledWhole, 0, kChannelGainMax, 1.0, kChannelGainZero},
     &O::GetGain,
     &O::SetGain},
    {{"Delay->", "延时->"}, 2247, 4123, 4173, 0, {NumDelayMs, 0, kDelayMax, 0.0, 0.0}, &O::GetDelay, &O::SetDelay},
};

// Input 2 is the MIC, as in the container's volume strip.
constexpr int kMicInput = 2;

} // namespace

CVeltroGainAndDelayDlg::CVeltroGainAndDelayDlg(QWidget* parent)
        : COutputColumnsPage(kRows, {5388, 2181, kBlockLabelBack}, parent)
{}

void CVeltroGainAndDelayDlg::OnRefresh()
{
    COutputColumnsPage::OnRefresh();
    // Runs after the columns load. If input 2 is missing, m_nAutoDecay keeps its last value.
    if (CAudio_InData* mic = Data()->GetInData(kMicInput))
        m_nAutoDecay = mic->GetAutoDecay() & 0xFF;
}
