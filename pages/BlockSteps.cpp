/*
 * Walks every widget inside an area and blocks or frees its steps by the control's own setter or
 * through CHeldSteps.
 */
#include "pages/BlockSteps.h"

#include "controls/HeldSteps.h"
#include "controls/SteppingControl.h"

#include <QWidget>

void BlockSteps(const QWidget* area, bool blocked)
{
    for (QWidget* widget : area->findChildren<QWidget*>()) {
        // Skips children living in another top-level window.
        if (widget->window() != area->window())
            continue;
        if (auto* own = dynamic_cast<CSteppingControl*>(widget))
            own->SetStepsBlocked(blocked);
        else
            CHeldSteps::Hold(widget, blocked);
    }
}
