// What each save asked during the read of the current program stores once the queue is released: the frames
// that take the processor from what it holds at that point to what the screen stood for at the save, and the
// save. Behind the read's answer or without it, behind a call, an effect preset or a program file.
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
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDelayInItem = 4; // an output's delay and gain in its item 1
constexpr std::size_t kGainInItem = 6;

// The queue behind its head, one line a frame: an output's item 1 with its gain and delay, any other item
// write, the saves, calls, effect presets and downloads.
std::vector<std::string> Behind(const CCommand& cmd)
{
    std::vector<std::string> out;
    bool head = true;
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

TEST(HeldSaves, EachSaveStoresWhatItStoodForAtItsPress)
{
    struct Case
    {
        const char* what;
        bool answered;
        std::function<void(CCommand&, CAudio_Data&)> between; // asked between the two saves
        std::vector<std::string> queued;
    };
    const Case cases[] = {
        {"behind the read's answer: the user's fields beside the processor's values",
         true,
         [](CCommand&, CAudio_Data&) {},
         {"out3 gain 20 delay 77", "save 4", "out3 gain 25 delay 77", "out5 gain 40 delay 30", "save 6"}},
        {"the read unanswered: the user's fields beside what the screen showed",
         false,
         [](CCommand&, CAudio_Data&) {},
         {"out3 gain 20 delay 10", "save 4", "out3 gain 25 delay 10", "out5 gain 40 delay 30", "save 6"}},
        {"a setting and a name asked between wait in their place",
         true,
         [](CCommand& cmd, CAudio_Data&) {
             cmd.AddCommand(BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_MODE, 0));
             cmd.AddCommand(BuildNameOrSystemFrame(BLOCK_NAME, ITEM_NAME, 3));
         },
         {"out3 gain 20 delay 77", "save 4", "item 6/0/3", "item 5/0/4", "out3 gain 25 delay 77",
          "out5 gain 40 delay 30", "save 6"}},
        {"behind a call: the called program",
         true,
         [](CCommand& cmd, CAudio_Data& data) {
             cmd.AddCommand(BuildCommandFrame(data, CMD_RECALL_PRESET, BLOCK_PROGRAM, 5, 0, ITEM_NONE));
         },
         {"out3 gain 20 delay 77", "save 4", "call 5", "save 6"}},
        {"behind an effect preset: no effect edit of the user's",
         true,
         [](CCommand& cmd, CAudio_Data& data) {
             cmd.AddCommand(BuildCommandFrame(data, CMD_EFFECT_PRESET, BLOCK_EFFECT, 24, 0, ITEM_NONE));
             data.GetEffectData(0)->SetNoiseGate(3);
         },
         {"out3 gain 20 delay 77", "save 4", "effect preset", "out3 gain 25 delay 77", "out5 gain 40 delay 30",
          "save 6"}},
        {"behind a program file: the edits made on it",
         true,
         [](CCommand& cmd, CAudio_Data& data) {
             CAudio_Data file;
             file.GetOutData(3)->SetGain(33);
             data.LoadDevicePreset(ShownState(file).image);
             cmd.AddCommand(BuildCommandFrame(data, CMD_WRITE_PRESET, BLOCK_PROGRAM, 0, 0, 0));
         },
         {"out3 gain 20 delay 77", "save 4", "download 0", "out3 gain 25 delay 0", "out5 gain 40 delay 30", "save 6"}},
    };
    CAudio_Data processor;
    processor.GetOutData(3)->SetDelay(77);
    processor.GatherDevicePreset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCommand cmd;
        CAudio_Data data;
        data.GetOutData(3)->SetDelay(10); // the screen before the read
        ClearChangeFlags(data);
        auto read = std::make_shared<ReadRecord>();
        read->shown = ShownState(data);
        read->links = g_eqLink;
        read->serial = cmd.NextSerial();
        cmd.AddCommand(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 0, 0, ITEM_NONE));
        CHeldSaves saves;
        data.GetOutData(3)->SetGain(20);
        saves.Add(cmd.KeepPlace(), 4, ShownState(data), read);
        c.between(cmd, data);
        data.GetOutData(3)->SetGain(25);
        data.GetOutData(5)->SetDelay(30);
        saves.Add(cmd.KeepPlace(), 6, ShownState(data), read);
        data.GetOutData(6)->SetDelay(99); // after the saves: in none of them
        ASSERT_EQ(cmd.GetCount(), 1) << "all waits";

        const CHeldSaves::Released released =
            saves.Release(cmd, data, c.answered ? &processor.GetDeviceImage() : nullptr);
        EXPECT_EQ(Behind(cmd), c.queued);
        EXPECT_TRUE(saves.IsEmpty());
        EXPECT_FALSE(cmd.IsHolding());
        EXPECT_EQ(released.holds.program, c.queued[2] != "call 5");
    }
}

} // namespace
