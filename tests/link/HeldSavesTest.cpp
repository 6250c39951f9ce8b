// What each held save stores once the queue is released: the frames that take the processor from what it holds
// at that point to what the save stands for, and the save. Behind the read's answer, behind a call, an effect
// preset or a program file.
#include "link/Command.h"
#include "link/HeldSaves.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDelayInItem = 4; // an output's delay and gain in its item 1
constexpr std::size_t kGainInItem = 6;

// The queue behind its head (or whole, without `head`), one line a frame: an output's item 1 with its gain and delay, any other item
// write, the saves, calls, effect presets and downloads.
std::vector<std::string> Behind(const CCommand& cmd, bool head = true)
{
    std::vector<std::string> out;
    cmd.ForEachQueued([&](const CSendData& f) {
        if (std::exchange(head, false))
            return;
        const BYTE* b = f.GetData();
        const BYTE* p = b + kFrameHeaderSize;
        const auto n = [](int v) { return std::to_string(v); };
        switch (f.GetCommand()) {
        case CMD_WRITE_ITEM:
            if (b[kFrameOffBlock] == BLOCK_OUTPUT && b[kFrameOffItem] == 1)
                out.push_back("out" + n(b[kFrameOffChannel]) + " gain " + n(p[kGainInItem]) + " delay " +
                              n(GetU16(p + kDelayInItem)));
            else
                out.push_back("item " + n(b[kFrameOffBlock]) + "/" + n(b[kFrameOffChannel]) + "/" +
                              n(b[kFrameOffItem]));
            break;
        case CMD_SAVE_PRESET: out.push_back("save " + n(b[kFrameOffPreset])); break;
        case CMD_RECALL_PRESET: out.push_back("call " + n(b[kFrameOffPreset])); break;
        case CMD_EFFECT_PRESET: out.push_back("effect preset"); break;
        case CMD_WRITE_PRESET: out.push_back("download " + n(b[kFrameOffPreset])); break;
        default: out.push_back("command " + n(f.GetCommand())); break;
        }
    });
    return out;
}

// Two saves keep their places; the pictures are what the program gate gives for them (each taken over the
// answers loaded since its press). Whatever waits joins the queue as far as what the processor holds is known:
// behind a call or an effect preset still to answer, the second save waits for its answer.
TEST(HeldSaves, EachSaveGoesOutOnceWhatItStandsForIsKnown)
{
    // The program with output 3's delay at `delay` and `edit` made on it, as the screen shows it.
    const auto program = [](
                             int delay, const std::function<void(CAudio_Data&)>& edit = [](CAudio_Data&) {}) {
        CAudio_Data p;
        p.GetOutData(3)->SetDelay(delay);
        edit(p);
        p.GatherDevicePreset();
        return ShownState(p);
    };
    const auto firstEdits = [](CAudio_Data& p) { p.GetOutData(3)->SetGain(20); };
    const auto secondEdits = [](CAudio_Data& p) {
        p.GetOutData(3)->SetGain(25);
        p.GetOutData(5)->SetGain(40);
        p.GetOutData(5)->SetDelay(30);
    };
    const auto bothEdits = [&](CAudio_Data& p) {
        firstEdits(p);
        secondEdits(p);
    };
    struct Case
    {
        const char* what;
        int held;                                             // output 3's delay on the processor
        std::function<void(CCommand&, CAudio_Data&)> between; // asked between the two saves
        std::vector<std::string> first;                       // queued once the read is known
        std::function<void(CHeldSaves&)> answer;              // the answer the second save waits for
        ShownProgram second;                                  // the second save's picture by then
        std::vector<std::string> then;                        // queued after that answer
    };
    const ShownProgram plainSecond = program(77, bothEdits);
    const Case cases[] = {
        {"behind the read's answer: the user's fields beside the processor's values",
         77,
         [](CCommand&, CAudio_Data&) {},
         {"out3 gain 20 delay 77", "save 4", "out3 gain 25 delay 77", "out5 gain 40 delay 30", "save 6"},
         {},
         plainSecond,
         {}},
        {"a setting and a name asked between wait in their place",
         77,
         [](CCommand& cmd, CAudio_Data&) {
             cmd.AddCommand(BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_MODE, 0));
             cmd.AddCommand(BuildNameOrSystemFrame(BLOCK_NAME, ITEM_NAME, 3));
         },
         {"out3 gain 20 delay 77", "save 4", "item 6/0/3", "item 5/0/4", "out3 gain 25 delay 77",
          "out5 gain 40 delay 30", "save 6"},
         {},
         plainSecond,
         {}},
        {"behind a call: the called program with the edits made after the call",
         77,
         [](CCommand& cmd, CAudio_Data& data) {
             cmd.AddCommand(BuildCommandFrame(data, CMD_RECALL_PRESET, BLOCK_PROGRAM, 5, 0, ITEM_NONE));
         },
         {"out3 gain 20 delay 77", "save 4", "call 5"},
         [&](CHeldSaves& saves) { saves.Known(program(60).image); },
         program(60, [](CAudio_Data& p) { p.GetOutData(5)->SetDelay(30); }),
         {"out5 gain 40 delay 30", "save 6"}},
        {"behind an effect preset: its effect",
         77,
         [](CCommand& cmd, CAudio_Data& data) {
             cmd.AddCommand(BuildCommandFrame(data, CMD_EFFECT_PRESET, BLOCK_EFFECT, 24, 0, ITEM_NONE));
         },
         {"out3 gain 20 delay 77", "save 4", "effect preset"},
         [&](CHeldSaves& saves) {
             CAudio_Data preset;
             preset.GetEffectData(0)->SetNoiseGate(3);
             preset.GatherDevicePreset();
             saves.KnownEffect(ShownState(preset).image, 0);
         },
         program(77,
                 [&](CAudio_Data& p) {
                     bothEdits(p);
                     p.GetEffectData(0)->SetNoiseGate(3);
                 }),
         {"out3 gain 25 delay 77", "out5 gain 40 delay 30", "save 6"}},
        {"behind a program file: the edits made on it",
         77,
         [](CCommand& cmd, CAudio_Data& data) {
             CAudio_Data file;
             file.GetOutData(3)->SetGain(33);
             data.LoadDevicePreset(ShownState(file).image);
             cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_PRESET, BLOCK_PROGRAM, 0, 0, 0));
         },
         {"out3 gain 20 delay 77", "save 4", "download 0", "out3 gain 25 delay 0", "out5 gain 40 delay 30", "save 6"},
         {},
         program(0, secondEdits),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCommand cmd;
        CAudio_Data data;
        cmd.AddCommand(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 0, 0, ITEM_NONE));
        CHeldSaves saves;
        std::map<CSendDataQueue::Place, ShownProgram> pictures;
        const CSendDataQueue::Place first = cmd.KeepPlace();
        saves.Add(first, 4);
        pictures[first] = program(c.held, firstEdits);
        c.between(cmd, data);
        const CSendDataQueue::Place second = cmd.KeepPlace();
        saves.Add(second, 6);
        pictures[second] = c.second;
        ASSERT_EQ(cmd.GetCount(), 1) << "all waits";
        const auto pictureOf = [&](CSendDataQueue::Place place) { return pictures.at(place); };

        EXPECT_TRUE(saves.ReleaseHeld(cmd, data, pictureOf).downloads.empty());
        EXPECT_TRUE(cmd.IsHolding()) << "nothing goes while what the processor holds is unknown";
        saves.Known(program(c.held).image);
        const CHeldSaves::Released released = saves.ReleaseHeld(cmd, data, pictureOf);
        EXPECT_EQ(Behind(cmd), c.first);
        if (!c.answer) {
            EXPECT_TRUE(saves.IsEmpty());
            EXPECT_FALSE(cmd.IsHolding());
            continue;
        }
        EXPECT_FALSE(released.holds.program && released.holds.effect);
        EXPECT_TRUE(cmd.IsHolding());
        while (cmd.GetCount() > 0) // the processor took everything up to the request and answered it
            cmd.RemoveHead();
        c.answer(saves);
        saves.ReleaseHeld(cmd, data, pictureOf);
        EXPECT_EQ(Behind(cmd, false), c.then);
        EXPECT_TRUE(saves.IsEmpty());
        EXPECT_FALSE(cmd.IsHolding());
    }
}

} // namespace
