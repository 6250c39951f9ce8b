// The bars' controls as the view finds them by id: what the bar operations show and read.
#include "app/AudioView.h"

namespace {

struct BarIds
{
    int slider;
    int label;
    int down;
    int up;
    int CAudioView::*field;
};

const BarIds kBarIds[] = {
    {2367, 2363, 2166, 2167, &CAudioView::m_nEffectVolume},
    {2368, 2364, 2168, 2169, &CAudioView::m_nMicVolume},
    {2369, 2365, 2335, 2366, &CAudioView::m_nMusicVolume},
};

template <class T = QWidget>
T* Control(const QWidget* view, int id)
{
    return view->findChild<T*>(QStringLiteral("id%1").arg(id));
}

} // namespace

void CAudioView::ShowVolume(int bar, int value)
{
    this->*kBarIds[bar].field = value;
}

void CAudioView::EnableVolumeBar(int bar, bool enable)
{
    const BarIds& ids = kBarIds[bar];
    for (const int id : {ids.slider, ids.down, ids.up})
        if (QWidget* control = Control(this, id))
            control->setEnabled(enable);
}

bool CAudioView::VolumeBarEnabled(int bar) const
{
    const QWidget* slider = Control(this, kBarIds[bar].slider);
    return slider == nullptr || slider->isEnabled();
}

int CAudioView::SliderPos(int id) const
{
    for (const BarIds& ids : kBarIds)
        if (ids.slider == id)
            return this->*ids.field;
    return 0;
}

int CAudioView::ComboSelection(int id) const
{
    return id == 6401 ? m_bySourceIndex : m_byHdmiIndex;
}

void CAudioView::ShowSources() {}

void CAudioView::ShowFbx() {}
