// The owner-drawn list of a drop-down pop-up. Each item carries its colours and a group-header flag.
// The list remembers one selection (the current index of its combo); hovering only moves the highlight.
#pragma once

#include "platform/Color.h"

#include <QFont>
#include <QListWidget>

class CDropListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CDropListBox(QWidget* parent = nullptr);

    int AddString(const QString& text);
    // Adds an item to a group; a group number one past the last opens a new group with a header item.
    // Returns -1 (and adds nothing) for a group further on.
    int AddItem(const QString& text, int group, COLORREF textColour, COLORREF selectedColour);
    int InsertString(int index, const QString& text);
    // Removing a header removes its whole group. -1 for an index past the end.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return count(); }
    QString GetText(int index) const;
    bool IsHeader(int index) const;

    // The remembered selection: -1 when there is none.
    void SetSelIndex(int index);
    int GetSelIndex() const { return m_selIndex; }
    // Puts the highlight back on the remembered selection.
    void RestoreHighlight();

    // Only the first call counts; the item height becomes the given cell height.
    void SetListFont(const QFont& font, int itemHeight);
    int ItemHeight() const { return m_itemHeight; }
    void SetListColor(COLORREF colour);
    void SetSelColor(COLORREF colour);

    QColor NormalColour() const { return m_normal; }
    QColor SelectionColour() const { return m_selection; }
    QColor FrameColour() const { return m_frame; }
    QFont BoldFont() const { return m_boldFont; }

signals:
    // The user clicked an item (not a header).
    void Picked(int index);
    // A key moved the highlight.
    void KeyMoved(int index);
    // Escape.
    void Cancelled();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidgetItem* MakeItem(const QString& text, bool header, COLORREF textColour, COLORREF selectedColour);

    int m_groupCount = 0;
    int m_selIndex = -1;
    int m_itemHeight = 16;
    bool m_fontSet = false;
    QFont m_boldFont;
    QColor m_normal;
    QColor m_frame;
    QColor m_selection;
};
