/*
 * Shared look and placement helpers for the tabbed pages. The placement functions return the
 * bottom edge of what they placed, so callers can stack a label, a fader and an edit down a column
 * without tracking heights.
 */
#include "tabpages/BlockStyle.h"

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "controls/XPButton.h"
#include "pages/ValueRow.h"

namespace {

void Style(CFontStatic* s, const QString& text, COLORREF back, COLORREF colour)
{
    // Colours are COLORREF values, as in kBlockTitleBack.
    s->SetBackgroundColor(back);
    s->SetFontStyle(QStringLiteral("Arial"), 16, colour, 1);
    s->SetCentered(true);
    s->SetText(text);
}

} // namespace

void StyleTitle(CFontStatic* title, const QString& text) { Style(title, text, kBlockTitleBack, 0xFFFFFF); }

void StyleLabel(CFontStatic* label, const QString& text, COLORREF back) { Style(label, text, back, 0x000000); }

void PlaceEditSpin(CValueRow& row, int x, int y, int width, int editWidth)
{
    constexpr int kSpin = 18;
    // Centres the edit and its 18-wide spin together. For example, width 140 and editWidth 92 give
    // left = x + 15.
    const int left = x + (width - editWidth - kSpin) / 2;
    // The fader, if any, stays where it was placed.
    const QPoint fader = row.Slider() != nullptr ? row.Slider()->pos() : QPoint();
    row.Place(QRect(left, y, editWidth, kEditHeight), QRect(left + editWidth, y, kSpin, kEditHeight), fader);
}

void SetFaces(CXPButton* button, UINT normal, UINT hover, UINT checked, UINT checkedHover)
{
    button->SetNormalBitmap(normal);
    button->SetHoverBitmap(hover);
    // There are no separate pressed faces, so pressing shows the hover face of the current checked
    // state.
    button->SetPressedBitmap(hover);
    button->SetCheckedBitmap(checked);
    button->SetCheckedHoverBitmap(checkedHover);
    button->SetCheckedPressedBitmap(checkedHover);
}

int PlaceFader(CValueRow& row, int x, int y, int width)
{
    // The row must have a fader, because the slider is used without a null check.
    CBitmapSlider* fader = row.Slider();
    const QSize size = fader->sizeHint();
    fader->setGeometry(x + (width - size.width()) / 2, y, size.width(), size.height());
    return y + size.height();
}

int PlaceFaderColumn(CValueRow& row, CFontStatic* label, int x, int y, int width)
{
    label->setGeometry(x, y, width, kLabelHeight);
    // Leaves 4 pixels between the label and the fader, and another 4 between the fader and the
    // edit.
    const int editTop = PlaceFader(row, x, y + kLabelHeight + 4, width) + 4;
    PlaceEditSpin(row, x, editTop, width);
    return editTop + kEditHeight;
}
