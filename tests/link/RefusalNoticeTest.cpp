// Which refusals the user is told of, and how often: one message per refused request, one per run of refused
// edits, none for level requests or for frames whose outcome has a message of its own.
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

// The English texts of the messages the frames give, in order.
std::vector<std::string> Told(const std::vector<HeadFinished>& frames, bool toldElsewhere = false)
{
    CRefusalNotice notice;
    std::vector<std::string> out;
    for (const HeadFinished& f : frames)
        if (const auto text = notice.OnHeadFinished(f, toldElsewhere))
            out.push_back(text->english);
    return out;
}

const std::string kEdit = "The device refused a change: the screen and the device may now differ!";

TEST(RefusalNotice, ARunOfRefusedEditsIsToldOnceAndANewRunAgain)
{
    EXPECT_EQ(Told({Edit(kRefused), Edit(kRefused, BLOCK_IN_AB), Edit(kTaken), Edit(kRefused, BLOCK_EFFECT)}),
              std::vector<std::string>{kEdit});
    // The level request that got through between them ends the run.
    EXPECT_EQ(Told({Edit(kRefused), Edit(kRefused), Levels(kAnswered), Edit(kRefused)}),
              (std::vector<std::string>{kEdit, kEdit}));
    // So does a refused one: the processor refusing everything is told once per run of edits.
    EXPECT_EQ(Told({Levels(kRefused), Edit(kRefused), Levels(kRefused), Levels(kRefused), Edit(kRefused)}),
              (std::vector<std::string>{kEdit, kEdit}));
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
    CRefusalNotice notice;
    EXPECT_TRUE(notice.OnHeadFinished(Edit(kRefused)));
    EXPECT_FALSE(notice.OnHeadFinished(Frame(CMD_WRITE_PRESET, 0, 0, 0, kRefused), true));
    const auto again = notice.OnHeadFinished(Edit(kRefused));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->english, kEdit);
    EXPECT_EQ(again->chinese, "机器拒绝了修改，屏幕与机器的数据可能已不一致!");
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
