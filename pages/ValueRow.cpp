/*
 * Keeps an edit, its spin and an optional bitmap slider showing one index. The spin holds the
 * value: SetValue goes through its SetPos, and Value reads its GetPos. User changes arrive by two
 * paths. The edit's and spin's userChanged signals run TakeFromEditOrSpin. Slider moves are posted
 * to the page as WinMessageEvents, and eventFilter picks them out by the slider's control id. Both
 * paths end in Take, which emits valueChanged only when the index differs from m_value. SetValue
 * stores m_value first, so a later report of that same index stays silent.
 */
#include "pages/ValueRow.h"

#include "platform/CtrlId.h"
#include "res/resource.h"

SliderLook SliderLook::Horizontal()
{
    // The same bitmap serves as normal and active for both channel and thumb, the thumb is opaque,
    // and there are margins of 2 above and below.
    return {false, IDB_VALUE_CHANNEL, IDB_VALUE_CHANNEL, IDB_VALUE_THUMB, IDB_VALUE_THUMB, false, QMargins(0, 2, 0, 2)};
}

SliderLook SliderLook::Vertical()
{
    // The fader has separate active bitmaps, a thumb with a key colour, and a left margin of 22.
    return {true, IDB_FADER_CHANNEL,    IDB_FADER_CHANNEL_ACTIVE, IDB_FADER_THUMB, IDB_FADER_THUMB_ACTIVE,
            true, QMargins(22, 0, 0, 0)};
}

CValueRow::CValueRow(QWidget* page, const ValueRowSpec& spec, const std::optional<SliderLook>& slider)
        : QObject(page), m_edit(new CNumEdit(page)), m_spin(new CNumSpin(page))
{
    const NumFormat& f = spec.format;
    SetCtrlId(m_edit, spec.editId);
    SetCtrlId(m_spin, spec.spinId);
    m_edit->SetStep(f.step);
    m_edit->SetOffset(f.offset);
    m_edit->SetKind(f.kind);
    m_spin->SetBuddy(m_edit);
    m_spin->SetRange(f.min, f.max);
    if (slider) {
        m_slider = new CBitmapSlider(page);
        SetCtrlId(m_slider, spec.sliderId);
        m_vertical = slider->vertical;
        m_slider->SetVertical(slider->vertical);
        m_slider->SetChannelBitmaps(slider->channel, slider->channelActive, false);
        m_slider->SetThumbBitmaps(slider->thumb, slider->thumbActive, slider->transparentThumb, kKeyFromPixel, 0, 0);
        const QMargins& m = slider->margins;
        m_slider->SetMargin(m.left(), m.top(), m.right(), m.bottom());
        // The slider gets the spin's range, so a slider position and an index cover the same span.
        m_slider->SetRange(f.min, f.max);
        // The slider reports to its parent by posted messages; the row picks out its own.
        page->installEventFilter(this);
    }
    connect(m_edit, &CNumEdit::userChanged, this, &CValueRow::TakeFromEditOrSpin);
    connect(m_spin, &CNumSpin::userChanged, this, &CValueRow::TakeFromEditOrSpin);
    // Sets every control and m_value to the minimum, so the first user change away from it emits a
    // signal.
    SetValue(f.min);
}

CValueRow::~CValueRow()
{
    // QPointer gives nullptr for a control the page has already destroyed, and deleting nullptr
    // does nothing.
    delete m_edit.data();
    delete m_spin.data();
    delete m_slider.data();
}

void CValueRow::Place(const QRect& edit, const QRect& spin, const QPoint& slider)
{
    m_edit->setGeometry(edit);
    m_spin->setGeometry(spin);
    if (m_slider)
        m_slider->move(slider);
}

bool CValueRow::SetValue(int index)
{
    if (!m_spin->SetPos(index))
        return false;
    // Stored so that a later user report of this same index is not taken as a change.
    m_value = index;
    ShowOnSlider(index);
    return true;
}

int CValueRow::Value() { return m_spin->GetPos(); }

void CValueRow::SetRange(int min, int max)
{
    m_spin->SetRange(min, max);
    if (m_slider) {
        m_slider->SetRange(min, max, true);
        // The thumb is placed again because a vertical slider's mapping depends on the range's
        // ends.
        ShowOnSlider(m_value);
    }
}

void CValueRow::SetKind(int kind) { m_edit->SetKind(kind); }

void CValueRow::SetVisible(bool visible)
{
    m_edit->setVisible(visible);
    m_spin->setVisible(visible);
    if (m_slider)
        m_slider->setVisible(visible);
}

void CValueRow::SetEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    m_spin->setEnabled(enabled);
    if (m_slider)
        m_slider->Enable(enabled);
}

void CValueRow::SetStepsBlocked(bool blocked)
{
    m_spin->SetStepsBlocked(blocked);
    if (m_slider)
        m_slider->SetStepsBlocked(blocked);
}

// A vertical slider has its minimum at the top, where the largest value belongs. The map is its own
// inverse, so it also turns a slider position back into an index.
int CValueRow::SliderPosOf(int index) const
{
    // For a range of 0-100, index 30 becomes 100 + 0 - 30 = 70, and 70 maps back to 30.
    return m_vertical ? m_slider->GetRangeMax() + m_slider->GetRangeMin() - index : index;
}

void CValueRow::ShowOnSlider(int index)
{
    if (m_slider)
        m_slider->SetPos(SliderPosOf(index));
}

void CValueRow::TakeFromEditOrSpin()
{
    // The spin is the edit's buddy, so its position is read as the index whichever of the two the
    // user changed.
    const int index = m_spin->GetPos();
    ShowOnSlider(index);
    Take(index);
}

void CValueRow::Take(int index)
{
    // Repeated reports of the same index, such as a moving message followed by a changed one, emit
    // only once.
    if (index == m_value)
        return;
    m_value = index;
    emit valueChanged(index);
}

bool CValueRow::eventFilter(QObject* watched, QEvent* event)
{
    // Each row on the page filters the page's events; the control id in wParam tells this row's
    // slider from the others.
    if (m_slider && watched == m_slider->parent() && event->type() == WinMessageEvent::EventType()) {
        const auto* msg = static_cast<const WinMessageEvent*>(event);
        if ((msg->msg == WM_SLIDER_MOVING || msg->msg == WM_SLIDER_CHANGED) &&
            msg->wParam == static_cast<WPARAM>(CtrlId(m_slider))) {
            // A vertical position is turned back into an index before the spin and m_value take
            // it.
            const int index = SliderPosOf(m_slider->GetPos());
            m_spin->SetPos(index);
            Take(index);
            // Returning true stops the event here, before the page sees it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
