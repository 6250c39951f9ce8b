// An edit and its spin share the rectangle the layout gives the edit: the arrows take its right end, as a
// spin aligned to its buddy does.
#pragma once

#include "pages/NumEdit.h"
#include "pages/NumSpin.h"

#include <QRect>

#include <utility>

// The edit's and the spin's rectangles.
inline std::pair<QRect, QRect> SplitEditAndSpin(const QRect& r, const CNumSpin* spin)
{
    const int arrows = spin->sizeHint().width();
    return {QRect(r.x(), r.y(), r.width() - arrows, r.height()),
            QRect(r.right() + 1 - arrows, r.y(), arrows, r.height())};
}

inline void PlaceEditAndSpin(CNumEdit* edit, CNumSpin* spin, const QRect& r)
{
    const auto [editRect, spinRect] = SplitEditAndSpin(r, spin);
    edit->setGeometry(editRect);
    spin->setGeometry(spinRect);
}
