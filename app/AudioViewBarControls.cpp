// The bars' controls: what the bar operations show and read, and the handlers the controls are wired to.
#include "app/AudioView.h"

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/FontStatic.h"
#include "app/VolumeBars.h"
#include "pages/BlockSteps.h"
#include "pages/LivePage.h"
#include "res/resource.h"

namespace {

std::size_t Index(int bar) { return static_cast<std::size_t>(bar); }

} // namespace

void CAudioView::ConnectBars()
{
    using Handler = void (CAudioView::*)();
    const std::pair<int, Handler> clicks[] = {
        {IDC_EFFECT_DOWN, &CAudioView::OnEffectDown}, {IDC_EFFECT_UP, &CAudioView::OnEffectUp},
        {IDC_MIC_DOWN, &CAudioView::OnMicDown},       {IDC_MIC_UP, &CAudioView::OnMicUp},
        {IDC_MUSIC_DOWN, &CAudioView::OnMusicDown},   {IDC_MUSIC_UP, &CAudioView::OnMusicUp},
        {IDC_FBX, &CAudioView::OnFbxButton},          {IDC_IMPORT, &CAudioView::ImportPreset},
        {IDC_EXPORT, &CAudioView::ExportPreset},      {IDC_HELP, &CAudioView::OnHelp},
        {IDC_SETTINGS, &CAudioView::OnSettings},
    };
    for (const auto& [id, handler] : clicks)
        connect(Button(id), &QAbstractButton::clicked, this, handler);
    connect(Button(IDC_PRESET_CALL), &QAbstractButton::clicked, this, [this] { RunPresetGroups(0); });
    connect(Button(IDC_PRESET_SAVE), &QAbstractButton::clicked, this, [this] { RunPresetGroups(1); });
}

void CAudioView::ShowVolume(int bar, int value)
{
    this->*kVolumeBars[bar].field = value;
    m_sliders[Index(bar)]->SetPos(value);
    m_values[Index(bar)]->SetText(QString::asprintf("%d", value));
}

void CAudioView::EnableVolumeBar(int bar, bool enable)
{
    m_sliders[Index(bar)]->Enable(enable);
    // A step waits for the processor's volume to step from; the slider holds its own steps.
    const bool step = enable && !m_awaited.IsAwaiting(CAwaitedValues::Part::System);
    Button(kVolumeBars[bar].down)->setEnabled(step);
    Button(kVolumeBars[bar].up)->setEnabled(step);
}

// The one place where the steps wait: every control that steps from a value still to come holds its steps
// and shows them held; what sets a value outright (a drag, Home and End, a pick from a list, typing) stays
// free. On the pages every stepping control is held, whatever its kind. Only a volume's Home and End wait too:
// the end of its range is its maximum, one of the system values.
void CAudioView::BlockAwaitedSteps()
{
    const bool system = m_awaited.IsAwaiting(CAwaitedValues::Part::System);
    for (const int bar : {kEffectBar, kMicBar, kMusicBar}) {
        EnableVolumeBar(bar, VolumeBarEnabled(bar));
        m_sliders[Index(bar)]->SetStepsBlocked(system);
        m_sliders[Index(bar)]->SetEndsHeld(system);
    }
    for (CComBoxBtn* combo : {m_cbSource, m_cbHdmi})
        combo->SetStepsBlocked(system);
    const bool program = m_awaited.IsAwaiting(CAwaitedValues::Part::Program);
    Button(IDC_FBX)->setEnabled(!program);
    for (CLivePage* page : Pages())
        BlockSteps(page, program);
    emit awaitedValuesChanged();
}

bool CAudioView::VolumeBarEnabled(int bar) const { return m_sliders[Index(bar)]->IsEnabled(); }

int CAudioView::SliderPos(int bar) const { return m_sliders[Index(bar)]->GetPos(); }

int CAudioView::ComboSelection(int id) const { return (id == IDC_SOURCE_COMBO ? m_cbSource : m_cbHdmi)->GetCurSel(); }

void CAudioView::ShowSources()
{
    m_cbSource->SetCurSel(m_bySource);
    m_cbHdmi->SetCurSel(m_byHdmi);
}

void CAudioView::ShowFbx()
{
    const UINT mode = static_cast<UINT>(m_nFbxMode);
    CBitButton* fbx = Button(IDC_FBX);
    fbx->SetBitmaps(IDB_FBX + mode, IDB_FBX_HOVER + mode, IDB_FBX_HOVER + mode);
    fbx->RedrawWithParent();
}
