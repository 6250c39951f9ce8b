/*
 * Builds the owner-drawn list used inside the drop-down pop-up. Each QListWidgetItem carries a
 * header flag and two colours in custom data roles, and the private delegate reads them back to
 * paint framed cells, elided text and bold group headers with a rule line. The add, insert and
 * delete methods keep the group count and the remembered selection (m_selIndex) in step with the
 * rows. Mouse and key handlers turn input into Picked, KeyMoved and Cancelled signals for the
 * owning pop-up.
 */
#include "controls/DropListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Roles start after Qt::UserRole so they never collide with the roles Qt itself reads.
enum Role { HeaderRole = Qt::UserRole + 1, TextColourRole, SelectedColourRole };

class DropItemDelegate : public QStyledItemDelegate
{
public:
    explicit DropItemDelegate(CDropListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    // Every row gets the full viewport width and the list's item height, so SetListFont changes
    // all row heights at once.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_list->viewport()->width(), m_list->ItemHeight());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool header = index.data(HeaderRole).toBool();
        // A header row is never drawn highlighted, even when it is the current row.
        const bool highlighted = option.state.testFlag(QStyle::State_Selected) && !header;
        // Grown by one pixel so that neighbours share their frame lines.
        const QRect r = option.rect.adjusted(-1, -1, 0, 0);
        p->save();
        p->setPen(m_list->FrameColour());
        p->setBrush(highlighted ? m_list->SelectionColour() : m_list->NormalColour());
        p->drawRect(r);
        // Colours are stored as COLORREF numbers and converted here; a highlighted row uses its
        // own selected-text colour.
        const QColor textColour = FromColorRef(index.data(highlighted ? SelectedColourRole : TextColourRole).toUInt());
        const QRect textRect = QRect(r.left() + 4, r.top(), r.width() - 9, r.height());
        const QString text = index.data(Qt::DisplayRole).toString();
        p->setPen(textColour);
        if (!header) {
            p->setFont(m_list->font());
            const QString shown = p->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
            p->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
        } else {
            // The header is measured first so the rule line can start 2 px after the text's right
            // edge and run to 2 px short of the viewport's right edge, at the text's vertical
            // middle.
            p->setFont(m_list->BoldFont());
            const QRect measured = p->fontMetrics().boundingRect(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
            p->drawText(measured, Qt::AlignCenter | Qt::TextSingleLine, text);
            const int y = measured.top() + measured.height() / 2;
            p->drawLine(measured.right() + 2, y, m_list->viewport()->width() - 2, y);
        }
        p->restore();
    }

private:
    CDropListBox* m_list;
};

} // namespace

CDropListBox::CDropListBox(QWidget* parent)
        : QListWidget(parent), m_normal(FromColorRef(0xFAE1AE)), m_frame(FromColorRef(0x32221B)),
          m_selection(FromColorRef(0x8A850D))
{
    // Setting the palette's base to the normal colour makes the area below the last row match the
    // cells.
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new DropItemDelegate(this));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_normal);
    setPalette(pal);
    // Headers use this bold copy of the current font until SetListFont replaces both fonts.
    m_boldFont = font();
    m_boldFont.setBold(true);
}

QListWidgetItem* CDropListBox::MakeItem(const QString& text, bool header, COLORREF textColour, COLORREF selectedColour)
{
    auto* item = new QListWidgetItem(text); // owned by the list once inserted
    item->setData(HeaderRole, header);
    item->setData(TextColourRole, static_cast<uint>(textColour));
    item->setData(SelectedColourRole, static_cast<uint>(selectedColour));
    return item;
}

int CDropListBox::AddString(const QString& text)
{
    // The first plain item of an empty list counts as group 1. A later AddItem with group 1 then
    // adds a plain row, and group 2 opens a header.
    if (count() == 0)
        m_groupCount = 1;
    addItem(MakeItem(text, false, 0x000000, 0xFFFFFF));
    return count() - 1;
}

int CDropListBox::AddItem(const QString& text, int group, COLORREF textColour, COLORREF selectedColour)
{
    // Example with m_groupCount 1: group 1 adds a plain row, group 2 adds a header and raises the
    // count to 2, group 4 returns -1. The row is always appended at the end, whatever the group
    // number.
    if (group > m_groupCount + 1)
        return -1;
    const bool header = group == m_groupCount + 1;
    if (header)
        ++m_groupCount;
    addItem(MakeItem(text, header, textColour, selectedColour));
    return count() - 1;
}

int CDropListBox::InsertString(int index, const QString& text)
{
    if (count() == 0)
        m_groupCount = 1;
    // An out-of-range index appends the item.
    if (index < 0 || index > count())
        index = count();
    insertItem(index, MakeItem(text, false, 0xFFFFFF, 0xFFFFFF));
    // The remembered selection follows its row: with a selection of 3, inserting at 2 moves it to
    // 4.
    if (m_selIndex >= index)
        ++m_selIndex;
    return index;
}

int CDropListBox::DeleteString(int index)
{
    if (index < 0 || index >= count())
        return -1;
    int last = index + 1;
    // Rows 0 H, 1, 2, 3 H, 4: deleting 0 removes rows 0 to 2 (last = 3). A selection of 4 becomes
    // 1, and a selection of 1 becomes -1.
    if (IsHeader(index)) {
        --m_groupCount;
        while (last < count() && !IsHeader(last))
            ++last;
    }
    // Rows are taken from the back, so the indices still to be removed stay valid.
    for (int i = last - 1; i >= index; --i)
        delete takeItem(i);
    if (m_selIndex >= last)
        m_selIndex -= last - index;
    else if (m_selIndex >= index)
        m_selIndex = -1;
    return count();
}

void CDropListBox::ResetContent()
{
    // With the count at 0, the next AddItem with group 1 opens a header.
    m_groupCount = 0;
    m_selIndex = -1;
    clear();
}

QString CDropListBox::GetText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

bool CDropListBox::IsHeader(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->data(HeaderRole).toBool();
}

void CDropListBox::SetSelIndex(int index)
{
    // An out-of-range index clears the selection instead of failing.
    m_selIndex = index >= 0 && index < count() ? index : -1;
    RestoreHighlight();
}

void CDropListBox::RestoreHighlight()
{
    if (m_selIndex >= 0) {
        // In single-selection mode, setting the current row also selects it.
        setCurrentRow(m_selIndex);
    } else {
        clearSelection();
        // Clearing both the selection and the current item leaves no row highlighted and no focus
        // row.
        setCurrentItem(nullptr);
    }
}

void CDropListBox::SetListFont(const QFont& font, int itemHeight)
{
    if (m_fontSet)
        return;
    m_fontSet = true;
    setFont(font);
    m_boldFont = font;
    m_boldFont.setBold(true);
    m_itemHeight = itemHeight;
    // Relayout makes the view ask the delegate for the new item height.
    doItemsLayout();
}

void CDropListBox::SetListColor(COLORREF colour)
{
    m_normal = FromColorRef(colour);
    // The frame takes the fill colour, so the lines between cells disappear.
    m_frame = m_normal;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_normal);
    setPalette(pal);
    viewport()->update();
}

void CDropListBox::SetSelColor(COLORREF colour)
{
    m_selection = FromColorRef(colour);
    viewport()->update();
}

void CDropListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering moves the highlight only; nothing is picked or reported.
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0 && row != currentRow())
        setCurrentRow(row);
}

void CDropListBox::mousePressEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    // Right clicks, clicks on headers and clicks on empty space are swallowed without reaching
    // QListWidget, so they never change the highlight.
    if (event->button() == Qt::LeftButton && row >= 0 && !IsHeader(row)) {
        setCurrentRow(row);
        emit Picked(row);
        return;
    }
    event->accept();
}

// The release is swallowed too, so the base class never selects a row on release.
void CDropListBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CDropListBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: emit Cancelled(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a header does nothing but is still consumed.
        if (currentRow() >= 0 && !IsHeader(currentRow()))
            emit Picked(currentRow());
        return;
    default: break;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // KeyMoved can report a header row; only a change of row is reported.
    if (currentRow() != before && currentRow() >= 0)
        emit KeyMoved(currentRow());
}
