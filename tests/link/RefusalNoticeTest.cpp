// Which refusals the user is told of, and how often: one message per refused request, one per run of refused
// edits, one box at a time, none for level requests or for frames whose outcome has a message of its own.
#include "link/RefusalNotice.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds the HeadFinished record the notice receives for a frame that left the queue. Only the
// end, command, block, preset and item are set here; the channel keeps HeadFinished's own initial
// value, and Queue::Leaves overwrites the serial.
HeadFinished Frame(BYTE command, BYTE block, BYTE preset, BYTE item, HeadEnd end)
{
    HeadFinished f;
    f.end = end;
    f.command = command;
    f.block = block;
    f.preset = preset;
    f.item = item;
    return f;
}

// Short names for the three ends most cases use; Cleared and Dropped are spelled out where they
// occur.
constexpr HeadEnd kRefused = HeadEnd::Refused;
constexpr HeadEnd kTaken = HeadEnd::Acknowledged;
constexpr HeadEnd kAnswered = HeadEnd::Answered;

// An edit of output 1's level item, or of another item.
HeadFinished Edit(HeadEnd end, BYTE block = BLOCK_OUTPUT, BYTE item = 3)
{
    // A single-item write with preset 0, so two edits of the same block and item compare as the
    // same ChangeItem.
    return Frame(CMD_WRITE_ITEM, block, 0, item, end);
}
// The key the notice matches against the scan's unframed edits. Because Frame never sets the
// channel, every edit built here shares that default channel.
ChangeItem ItemOf(const HeadFinished& f) { return {f.block, f.channel, f.item}; }
// Level requests belong to the pump, and the cases expect no message for them whether they are
// answered or refused.
HeadFinished Levels(HeadEnd end) { return Frame(CMD_READ_LEVELS, 0, 0, 0, end); }

// The notice as the program drives it. Frames leave the queue in the order they were queued, and the box
// of a message stays open until the user closes it.
class Queue
{
public:
    // `frames` more frames are queued.
    void Queued(int frames) { m_queued += frames; }
    // The items the change scan has still to frame.
    void Unframed(std::vector<ChangeItem> items) { m_unframed = std::move(items); }
    // The next frame leaves the queue.
    void Leaves(HeadFinished f, bool toldElsewhere = false)
    {
        // Serials start at 1 and rise by one with each frame that leaves, so they follow queue
        // order. The queued count drops by one but never below zero, so a Leaves step with no
        // matching Queued step still works, as in {edit, kClose, edit}.
        f.serial = ++m_serial;
        m_queued = std::max(0, m_queued - 1);
        // A text comes back only when a box opens. Only the English text is recorded here; the
        // Chinese text is checked directly in the last test.
        if (const auto text = m_notice.OnHeadFinished(f, Now(), toldElsewhere))
            m_told.push_back(text->english);
    }
    // The user closes the box; what was held comes in the next one.
    void Close()
    {
        // Closing may open the next box at once, holding everything that was refused while the
        // previous box was open.
        if (const auto text = m_notice.OnBoxClosed(Now()))
            m_told.push_back(text->english);
    }
    const std::vector<std::string>& Told() const { return m_told; }
    bool BoxOpen() const { return m_notice.IsBoxOpen(); }
    // The mark is the serial that the first frame queued after everything now queued would get.
    // Example: after Queued(2) and one Leaves, m_serial is 1 and m_queued is 1, so the mark is 3.
    // The case "frames still queued when the box closed" then treats serial 2 as part of the run
    // and tells serial 3 again.
    CRefusalNotice::Outstanding Now() const
    {
        return {m_serial + static_cast<std::uint64_t>(m_queued) + 1, m_unframed};
    }

private:
    CRefusalNotice m_notice;
    std::uint64_t m_serial = 0;
    // Counts the frame on the wire, which is why one Leaves takes exactly one off the count.
    int m_queued = 0; // frames in the queue, the one on the wire among them
    std::vector<ChangeItem> m_unframed;
    std::vector<std::string> m_told;
};

// The English texts of the messages the frames give, all queued at once; each box is closed as soon as it
// is told.
std::vector<std::string> Told(const std::vector<HeadFinished>& frames, bool toldElsewhere = false)
{
    Queue q;
    // Every frame is queued before the first one leaves, so each frame counts as queued before any
    // box closes.
    q.Queued(static_cast<int>(frames.size()));
    for (const HeadFinished& f : frames) {
        q.Leaves(f, toldElsewhere);
        // Closes until nothing opens, so held messages are recorded right after the box they
        // waited behind.
        while (q.BoxOpen())
            q.Close();
    }
    return q.Told();
}

// One thing that happens: a frame leaves the queue, or frames are queued, or the scan's edits change, or
// the user closes the box.
struct Step
{
    // Each step uses only the field its kind needs: frame for Leave, count for Queue, items for
    // Unframed.
    enum Kind { Leave, Queue, Unframed, Close } kind;
    HeadFinished frame{};
    int count = 0;
    std::vector<ChangeItem> items{};
};
Step Leaves(HeadFinished f) { return {Step::Leave, f}; }
Step Queued(int n) { return {Step::Queue, {}, n}; }
// The edits of these frames are still to be framed.
Step Unframed(const std::vector<HeadFinished>& frames)
{
    std::vector<ChangeItem> items;
    for (const HeadFinished& f : frames)
        items.push_back(ItemOf(f));
    // The new list replaces the previous one completely; Unframed({}) means the scan has nothing
    // left to frame.
    return {Step::Unframed, {}, 0, items};
}
const Step kClose{Step::Close};

std::vector<std::string> ToldOver(const std::vector<Step>& steps)
{
    // A fresh Queue for each case, with nothing queued unless a Queued step says so, unlike Told.
    Queue q;
    for (const Step& s : steps) {
        switch (s.kind) {
        case Step::Leave: q.Leaves(s.frame); break;
        case Step::Queue: q.Queued(s.count); break;
        case Step::Unframed: q.Unframed(s.items); break;
        case Step::Close: q.Close(); break;
        }
    }
    return q.Told();
}

// What the steps tell, in order.
struct ToldCase
{
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> told;
};
void ExpectTold(std::span<const ToldCase> cases)
{
    for (const ToldCase& c : cases)
        EXPECT_EQ(ToldOver(c.steps), c.told) << c.what;
}

// The expected texts, compared exactly, including the closing exclamation mark.
const std::string kEdit = "The device refused a change: the screen and the device may now differ!";
const std::string kCall3 = "The device refused to call User group 3!";
const std::string kGroups = "The device refused to send its preset groups!";
const std::string kSetting = "The device refused a system setting!";

TEST(RefusalNotice, OneBoxForEachThingTheUserDid)
{
    // A Step holds a copy of its frame, so each reuse of one step leaves again with a new serial.
    const Step edit = Leaves(Edit(kRefused));
    const Step level = Leaves(Levels(kAnswered));
    const Step group = Leaves(Frame(CMD_READ_PRESET, 0, 4, ITEM_NONE, kRefused));
    const Step volume = Leaves(Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 7, kRefused));
    // Output 1's crossovers (item 2), stepping, and its band 1 (item 4).
    const HeadFinished xover = Edit(kRefused, BLOCK_OUTPUT, 2);
    const HeadFinished band = Edit(kRefused, BLOCK_OUTPUT, 4);
    // The same crossover step is replayed as the crossover keeps stepping; bandEdit is the other
    // item the unframed lists name.
    const Step step = Leaves(xover);
    const Step bandEdit = Leaves(band);
    const ToldCase cases[] = {
        {"edits of other channels while the box is open, one taken between them",
         {edit, Leaves(Edit(kRefused, BLOCK_IN_AB)), Leaves(Edit(kTaken)), level, Leaves(Edit(kRefused, BLOCK_EFFECT))},
         {kEdit}},
        {"the box closed with nothing of the edits left: a later refused edit is told again",
         {edit, level, kClose, level, edit, kClose, level, edit},
         {kEdit, kEdit, kEdit}},
        {"frames still queued when the box closed belong to its run; one queued after them does not",
         {Queued(2), edit, kClose, Queued(1), edit, edit, edit},
         {kEdit, kEdit}},
        {"a crossover still stepping when the box closed: every step it brings belongs to the run",
         {Unframed({xover}), Queued(1), step, kClose, Queued(1), step, Queued(1), step, Queued(1), level, Queued(2),
          Unframed({}), step, step, level, step},
         {kEdit, kEdit}},
        {"an edit not yet framed when the box closed belongs to the run",
         {Unframed({xover, band}), Queued(1), step, kClose, Queued(1), step, Unframed({xover}), Queued(1), bandEdit,
          Queued(1), step, Unframed({}), Queued(1), step},
         {kEdit}},
        {"an edit made after the close is a new thing, while the crossover still steps",
         {Unframed({xover}), Queued(1), step, kClose, Queued(1), step, Unframed({xover, band}), Queued(1), bandEdit,
          kClose, Unframed({xover}), Queued(1), step, Unframed({}), Queued(1), step},
         {kEdit, kEdit}},
        {"the next edit of a framed item after the close is a new thing",
         {Unframed({band}), Queued(1), edit, kClose, Unframed({}), Queued(1), bandEdit, Unframed({band}), Queued(1),
          bandEdit},
         {kEdit, kEdit}},
        {"a request of many frames keeps its one message after its box was closed",
         {Queued(4), group, kClose, group, group, group},
         {kGroups}},
        {"a setting queued after its run ended is told again", {volume, kClose, level, volume}, {kSetting, kSetting}},
        {"a cleared queue takes the rest of a run with it",
         {Queued(3), edit, kClose, Leaves(Edit(HeadEnd::Cleared)), edit},
         {kEdit, kEdit}},
    };
    // Each case names its expectation in its text; ToldOver replays the steps and the English
    // messages must match in order.
    ExpectTold(cases);
}

TEST(RefusalNotice, WhatIsRefusedWhileABoxIsOpenIsToldWhenItCloses)
{
    const Step edit = Leaves(Edit(kRefused));
    const Step call3 = Leaves(Frame(CMD_RECALL_PRESET, 0, 3, ITEM_NONE, kRefused));
    const Step volume = Leaves(Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 7, kRefused));
    const ToldCase cases[] = {
        {"an edit's box open when a call is refused: the call comes next, the edit's queued frame stays in its run",
         {Queued(3), edit, call3, kClose, edit},
         {kEdit, kCall3}},
        {"an edit queued after its box closed is held behind the box that is open",
         {edit, call3, kClose, edit, kClose},
         {kEdit, kCall3, kEdit}},
        {"a volume and an edit made together, their frames interleaved",
         {Queued(6), volume, edit, volume, edit, kClose, volume, edit, kClose},
         {kSetting, kEdit}},
        {"everything held comes in one box, each request once",
         {edit, call3, volume, call3, volume, edit, kClose, kClose},
         {kEdit, kCall3 + "\n" + kSetting}},
        {"an edit refused while its held message is shown belongs to it",
         {volume, edit, kClose, Queued(1), edit, kClose},
         {kSetting, kEdit}},
        {"nothing held: closing opens nothing", {edit, kClose, kClose}, {kEdit}},
    };
    ExpectTold(cases);

    // Traced by hand: the edit opens a box and the refused call is held; closing shows the call in
    // its own box.
    Queue q;
    q.Leaves(Edit(kRefused));
    q.Leaves(Frame(CMD_RECALL_PRESET, 0, 3, ITEM_NONE, kRefused));
    q.Close();
    EXPECT_TRUE(q.BoxOpen()) << "the held message's box is open";
    // A third refusal while the call's box is open stays held, so the count of texts stays at two
    // until the next close.
    q.Leaves(Frame(CMD_RECALL_PRESET, 0, 5, ITEM_NONE, kRefused));
    EXPECT_EQ(q.Told().size(), 2u) << "never a box on an open one";
    q.Close();
    EXPECT_EQ(q.Told().back(), "The device refused to call User group 5!");
}

TEST(RefusalNotice, EachRequestIsToldOnceWhateverItsFrames)
{
    struct Case
    {
        const char* what;
        std::vector<HeadFinished> frames;
        std::vector<std::string> told;
    };
    // Writing all groups interleaves name writes with group writes, and the case expects a single
    // message for all four frames.
    const HeadFinished nameWrite = Frame(CMD_WRITE_ITEM, BLOCK_NAME, 4, ITEM_NAME, kRefused);
    const HeadFinished groupWrite = Frame(CMD_WRITE_PRESET, 0, 4, 0, kRefused);
    const Case cases[] = {
        {"the reads of a link open",
         {Frame(CMD_READ_ITEM, BLOCK_NAME, 0, ITEM_NAME, kRefused),
          Frame(CMD_READ_ITEM, BLOCK_NAME, 1, ITEM_NAME, kAnswered), Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 7, kRefused),
          Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE, kRefused)},
         {"The device refused to send its settings!"}},
        {"reading all groups",
         {Frame(CMD_READ_PRESET, 0, 1, ITEM_NONE, kAnswered), Frame(CMD_READ_PRESET, 0, 2, ITEM_NONE, kRefused),
          Frame(CMD_READ_PRESET, 0, 3, ITEM_NONE, kRefused)},
         {"The device refused to send its preset groups!"}},
        {"writing all groups",
         {nameWrite, groupWrite, nameWrite, groupWrite},
         {"The device refused the preset groups!"}},
        {"three volume values",
         {Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 7, kRefused), Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 8, kRefused),
          Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 9, kRefused)},
         {"The device refused a system setting!"}},
        {"two calls, each its own request",
         {Frame(CMD_RECALL_PRESET, 0, 11, ITEM_NONE, kRefused), Frame(CMD_RECALL_PRESET, 0, 11, ITEM_NONE, kRefused)},
         {"The device refused to call Sys group 1!", "The device refused to call Sys group 1!"}},
        {"a save of the processor's program",
         {Frame(CMD_SAVE_PRESET, 0, 7, 0, kRefused)},
         {"The device refused to save User group 7!"}},
        {"effect presets",
         {Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 22, ITEM_NONE, kRefused),
          Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 24, ITEM_NONE, kRefused)},
         {"The device refused the effect preset!", "The device refused the effect preset!"}},
        {"a linked output",
         {Frame(CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, ITEM_NONE, kRefused)},
         {"The device refused the linked output!"}},
        {"a new device ID, told by its own message",
         {Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, ITEM_DEVICE_ID, kRefused)},
         {}},
        {"level requests, the pump's own", {Levels(kRefused), Levels(kRefused)}, {}},
        {"answered and dropped frames",
         {Frame(CMD_RECALL_PRESET, 0, 3, ITEM_NONE, kAnswered),
          Frame(CMD_RECALL_PRESET, 0, 3, ITEM_NONE, HeadEnd::Dropped), Edit(HeadEnd::Cleared)},
         {}},
    };
    // Each case runs on its own Queue through Told, so no run carries over from one case to the
    // next.
    for (const Case& c : cases)
        EXPECT_EQ(Told(c.frames), c.told) << c.what;
}

TEST(RefusalNotice, FramesToldElsewhereGiveNoMessageAndStartNoRun)
{
    // With toldElsewhere set for every frame, neither frame gives a message.
    EXPECT_TRUE(
        Told({Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 6, kRefused), Frame(CMD_WRITE_PRESET, 0, 0, 0, kRefused)}, true)
            .empty());
    // The save's own refused system value leaves a refused volume behind it to be told.
    Queue q;
    q.Queued(2);
    // Told elsewhere, this frame opens no box and starts no run, so the volume behind it is still
    // told as a new refusal.
    q.Leaves(Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 6, kRefused), true);
    EXPECT_FALSE(q.BoxOpen());
    q.Leaves(Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 7, kRefused));
    EXPECT_EQ(q.Told(), std::vector<std::string>{kSetting});
    q.Close();
    // After the close, a refused edit is not part of the setting's run and opens its own box.
    q.Leaves(Edit(kRefused));
    EXPECT_TRUE(q.BoxOpen());
    EXPECT_EQ(q.Told().back(), kEdit);
}

TEST(RefusalNotice, TheMessagesAreInBothLanguages)
{
    CRefusalNotice held;
    // The notice is driven directly with marks 1 to 4 and no unframed edits; the first refusal
    // opens a box.
    ASSERT_TRUE(held.OnHeadFinished(Frame(CMD_SAVE_PRESET, 0, 2, 0, kRefused), {1, {}}));
    // While the save's box is open, the edit and the effect preset are held and return nothing.
    EXPECT_FALSE(held.OnHeadFinished(Edit(kRefused), {2, {}}));
    EXPECT_FALSE(held.OnHeadFinished(Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 3, ITEM_NONE, kRefused), {3, {}}));
    // The held messages are joined by newlines in the order they were refused, the same way in
    // both languages.
    const auto both = held.OnBoxClosed({4, {}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->english, kEdit + "\nThe device refused the effect preset!");
    EXPECT_EQ(both->chinese, "机器拒绝了修改，屏幕与机器的数据可能已不一致!\n机器拒绝了效果预置!");

    // A group is named as the preset-group dialog names it.
    struct Case
    {
        HeadFinished frame;
        const char* english;
        const char* chinese;
    };
    // Presets 17 and 11 are named Sys groups 7 and 1, while presets 4, 7 and 10 keep their numbers
    // as User groups.
    const Case cases[] = {
        {Frame(CMD_RECALL_PRESET, 0, 17, ITEM_NONE, kRefused), "The device refused to call Sys group 7!",
         "机器拒绝调用第7组系统数据!"},
        {Frame(CMD_RECALL_PRESET, 0, 4, ITEM_NONE, kRefused), "The device refused to call User group 4!",
         "机器拒绝调用第4组用户数据!"},
        {Frame(CMD_SAVE_PRESET, 0, 10, 0, kRefused), "The device refused to save User group 10!",
         "机器拒绝保存第10组用户数据!"},
    };
    for (const Case& c : cases) {
        // A fresh notice for each case, so each frame is the first refusal and opens its own box
        // at once.
        CRefusalNotice notice;
        const auto text = notice.OnHeadFinished(c.frame, {1, {}});
        ASSERT_TRUE(text) << c.english;
        EXPECT_EQ(text->english, c.english);
        EXPECT_EQ(text->chinese, c.chinese);
    }
}

} // namespace
