// The bars' controls: what the bar operations show and read, and the handlers the controls are wired to.
#include "app/AudioView.h"

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/FontStatic.h"
#include "res/resource.h"

namespace {

// By bar (0 effect, 1 microphone, 2 music): the view's field and the buttons; the slider and the value
// label sit in the view's rows, which run music, microphone, effect.
struct BarControls
{
    int down;
    int up;
    int CAudioView::*field;
};

const BarControls kBarControls[] = {
    {IDC_EFFECT_DOWN, IDC_EFFECT_UP, &CAudioView::m_nEffectVolume},
    {IDC_MIC_DOWN, IDC_MIC_UP, &CAudioView::m_nMicVolume},
    {IDC_MUSIC_DOWN, IDC_MUSIC_UP, &CAudioView::m_nMusicVolume},
};

std::size_t Row(int bar) { return static_cast<std::size_t>(2 - bar); }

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
    };
    for (const auto& [id, handler] : clicks)
        connect(Button(id), &QAbstractButton::clicked, this, handler);
}

void CAudioView::ShowVolume(int bar, int value)
{
    this->*kBarControls[bar].field = value;
    SetVolumeRow(static_cast<int>(Row(bar)), value);
}

void CAudioView::EnableVolumeBar(int bar, bool enable)
{
    m_sliders[Row(bar)]->Enable(enable);
    Button(kBarControls[bar].down)->setEnabled(enable);
    Button(kBarControls[bar].up)->setEnabled(enable);
}

bool CAudioView::VolumeBarEnabled(int bar) const { return m_sliders[Row(bar)]->IsEnabled(); }

int CAudioView::SliderPos(int bar) const { return m_sliders[Row(bar)]->GetPos(); }

int CAudioView::ComboSelection(int id) const
{
    return (id == IDC_SOURCE_COMBO ? m_cbSource : m_cbHdmi)->GetCurSel();
}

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
