// The bottom volume bar, the source and HDMI-port selection, the FBX button, the mode rules for the volumes,
// and the one-value sends behind them.
#include "app/AudioView.h"
#include "app/ModeRules.h"
#include "app/VolumeBars.h"

#include "link/DeviceRequests.h"

#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "model/SystemTables.h"
#include "res/resource.h"

#include <algorithm>

namespace {

constexpr int kVolumeRangeMax = 50; // the sliders' range
constexpr WPARAM kSourceListId = IDC_SOURCE_NOTIFY;
constexpr WPARAM kHdmiListId = IDC_HDMI_NOTIFY;

BYTE& Current(const VolumeBar& bar) { return g_sysSettings[bar.maxByte + 1]; }
int Maximum(const VolumeBar& bar) { return g_sysSettings[bar.maxByte]; }

int BarOfSlider(WPARAM id)
{
    for (int i = 0; i < 3; ++i)
        if (static_cast<WPARAM>(kVolumeBars[i].slider) == id)
            return i;
    return -1;
}

} // namespace

// ---- Volumes ----

void CAudioView::StepVolume(int bar, int step)
{
    const VolumeBar& b = kVolumeBars[bar];
    int value = Current(b) + step;
    if (step < 0)
        value = std::max(value, 0);
    else if (value > Maximum(b))
        value = Maximum(b);
    else if (value > kVolumeRangeMax)
        value = kVolumeRangeMax;
    Current(b) = static_cast<BYTE>(value);
    ShowVolume(bar, value);
    SendParam(6, b.param, 0);
}

void CAudioView::OnEffectDown() { StepVolume(kEffectBar, -1); }
void CAudioView::OnEffectUp() { StepVolume(kEffectBar, 1); }
void CAudioView::OnMicDown() { StepVolume(kMicBar, -1); }
void CAudioView::OnMicUp() { StepVolume(kMicBar, 1); }
void CAudioView::OnMusicDown() { StepVolume(kMusicBar, -1); }
void CAudioView::OnMusicUp() { StepVolume(kMusicBar, 1); }

LRESULT CAudioView::OnSliderMoving(WPARAM id, LPARAM)
{
    const int bar = BarOfSlider(id);
    if (bar < 0)
        return 1;
    const VolumeBar& b = kVolumeBars[bar];
    const int value = std::min(SliderPos(bar), Maximum(b));
    // A thumb past the maximum goes back to it.
    ShowVolume(bar, value);
    Current(b) = static_cast<BYTE>(value);
    SendParam(6, b.param, 0);
    return 1;
}

LRESULT CAudioView::OnSliderChanged(WPARAM id, LPARAM lParam) { return OnSliderMoving(id, lParam); }

void CAudioView::ApplyMaxVolumes()
{
    // The rule runs through the command, which knows what the user left alone while the settings are read: a
    // volume it lowers there is held again from the processor's own when that arrives.
    const SysSettings before = g_sysSettings;
    m_pCommand->HoldSystemVolumes();
    for (const int bar : {kMicBar, kEffectBar, kMusicBar}) {
        const VolumeBar& b = kVolumeBars[bar];
        // A bar that the mode holds at 0 stays there; the record keeps the clamped value.
        if (Current(b) != before[b.maxByte + 1] && VolumeBarEnabled(bar))
            ShowVolume(bar, Current(b));
    }
    SendParam(6, SYS_EFFECT_VOLUME, 0);
    SendParam(6, SYS_MIC_VOLUME, 0);
    SendParam(6, SYS_MUSIC_VOLUME, 0);
}

void CAudioView::ApplyMode()
{
    const ModeRule* rule = ModeRuleOf(g_sysSettings[kSysModeByte]);
    if (rule == nullptr)
        return;
    EnableVolumes(rule->volumes);
    // The page on show leaves when the mode refuses it.
    if (rule->Refuses(g_curPage.nPage))
        SelectPage(0);
}

void CAudioView::EnableVolumes(bool enable)
{
    for (const int bar : {kMicBar, kEffectBar}) {
        const int value = enable ? Current(kVolumeBars[bar]) : 0;
        ShowVolume(bar, value);
        EnableVolumeBar(bar, enable);
    }
}

void CAudioView::UpdateVolumeDisplay()
{
    ApplyMode();
    ShowVolume(kMusicBar, Current(kVolumeBars[kMusicBar]));
}

// ---- Source and HDMI port ----

void CAudioView::UpdateSourceCombos()
{
    const BYTE selector = g_sysSettings[kSysSourceByte];
    m_bySource = selector & 0x0F;
    m_byHdmi = selector >> 4;
    ShowSources();
}

LRESULT CAudioView::OnSourceSelected(WPARAM notifyId, LPARAM)
{
    BYTE* selector = &g_sysSettings[kSysSourceByte];
    if (notifyId == kSourceListId) {
        const int index = ComboSelection(IDC_SOURCE_COMBO);
        if (index < 0 || index > 3)
            return 0;
        m_bySource = static_cast<BYTE>(index);
        SetSelectorLow(selector, m_bySource);
    } else if (notifyId == kHdmiListId) {
        const int index = ComboSelection(IDC_HDMI_COMBO);
        if (index < 0 || index > 3)
            return 0;
        m_byHdmi = static_cast<BYTE>(index);
        SetSelectorHigh(selector, m_byHdmi);
    } else
        return 0;
    ApplySourceToInputC();
    SendParam(6, SYS_SOURCE, 0);
    return 0;
}

void CAudioView::ApplySourceToInputC()
{
    if (m_pAudioData != nullptr)
        m_pAudioData->GetInData(kInputC)->SetSourceSelector(g_sysSettings[kSysSourceByte]);
}

// ---- FBX ----

void CAudioView::UpdateFbxButton()
{
    // Held to the five modes: the mode picks the button's bitmap.
    const int mode = m_pAudioData != nullptr ? m_pAudioData->GetInData(kInputC)->GetFbxMode() : 0;
    m_nFbxMode = std::clamp(mode, 0, static_cast<int>(kFbxModeMax));
    ShowFbx();
}

void CAudioView::OnFbxButton()
{
    if (m_pAudioData == nullptr)
        return;
    CAudio_InData* inputC = m_pAudioData->GetInData(kInputC);
    int mode = inputC->GetFbxMode() + 1;
    if (mode > kFbxModeMax)
        mode = 0;
    inputC->SetFbxMode(static_cast<BYTE>(mode));
    m_nFbxMode = mode;
    ShowFbx();
}

// ---- Sends ----

void CAudioView::SendParam(int block, int item, int preset)
{
    if (m_pRequests)
        m_pRequests->QueueParam(block, item, preset);
    if (item == SYS_MODE)
        ApplyMode();
}
