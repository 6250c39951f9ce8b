/*
 * Tests CComBoxBtn, a bitmap button that opens a list of strings in a pop-up window, along with
 * CDropListBox and CDropBtn. The fixture builds the combo as the main view does: hover and normal
 * bitmaps, a drop list whose picks carry kNotify, hover focus, black text, four items and item 0
 * selected. A pick reaches the RecordingParent as WM_DROPLIST_SELCHANGE with kNotify and the
 * index. Tests drive the button, the list viewport and the wheel, then check the selection, the
 * caption and the pop-up geometry, and that SetCurSel, hover and closing without a pick send no
 * pick message.
 */
#include "ControlsFixture.h"

#include "controls/ComBoxBtn.h"
#include "controls/DropBtn.h"
#include "controls/DropListBox.h"
#include "platform/CtrlId.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QScreen>
#include <QTest>

namespace {

// Pick messages carry this id, while the mouse-move notice carries the control id
// IDC_SOURCE_COMBO.
constexpr UINT kNotify = IDC_SOURCE_NOTIFY;

class ComBoxBtnTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        combo = new CComBoxBtn(&parent);
        SetCtrlId(combo, IDC_SOURCE_COMBO);
        combo->move(20, 20);
        // As the main view sets it up.
        combo->SetBitmaps(IDB_COMBO_NORMAL, IDB_COMBO_HOVER);
        // A fatal assertion here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(combo->CreateDropList(&parent, kNotify));
        combo->SetHoverFocus(true);
        combo->SetTextColors(0, 0);
        Fill(4);
        // Starting at item 0 makes the first wheel step land on "Item 1".
        combo->SetCurSel(0);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseMove(&parent, QPoint(390, 290));
    }

    // ResetContent runs first, so each call replaces the items: Fill(10) and then Fill(0) leaves
    // the list empty.
    void Fill(int n)
    {
        combo->ResetContent();
        for (int i = 0; i < n; ++i)
            combo->AddString(QStringLiteral("Item %1").arg(i));
    }

    void Open()
    {
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_TRUE(combo->DropWnd()->isVisible());
    }

    // The rectangle is in viewport coordinates, which is why the tests send mouse events to
    // list->viewport().
    QPoint ItemCentre(int row) const { return combo->List()->visualItemRect(combo->List()->item(row)).center(); }

    Msg Picked(int index) const { return {WM_DROPLIST_SELCHANGE, kNotify, index}; }

    RecordingParent parent;
    CComBoxBtn* combo = nullptr;
};

TEST_F(ComBoxBtnTest, PopupIsCreatedHiddenAndSetCurSelNeverNotifies)
{
    EXPECT_FALSE(combo->DropWnd()->isVisible());
    EXPECT_EQ(combo->size(), Bitmap(IDB_COMBO_NORMAL).size());
    combo->SetCurSel(2);
    EXPECT_EQ(combo->text(), QStringLiteral("Item 2"));
    EXPECT_EQ(combo->GetCurSel(), 2);
    // An index past the last item clears the selection to -1 and empties the caption, without
    // notifying.
    combo->SetCurSel(9);
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(combo->text().isEmpty());
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(ComBoxBtnTest, HoverLooksAndHandCursor)
{
    EXPECT_EQ(combo->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(combo->CurrentBitmap(), IDB_COMBO_NORMAL);
    combo->clearFocus(); // only a combo without the focus reports moves
    QTest::mouseMove(combo, QPoint(10, 10));
    EXPECT_EQ(combo->CurrentBitmap(), IDB_COMBO_HOVER);
    // With hover focus on, a move over the closed combo tells the parent (sent, not posted).
    ASSERT_FALSE(parent.messages.empty());
    // The notice is read with back() rather than Take(), since only the last message is checked
    // here.
    EXPECT_EQ(parent.messages.back().msg, WM_COMBOBTN_MOUSEMOVE);
    EXPECT_EQ(parent.messages.back().lParam, IDC_SOURCE_COMBO);
    parent.messages.clear();
    QTest::mouseMove(&parent, QPoint(390, 290));
    EXPECT_EQ(combo->CurrentBitmap(), IDB_COMBO_NORMAL);
    combo->setEnabled(false);
    // Disabled, the combo reports no bitmap (0) and a grey caption, 0x9B9B9B.
    EXPECT_EQ(combo->CurrentBitmap(), 0u);
    EXPECT_EQ(combo->CurrentTextColour(), FromColorRef(0x9B9B9B));
}

TEST_F(ComBoxBtnTest, ListHeightFollowsItemsUpToTheLimit)
{
    EXPECT_EQ(combo->List()->ItemHeight(), 14);
    const QPoint topLeft = combo->mapToGlobal(QPoint(0, 0));
    const QRect four = combo->DropRect();
    // Below the button, the pop-up starts on the button's last row (top + height - 1) and matches
    // its width. Four items of 14 pixels give 57, which is 4 x 14 + 1.
    EXPECT_EQ(four, QRect(topLeft.x(), topLeft.y() + combo->height() - 1, combo->width(), 57));
    Fill(10);
    // Ten items would need more than 131 pixels, so the height stops at that limit.
    EXPECT_EQ(combo->DropRect().height(), 131);
    Fill(0);
    // An empty list still gets the full 131, not a 1-pixel strip.
    EXPECT_EQ(combo->DropRect().height(), 131);
}

TEST_F(ComBoxBtnTest, OpensAboveNearTheBottomOfTheWorkArea)
{
    const QRect work = combo->screen()->availableGeometry();
    // Put the button's bottom 40 pixels above the work area's bottom (the window frame may shift it).
    for (int attempt = 0; attempt < 2; ++attempt) {
        // QRect::bottom() is the last row, so the + 1 makes gap the count of pixels between the
        // button's bottom and the work area's end.
        const int gap = work.bottom() + 1 - (combo->mapToGlobal(QPoint(0, 0)).y() + combo->height());
        parent.move(parent.pos() + QPoint(0, gap - 40));
        // Letting the move take effect before gap is measured again gives the second pass a chance
        // to correct any shift from the frame.
        QTest::qWait(0);
    }
    const QPoint topLeft = combo->mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(work.bottom() + 1 - (topLeft.y() + combo->height()), 40) << "window not placed as asked";
    Fill(10);
    const QRect r = combo->DropRect();
    // With only 40 pixels below, the list opens above; its last row ends just over the button's
    // top, and it is 130 high, one less than below.
    EXPECT_EQ(r.bottom() + 1, topLeft.y());
    EXPECT_EQ(r.height(), 130);
    Open();
    // The opened pop-up uses exactly the rectangle DropRect computed.
    EXPECT_EQ(combo->DropWnd()->geometry(), r);
}

TEST_F(ComBoxBtnTest, HoverOnlyHighlightsAndAClickPicks)
{
    Open();
    CDropListBox* list = combo->List();
    QTest::mouseMove(list->viewport(), ItemCentre(2));
    // Hovering moves only the list's current row; the combo's selection stays 0 and no message
    // goes out.
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(parent.Take().empty());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, ItemCentre(2));
    EXPECT_FALSE(combo->DropWnd()->isVisible());
    EXPECT_FALSE(combo->isDown());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->text(), QStringLiteral("Item 2"));
    // After the pick the list is closed, the button is released and the combo still counts as
    // hovered.
    EXPECT_TRUE(combo->IsHover());
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(2)});
}

TEST_F(ComBoxBtnTest, ClosingWithoutAPickRestoresTheHighlight)
{
    Open();
    CDropListBox* list = combo->List();
    QTest::mouseMove(list->viewport(), ItemCentre(3));
    ASSERT_EQ(list->currentRow(), 3);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(combo->DropWnd()->isVisible());
    // Escape puts the current row back on the selection, 0, undoing the hover highlight.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(ComBoxBtnTest, AKeyMoveWithThePointerOutsideClosesWithoutNotice)
{
    combo->SetCurSel(1);
    Open();
    // This moves the real cursor outside the button and the list, so the Down key that follows
    // closes the list instead of moving the row.
    QCursor::setPos(combo->mapToGlobal(QPoint(300, 200)));
    QTest::keyClick(combo->List(), Qt::Key_Down);
    EXPECT_FALSE(combo->DropWnd()->isVisible());
    EXPECT_EQ(combo->List()->currentRow(), 1);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(ComBoxBtnTest, WheelStepsThroughItemsAndAlwaysReports)
{
    // One notch toward the user, -120, steps to the next item, index 1, and sends a pick.
    Wheel(combo, -120);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("Item 1"));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(1)});
    combo->SetCurSel(3);
    Wheel(combo, -120); // at the last item: stays, still reports
    EXPECT_EQ(combo->GetCurSel(), 3);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(3)});
    Wheel(combo, 40);
    Wheel(combo, 40);
    EXPECT_TRUE(parent.Take().empty());
    Wheel(combo, 40); // three small turns away from the user make one step up
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(2)});
    combo->SetCurSel(-1);
    Wheel(combo, 120); // no selection: up selects the first item
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(0)});
}

// Blocked steps: the wheel steps nothing, not even later from small turns made meanwhile, and the caption
// shows it; a pick from the list still sets the item. Freed, the button looks as before.
TEST_F(ComBoxBtnTest, BlockedStepsLeaveTheWheelStillAndThePickFree)
{
    combo->SetCurSel(1);
    const QImage normal = combo->grab().toImage();
    // Black is the baseline the blocked caption colour is compared with.
    ASSERT_EQ(combo->CurrentTextColour(), QColor(Qt::black));

    combo->SetStepsBlocked(true);
    EXPECT_NE(combo->CurrentTextColour(), QColor(Qt::black));
    EXPECT_EQ(combo->CurrentBitmap(), static_cast<UINT>(IDB_COMBO_NORMAL)) << "only the caption tells";
    Wheel(combo, -120);
    Wheel(combo, 120);
    // The 80 is two thirds of a notch, which the second part shows is dropped rather than kept.
    Wheel(combo, 80);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(parent.Take().empty());
    Open();
    QTest::mouseClick(combo->List()->viewport(), Qt::LeftButton, {}, ItemCentre(2));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(2)});

    combo->SetStepsBlocked(false);
    combo->SetCurSel(1);
    // Moving the pointer away and processing events clears the hover look before the grab is
    // compared with the earlier one.
    QTest::mouseMove(&parent, QPoint(390, 290));
    QTest::qWait(0);
    EXPECT_EQ(combo->grab().toImage(), normal);
    Wheel(combo, 80); // the turns made while blocked are not kept
    EXPECT_TRUE(parent.Take().empty());
    Wheel(combo, 40);
    // The 40 completes only this new 80 to a full notch upward, so the selection goes from 1 to 0.
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Picked(0)});
}

TEST_F(ComBoxBtnTest, WheelOnAnEmptyListDoesNothing)
{
    Fill(0);
    Wheel(combo, -120);
    Wheel(combo, 120);
    // With no items the wheel selects nothing, unlike a list with items and no selection, where up
    // selects item 0.
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(ComBoxBtnTest, ClickOnTheButtonClosesAnOpenList)
{
    Open();
    // The pop-up has the mouse: a press on the button lands on it, closes it and is not replayed.
    QTest::mouseClick(combo->DropWnd(), Qt::LeftButton, {},
                      combo->DropWnd()->mapFromGlobal(combo->mapToGlobal(QPoint(10, 10))));
    EXPECT_FALSE(combo->DropWnd()->isVisible());
    EXPECT_TRUE(parent.Take().empty());
}

TEST(DropListBoxTest, GroupsHeadersAndDeletion)
{
    CDropListBox list;
    // This first call returns -1 and adds nothing, as the next item gets index 0.
    EXPECT_EQ(list.AddItem(QStringLiteral("A"), 2, 0, 0), -1);
    EXPECT_EQ(list.AddItem(QStringLiteral("Group 1"), 1, 0, 0), 0);
    EXPECT_EQ(list.AddItem(QStringLiteral("a1"), 1, 0, 0), 1);
    EXPECT_EQ(list.AddItem(QStringLiteral("Group 2"), 2, 0, 0), 2);
    EXPECT_EQ(list.AddItem(QStringLiteral("b1"), 2, 0, 0), 3);
    EXPECT_TRUE(list.IsHeader(0));
    EXPECT_FALSE(list.IsHeader(1));
    EXPECT_TRUE(list.IsHeader(2));
    list.SetSelIndex(3);
    // Removing a header takes its group along.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetText(0), QStringLiteral("Group 2"));
    EXPECT_EQ(list.GetSelIndex(), 1);
    // An index past the end returns -1.
    EXPECT_EQ(list.DeleteString(5), -1);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelIndex(), -1);
}

TEST_F(ComBoxBtnTest, DropButtonOpensBelowAndReportsThePick)
{
    CDropBtn drop(&parent);
    SetCtrlId(&drop, 100);
    drop.setGeometry(20, 200, 120, 22);
    // The id given to Setup, 300, is what the pick message carries, not the control id 100.
    drop.Setup(300);
    drop.List()->AddString(QStringLiteral("First"));
    drop.List()->AddString(QStringLiteral("Second"));
    drop.show();
    EXPECT_FALSE(drop.DropWnd()->isVisible());
    QTest::mouseClick(&drop, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(drop.DropWnd()->isVisible());
    // The pop-up's top is 21 pixels below the button's top, its last row for a height of 22, as
    // with the combo.
    EXPECT_EQ(drop.DropWnd()->geometry().top(), drop.mapToGlobal(QPoint(0, 0)).y() + 21);
    CDropListBox* list = drop.List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(drop.text(), QStringLiteral("Second"));
    EXPECT_EQ(list->GetSelIndex(), 1);
    EXPECT_EQ(parent.Take(), (std::vector<Msg>{{WM_DROPLIST_SELCHANGE, 300, 1}}));
}

} // namespace
