/*
 * Tests the CCommand send queue. Records go in at the tail through AddCommand and come out at the
 * head in the order they were added. RemoveHead destroys the head and returns how many records
 * remain, and ClearQueue or the queue's own destruction destroys the rest. A record subclass
 * counts its own destructions, so each test can tell exactly which records the queue freed. The
 * preset byte of each frame carries a tag that shows the order.
 */
#include "link/Command.h"
#include "model/DeviceFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A record that counts its own destruction, so the tests can see who frees what.
class CountedSendData : public CSendData
{
public:
    // Builds a read-preset frame with the tag in its preset field and eight zero payload bytes, so
    // PresetOf can read the tag back.
    explicit CountedSendData(int* destroyed, BYTE tag) : m_destroyed(destroyed)
    {
        SetData(BuildFrame({0, CMD_READ_PRESET, 0, tag, 0, ITEM_NONE}, std::vector<BYTE>(8)));
    }
    ~CountedSendData() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

std::unique_ptr<CSendData> Counted(int* destroyed, BYTE tag)
{
    return std::make_unique<CountedSendData>(destroyed, tag);
}

BYTE PresetOf(const CSendData* d) { return d->GetData()[kFrameOffPreset]; }

TEST(SendQueue, EmptyQueue)
{
    CCommand cmd;
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(cmd.GetHead(), nullptr);
    // On an empty queue RemoveHead returns 0 and changes nothing, and ClearQueue is harmless.
    EXPECT_EQ(cmd.RemoveHead(), 0);
    EXPECT_EQ(cmd.GetCount(), 0);
    cmd.ClearQueue();
    EXPECT_EQ(cmd.GetHead(), nullptr);
}

TEST(SendQueue, FirstInFirstOutAndRemoveHeadFreesTheHead)
{
    int destroyed = 0;
    CCommand cmd;
    for (BYTE tag = 1; tag <= 3; ++tag)
        cmd.AddCommand(Counted(&destroyed, tag));
    ASSERT_EQ(cmd.GetCount(), 3);
    EXPECT_EQ(PresetOf(cmd.GetHead()), 1);

    // With three records queued, removing the head leaves 2 and destroys exactly one record, the
    // one tagged 1.
    EXPECT_EQ(cmd.RemoveHead(), 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(PresetOf(cmd.GetHead()), 2);

    cmd.AddCommand(Counted(&destroyed, 4));
    // The queue now holds tags 2, 3 and 4, so two removals leave 1 and then 0 remaining, while tag
    // 4 stays at the head until the last removal. That brings the total destroyed to 4.
    EXPECT_EQ(cmd.RemoveHead(), 2);
    EXPECT_EQ(cmd.RemoveHead(), 1);
    EXPECT_EQ(PresetOf(cmd.GetHead()), 4);
    EXPECT_EQ(cmd.RemoveHead(), 0);
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(cmd.GetHead(), nullptr);
}

TEST(SendQueue, HeadStateSurvivesUntilRemoved)
{
    int destroyed = 0;
    CCommand cmd;
    cmd.AddCommand(Counted(&destroyed, 1));
    cmd.AddCommand(Counted(&destroyed, 2));
    // GetHead hands back the same object while it stays queued, so state set on it, such as the
    // pending mark or the ticks, is still there on the next call.
    CSendData* head = cmd.GetHead();
    head->SetPending(false);
    head->SetTicks(7);
    EXPECT_EQ(cmd.GetHead(), head);
    EXPECT_FALSE(cmd.GetHead()->IsPending());
    EXPECT_EQ(cmd.GetHead()->GetTicks(), 7);
    EXPECT_EQ(destroyed, 0);
}

TEST(SendQueue, NullRecordIsIgnored)
{
    CCommand cmd;
    // A null record is dropped: it is neither counted nor returned as the head.
    cmd.AddCommand(nullptr);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(cmd.GetHead(), nullptr);
}

TEST(SendQueue, ClearQueueAndDestructionFreeEveryRecord)
{
    int destroyed = 0;
    {
        CCommand cmd;
        for (BYTE tag = 0; tag < 5; ++tag)
            cmd.AddCommand(Counted(&destroyed, tag));
        cmd.ClearQueue();
        EXPECT_EQ(destroyed, 5);
        EXPECT_EQ(cmd.GetCount(), 0);
        EXPECT_EQ(cmd.GetHead(), nullptr);

        // The queue keeps working after ClearQueue and is still first in, first out.
        cmd.AddCommand(Counted(&destroyed, 9));
        cmd.AddCommand(Counted(&destroyed, 10));
        EXPECT_EQ(PresetOf(cmd.GetHead()), 9);
    }
    // Five records were freed by ClearQueue and two by the queue's destructor, which gives 7.
    EXPECT_EQ(destroyed, 7);
}

} // namespace
