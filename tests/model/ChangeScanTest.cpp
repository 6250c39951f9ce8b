/*
 * Tests the change scan, which turns edits raised on a CAudio_Data into item-write frames, one per
 * GetNextChangeFrame call and in a fixed order, and returns a level request whenever nothing
 * waits. Before each frame, HasPendingChanges and PendingItems are checked against the frame that
 * follows, so the three calls must agree at every step. A crossover edit is framed in octave
 * steps, one frame per step, until it reaches its target, and that last value is framed once more.
 * SetUp clears every change flag, so each test sees only its own edits.
 */
#include "model/Audio_Data.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using Item = std::tuple<int, int, int>; // block, channel byte, item

// Reads the block, channel byte and item from their fixed frame offsets; the expected orders below
// are lists of these tuples.
Item ItemOf(const CSendData& rec)
{
    const BYTE* f = rec.GetData();
    return {f[kFrameOffBlock], f[kFrameOffChannel], f[kFrameOffItem]};
}

bool IsLevelRequest(const CSendData& rec) { return rec.GetCommand() == CMD_READ_LEVELS; }

class ChangeScan : public testing::Test
{
protected:
    // ResetOutputLinks and ClearChangeFlags run first because a new CAudio_Data already has every
    // channel name waiting, as ANewProgramSendsEveryChannelName shows.
    void SetUp() override
    {
        data.ResetOutputLinks();
        ClearChangeFlags(data);
    }

    // Every item write the scan produces until it falls back to the level request. Before each frame, the
    // program says whether an edit still waits to be framed, and lists what waits, the item framed next first.
    std::vector<Item> Drain()
    {
        std::vector<Item> items;
        // The guard turns a scan that never falls back to the level request into a failure instead
        // of a hang.
        for (int guard = 0; guard < 1000; ++guard) {
            // Both queries must run before GetNextChangeFrame, because framing advances the scan.
            const bool pending = HasPendingChanges(data);
            const std::vector<ChangeItem> waiting = PendingItems(data);
            const auto rec = GetNextChangeFrame(data);
            EXPECT_NE(rec, nullptr);
            EXPECT_EQ(pending, rec && !IsLevelRequest(*rec)) << items.size();
            // PendingItems must be empty exactly when HasPendingChanges is false.
            EXPECT_EQ(waiting.empty(), !pending) << items.size();
            if (!rec || IsLevelRequest(*rec))
                return items;
            if (!waiting.empty()) {
                const ChangeItem& next = waiting.front();
                EXPECT_EQ(Item(next.block, next.channel, next.item), ItemOf(*rec)) << items.size();
                // The waiting list holds no duplicates, even though a crossover can produce two
                // frames for the same item in a row.
                for (auto it = waiting.begin(); it != waiting.end(); ++it)
                    EXPECT_EQ(std::count(it + 1, waiting.end(), *it), 0) << "each item once";
            }
            EXPECT_EQ(rec->GetCommand(), CMD_WRITE_ITEM);
            // Every item write is 22 bytes, which is an 8-byte payload plus the 14-byte envelope
            // that DeviceFrameTest checks.
            EXPECT_EQ(rec->GetLength(), 22);
            items.push_back(ItemOf(*rec));
        }
        ADD_FAILURE() << "the scan never ran dry";
        return items;
    }

    // The frequencies of a crossover as framed, until the scan moves on; offset 0 high-pass, 4 low-pass.
    std::vector<int> XoverSteps(Item item, int fieldOffset)
    {
        std::vector<int> freqs;
        for (int guard = 0; guard < 100; ++guard) {
            const bool pending = HasPendingChanges(data);
            const auto rec = GetNextChangeFrame(data);
            // Pending stays true through every step, including the repeated final one, and turns
            // false only when the level request comes.
            EXPECT_EQ(pending, !IsLevelRequest(*rec)) << "a crossover waits to be framed until its last step";
            if (IsLevelRequest(*rec) || ItemOf(*rec) != item)
                break;
            const BYTE* p = rec->GetData() + kFrameHeaderSize + fieldOffset;
            // The field is two bytes, low byte first; for example, 1000 is framed as 0xE8 then
            // 0x03.
            freqs.push_back(p[0] | p[1] << 8);
        }
        return freqs;
    }

    CAudio_Data data;
};

TEST_F(ChangeScan, NothingRaisedGivesALevelRequestEveryTime)
{
    // Three calls in a row show that with nothing pending the scan returns the same level request
    // each time rather than running out.
    for (int i = 0; i < 3; ++i) {
        const auto rec = GetNextChangeFrame(data);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->GetFrame(), HexBytes("5A5A5A 00 00 A9 00 00 00 00 0800 0000000000000000 FB AA"));
    }
}

TEST_F(ChangeScan, FixedOrderAcrossTheProgram)
{
    data.GetOutData(6)->SetName("Rear");
    data.GetEffectData(0)->GetFilter(1)->SetGainIndex(210);
    data.GetInData(2)->SetFbxMode(2);
    data.GetInData(0)->GetHighPass()->SetFreq(40); // one octave: framed, then framed again on arrival
    data.GetInData(1)->SetName("Left");
    // Output follows block order 1, 2, 3, 4 and then channel order, not the order of the edits.
    // Inputs 0 and 1 appear as block 1, channels 0 and 1; input 2 as block 2; the effect as block
    // 3; and output n as block 4, channel n.
    const std::vector<Item> expected = {{1, 0, 2}, {1, 0, 2}, {1, 1, 0}, {2, 0, 1}, {3, 0, 23}, {4, 6, 0}};
    EXPECT_EQ(Drain(), expected);
}

TEST_F(ChangeScan, OrderWithinAChannel)
{
    // The rows run one after another on the same data, so each depends on the previous Drain
    // having left nothing pending.
    const struct
    {
        const char* what;
        std::function<void(CAudio_Data&)> raise;
        std::vector<Item> order;
    } rows[] = {
        {"input B name before output 1 levels",
         [](CAudio_Data& d) {
             d.GetOutData(0)->SetGain(30);
             d.GetInData(1)->SetName("B2");
         },
         {{1, 1, 0}, {4, 0, 1}}},
        {"output: bands, crossovers, mix, then levels",
         [](CAudio_Data& d) {
             // Output items as expected below: name 0, band 2 as item 6, low-pass crossover as
             // item 2 (two frames), music level 3, and gain 1.
             CAudio_OutData& o = *d.GetOutData(4);
             o.SetGain(30);
             o.SetMusicLevel(70);
             o.GetLowPass()->SetFreq(15000);
             o.GetFilter(2)->SetFreq(300);
             o.SetName("Sub");
         },
         {{4, 4, 0}, {4, 4, 6}, {4, 4, 2}, {4, 4, 2}, {4, 4, 3}, {4, 4, 1}}},
        {"effect: item 20 before item 19, then bands and crossovers",
         [](CAudio_Data& d) {
             // Band 2 gives item 24 here, and band 1 gave item 23 in FixedOrderAcrossTheProgram.
             CAudio_EffectData& fx = *d.GetEffectData(0);
             fx.GetFilter(2)->SetFreq(500);
             fx.SetReverbTime(30);
             fx.SetEchoDelayL(100);
         },
         {{3, 0, 20}, {3, 0, 19}, {3, 0, 24}}},
        {"input: name, levels, bands, crossovers",
         [](CAudio_Data& d) {
             // Band k is item 3 + k, so band 15 is item 18 and band 0 is item 3; bands are framed
             // in index order, not edit order.
             CAudio_InData& c = *d.GetInData(2);
             c.GetLowPass()->SetFreq(16000);
             c.GetFilter(15)->SetGainIndex(190);
             c.GetFilter(0)->SetGainIndex(190);
             c.SetAutoDecay(4);
             c.SetName("Mic");
         },
         {{2, 0, 0}, {2, 0, 1}, {2, 0, 3}, {2, 0, 18}, {2, 0, 2}, {2, 0, 2}}},
    };
    for (const auto& r : rows) {
        r.raise(data);
        EXPECT_EQ(Drain(), r.order) << r.what;
    }
}

TEST_F(ChangeScan, CrossoversStepAnOctaveAtATime)
{
    CFilter& hp = *data.GetOutData(1)->GetHighPass();
    hp.SetFreq(1000);
    // Starting from 20, the value doubles each frame (40, 80, 160, 320, 640); doubling past 1000
    // clamps to the target, which is then framed again.
    EXPECT_EQ(XoverSteps({4, 1, 2}, 0), (std::vector<int>{40, 80, 160, 320, 640, 1000, 1000}));
    hp.SetFreq(20);
    // Going down, the value halves with integer division, so 125 becomes 62, and 31 halved would
    // pass 20, so it clamps to 20.
    EXPECT_EQ(XoverSteps({4, 1, 2}, 0), (std::vector<int>{500, 250, 125, 62, 31, 20, 20}));
    EXPECT_TRUE(IsLevelRequest(*GetNextChangeFrame(data)));

    data.GetInData(2)->GetLowPass()->SetFreq(100);
    // The input low-pass starts from 20000, so its first step is 10000; 625 halves to 312 and then
    // 156 before clamping to 100.
    EXPECT_EQ(XoverSteps({2, 0, 2}, 4), (std::vector<int>{10000, 5000, 2500, 1250, 625, 312, 156, 100, 100}));
}

TEST_F(ChangeScan, ANewProgramSendsEveryChannelName)
{
    CAudio_Data fresh;
    fresh.ResetOutputLinks();
    std::vector<Item> names;
    for (int guard = 0; guard < 1000; ++guard) {
        const auto rec = GetNextChangeFrame(fresh);
        if (IsLevelRequest(*rec))
            break;
        if (std::get<2>(ItemOf(*rec)) == 0)
            names.push_back(ItemOf(*rec));
    }
    // Eleven names: two input channels in block 1, one in block 2, and eight outputs in block 4;
    // block 3 sends no item 0.
    const std::vector<Item> expected = {{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0},
                                        {4, 3, 0}, {4, 4, 0}, {4, 5, 0}, {4, 6, 0}, {4, 7, 0}};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(IsLevelRequest(*GetNextChangeFrame(fresh)));
}

TEST_F(ChangeScan, ClearDropsPendingChangesButNotAStepInProgress)
{
    data.GetInData(0)->SetName("X");
    data.GetOutData(3)->SetMusicOn(false);
    data.GetOutData(7)->GetFilter(0)->SetFreq(100);
    data.GetEffectData(0)->SetMode(1);
    data.GetEffectData(0)->SetNoiseGate(20);
    // Five kinds of edit on four channels are all dropped by one clear, and the effect's mode flag
    // reads false afterwards.
    ClearChangeFlags(data);
    EXPECT_FALSE(data.GetEffectData(0)->IsModeChanged());
    EXPECT_TRUE(IsLevelRequest(*GetNextChangeFrame(data)));

    CFilter& hp = *data.GetOutData(2)->GetHighPass();
    hp.SetFreq(1000);
    const auto first = GetNextChangeFrame(data);
    EXPECT_EQ(ItemOf(*first), (Item{4, 2, 2}));
    // Reading only the low byte is enough here because 40 fits in it.
    EXPECT_EQ(first->GetData()[kFrameHeaderSize], 40);
    ClearChangeFlags(data); // 40 -> 80 without a frame
    EXPECT_TRUE(hp.IsChanged());
    // The clear took the 40-to-80 step silently, so the remaining frames resume at 160 and the
    // crossover still ends on its target.
    EXPECT_EQ(XoverSteps({4, 2, 2}, 0), (std::vector<int>{160, 320, 640, 1000, 1000}));
}

} // namespace
