// Which refusals the user is told of, and how often: one message per refused request, one per run of refused
// edits, one box at a time, none for level requests or for frames whose outcome has a message of its own.
#include "link/RefusalNotice.h"
#include "model/DeviceFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

constexpr HeadEnd kRefused = HeadEnd::Refused;
constexpr HeadEnd kTaken = HeadEnd::Acknowledged;
constexpr HeadEnd kAnswered = HeadEnd::Answered;

HeadFinished Edit(HeadEnd end, BYTE block = BLOCK_OUTPUT) { return Frame(CMD_WRITE_ITEM, block, 0, 3, end); }
HeadFinished Levels(HeadEnd end) { return Frame(CMD_READ_LEVELS, 0, 0, 0, end); }

// The English texts of the messages the frames give, in order; each box is closed as soon as it is told.
std::vector<std::string> Told(const std::vector<HeadFinished>& frames, bool toldElsewhere = false)
{
    CRefusalNotice notice;
    std::vector<std::string> out;
    for (const HeadFinished& f : frames)
        if (const auto text = notice.OnHeadFinished(f, toldElsewhere)) {
            out.push_back(text->english);
            notice.OnBoxClosed();
        }
    return out;
}

// A frame leaving the queue, or the user closing the box that is open.
struct Step
{
    HeadFinished frame{};
    bool closeBox = false;
};
const Step kClose{{}, true};

// The English texts told over the steps; a box stays open until a kClose step.
std::vector<std::string> ToldWithBoxes(const std::vector<Step>& steps)
{
    CRefusalNotice notice;
    std::vector<std::string> out;
    for (const Step& s : steps) {
        if (s.closeBox)
            notice.OnBoxClosed();
        else if (const auto text = notice.OnHeadFinished(s.frame))
            out.push_back(text->english);
    }
    return out;
}

const std::string kEdit = "The device refused a change: the screen and the device may now differ!";

TEST(RefusalNotice, OneBoxAtATimeAndOneForTheEditsOfAGesture)
{
    const std::string call = "The device refused to call preset group 3!";
    const std::string groups = "The device refused to send its preset groups!";
    const std::string setting = "The device refused a system setting!";
    const Step call3{Frame(CMD_RECALL_PRESET, 0, 3, ITEM_NONE, kRefused)};
    const Step group{Frame(CMD_READ_PRESET, 0, 4, ITEM_NONE, kRefused)};
    const Step volume{Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 7, kRefused)};
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"edits of other channels, one taken between them",
         {{Edit(kRefused)}, {Edit(kRefused, BLOCK_IN_AB)}, {Edit(kTaken)}, {Edit(kRefused, BLOCK_EFFECT)}},
         {kEdit}},
        {"a held arrow: the pump's idle level requests, answered or refused, between its edits",
         {{Edit(kRefused)},
          {Levels(kAnswered)},
          {Edit(kRefused)},
          {Levels(kRefused)},
          {Levels(kAnswered)},
          {Edit(kRefused)}},
         {kEdit}},
        {"the box is closed: a refused edit is told again",
         {{Edit(kRefused)},
          {Levels(kAnswered)},
          kClose,
          {Edit(kRefused)},
          kClose,
          {Levels(kAnswered)},
          {Edit(kRefused)}},
         {kEdit, kEdit, kEdit}},
        {"no box on an open one, whatever was refused",
         {{Edit(kRefused)}, call3, group, volume, kClose, call3},
         {kEdit, call}},
        {"a request of many frames keeps its one message after its box was closed",
         {group, kClose, group, group},
         {groups}},
        {"a level request still ends a request's run",
         {volume, kClose, {Levels(kAnswered)}, volume},
         {setting, setting}},
        {"another request ends a run of edits",
         {{Edit(kRefused)}, kClose, call3, kClose, {Edit(kRefused)}},
         {kEdit, call, kEdit}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToldWithBoxes(c.steps), c.told) << c.what;
}

TEST(RefusalNotice, EachRequestIsToldOnceWhateverItsFrames)
{
    struct Case
    {
        const char* what;
        std::vector<HeadFinished> frames;
        std::vector<std::string> told;
    };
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
         {"The device refused to call preset group 11!", "The device refused to call preset group 11!"}},
        {"a save of the processor's program",
         {Frame(CMD_SAVE_PRESET, 0, 7, 0, kRefused)},
         {"The device refused to save preset group 7!"}},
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
    for (const Case& c : cases)
        EXPECT_EQ(Told(c.frames), c.told) << c.what;
}

TEST(RefusalNotice, FramesToldElsewhereGiveNoMessageAndEndARun)
{
    EXPECT_TRUE(
        Told({Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 6, kRefused), Frame(CMD_WRITE_PRESET, 0, 0, 0, kRefused)}, true)
            .empty());
    // A run of system values told and its box closed: only the save's frame between ends that run.
    CRefusalNotice notice;
    const HeadFinished volume = Frame(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 7, kRefused);
    EXPECT_TRUE(notice.OnHeadFinished(volume));
    notice.OnBoxClosed();
    EXPECT_FALSE(notice.OnHeadFinished(volume));
    EXPECT_FALSE(notice.OnHeadFinished(Frame(CMD_WRITE_PRESET, 0, 0, 0, kRefused), true));
    EXPECT_TRUE(notice.OnHeadFinished(volume));
    notice.OnBoxClosed();
    EXPECT_FALSE(notice.IsBoxOpen());
    const auto edit = notice.OnHeadFinished(Edit(kRefused));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(notice.IsBoxOpen());
    EXPECT_EQ(edit->english, kEdit);
    EXPECT_EQ(edit->chinese, "机器拒绝了修改，屏幕与机器的数据可能已不一致!");
}

TEST(RefusalNotice, TheGroupNumberIsInBothLanguages)
{
    CRefusalNotice notice;
    const auto text = notice.OnHeadFinished(Frame(CMD_RECALL_PRESET, 0, 17, ITEM_NONE, kRefused));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->english, "The device refused to call preset group 17!");
    EXPECT_EQ(text->chinese, "机器拒绝调用第17组预置!");
}

} // namespace
