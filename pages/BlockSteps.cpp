#include "pages/BlockSteps.h"

#include "controls/BitmapSlider.h"
#include "pages/NumSpin.h"

void BlockSteps(const QWidget* area, bool blocked)
{
    for (CNumSpin* spin : area->findChildren<CNumSpin*>())
        spin->SetStepsBlocked(blocked);
    for (CBitmapSlider* slider : area->findChildren<CBitmapSlider*>())
        slider->SetStepsBlocked(blocked);
}
