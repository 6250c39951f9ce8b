// An edit and its spin share the rectangle the layout gives the edit: the arrows take its right end, as a
// spin aligned to its buddy does.
#pragma once

#include "pages/NumEdit.h"
#include "pages/NumSpin.h"

#include <QRect>

inline void PlaceEditAndSpin(CNumEdit* edit, CNumSpin* spin, const QRect& r)
{
    const int arrows = spin->sizeHint().width();
    edit->setGeometry(r.x(), r.y(), r.width() - arrows, r.height());
    spin->setGeometry(r.right() + 1 - arrows, r.y(), arrows, r.height());
}
