// The user's edits made while the processor's program was read, kept on top of the program it sent.
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/ProgramMerge.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// One frame of the change scan: where it writes and the 8 bytes it carries.
struct Written
{
    int block;
    int channel;
    int item;
    std::vector<BYTE> payload;
    // A defaulted comparison lets cases compare whole frames, payload included.
    bool operator==(const Written&) const = default;
};

// Everything the change scan frames, until it has nothing left but the level request.
std::vector<Written> Drain(CAudio_Data& data)
{
    std::vector<Written> out;
    // Capping the loop at 100 frames ends a scan that never settles instead of letting the test
    // hang.
    for (int guard = 0; guard < 100; ++guard) {
        const auto frame = GetNextChangeFrame(data);
        const std::vector<BYTE>& f = frame->GetFrame();
        // Once nothing is flagged, the scan hands back a frame whose command is not an item write,
        // and that ends the drain.
        if (f[kFrameOffCommand] != CMD_WRITE_ITEM)
            break;
        // The payload runs from the end of the header up to the check byte and the AA trailer.
        out.push_back({f[kFrameOffBlock], f[kFrameOffChannel], f[kFrameOffItem],
                       std::vector<BYTE>(f.begin() + kFrameHeaderSize, f.end() - 2)});
    }
    return out;
}

// The processor's program: unlike a new program's almost everywhere the cases look.
DevicePreset ProcessorProgram()
{
    CAudio_Data p;
    // Outputs 2, 5 and 7 get values unlike a new program's, so a merge that took the wrong side
    // shows in the expectations. Output 7 is left unedited in the first test's cases and compared
    // whole.
    for (const int j : {2, 5, 7}) {
        CAudio_OutData& out = *p.GetOutData(j);
        out.SetGain(45);
        out.SetDelay(500);
        out.SetLimitThreshold(30);
        // Band 1 at 3000 with width 120 and gain 170 is the gain the bypass cases expect to come
        // back beneath a bypass.
        out.GetFilter(1)->SetFreq(3000);
        out.GetFilter(1)->SetWidthIndex(120);
        out.GetFilter(1)->SetGainIndex(170);
        // The processor's high-pass is 250, which the typed-high-pass case walks away from.
        out.GetFilter(CAudio_OutData::kHighPassIndex)->SetFreq(250);
    }
    for (const int i : {kInputA, kInputB})
        p.GetInData(i)->GetFilter(4)->SetFreq(800);
    p.GetEffectData(0)->SetNoiseGate(9);
    p.GetInData(kInputC)->SetSourceSelector(0x22); // Optical on HDMI 3
    // Gathering fills the image first; the loop below then rewrites every output once its
    // crossovers are marked as sent.
    p.GatherDevicePreset();
    // As the processor holds them: every crossover where it was last set.
    for (int j = 0; j < kOutputCount; ++j) {
        CAudio_OutData& out = *p.GetOutData(j);
        for (const int k : {CAudio_OutData::kHighPassIndex, CAudio_OutData::kLowPassIndex})
            out.GetFilter(k)->SetSentFreq(out.GetFilter(k)->GetFreq());
        p.EncodeOutDataIntoImage(j);
    }
    return p.GetDeviceImage();
}

// The same program as `received`, decoded on its own: what a field the user left alone must read.
struct Decoded
{
    // Loading the received image into a separate data object gives expectations that come from
    // decoding alone, untouched by the merge.
    explicit Decoded(const DevicePreset& image) { data.LoadDevicePreset(image); }
    CAudio_Data data;
};

struct MergeCase
{
    const char* what;
    std::function<void(CAudio_Data&)> edit;
    // What the scan frames afterwards, and what the program then holds.
    std::function<void(CAudio_Data&, const std::vector<Written>&, CAudio_Data& processor)> check;
    // What the screen showed before the read, when it is not a new program.
    std::function<void(CAudio_Data&)> shown = nullptr;
};

// Output 2's band 1 and what the scan then frames for it: its gain word.
CFilter& Band(CAudio_Data& data) { return *data.GetOutData(2)->GetFilter(1); }
// Keeps, in scan order, the gain word (payload 6-7) of each frame for output 2's item 5, which is
// band 1.
std::vector<int> BandGains(const std::vector<Written>& sent)
{
    std::vector<int> gains;
    for (const Written& w : sent)
        if (w.block == BLOCK_OUTPUT && w.channel == 2 && w.item == 5)
            gains.push_back(GetU16(&w.payload[6]));
    return gains;
}
// The screen showed 230 before the read, differing from the processor's 170.
void LastSessionGain(CAudio_Data& data) { Band(data).SetGainIndex(230); }
void LastSessionBypassed(CAudio_Data& data)
{
    Band(data).SetGainIndex(230);
    Band(data).SetBypass(true);
}

const MergeCase kCases[] = {
    {"nothing edited: the processor's program as it came, and nothing to send", [](CAudio_Data&) {},
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data& processor) {
         EXPECT_TRUE(sent.empty());
         EXPECT_EQ(data.GetOutData(2)->GetFields(), processor.GetOutData(2)->GetFields());
     }},
    {"a value changed and changed back is the processor's",
     [](CAudio_Data& data) {
         data.GetOutData(2)->SetGain(20);
         // These edits end where they started, so the merge, which compares against the state
         // before the read, finds no user change and nothing goes out.
         data.GetOutData(2)->SetGain(kChannelGainZero);
         data.GetOutData(2)->GetFilter(1)->SetGainIndex(230);
         data.GetOutData(2)->GetFilter(1)->SetGainIndex(200);
     },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         EXPECT_TRUE(sent.empty());
         // With no net edit, both values are the processor's: gain 45 and band gain 170.
         EXPECT_EQ(data.GetOutData(2)->GetFields().gainIndex, 45);
         EXPECT_EQ(data.GetOutData(2)->GetFilter(1)->GetGainIndex(), 170);
     }},
    {"an output band gain keeps the processor's frequency and width of its band",
     [](CAudio_Data& data) { data.GetOutData(2)->GetFilter(1)->SetGainIndex(230); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         const CFilter& band = *data.GetOutData(2)->GetFilter(1);
         EXPECT_EQ(band.GetGainIndex(), 230);
         EXPECT_EQ(band.GetFreq(), 3000);
         EXPECT_EQ(band.GetWidthIndex(), 120);
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].block, BLOCK_OUTPUT);
         EXPECT_EQ(sent[0].channel, 2);
         EXPECT_EQ(sent[0].item, 5);
         // The payload carries the processor's frequency 3000 at bytes 4-5 next to the user's gain
         // 230 at bytes 6-7.
         EXPECT_EQ(GetU16(&sent[0].payload[4]), 3000);
         EXPECT_EQ(GetU16(&sent[0].payload[6]), 230);
     }},
    {"an output gain keeps the processor's limiter and delay",
     [](CAudio_Data& data) { data.GetOutData(5)->SetGain(30); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         const OutFields& f = data.GetOutData(5)->GetFields();
         EXPECT_EQ(f.gainIndex, 30);
         EXPECT_EQ(f.delayIndex, 500);
         EXPECT_EQ(f.limitThreshold, 30);
         ASSERT_EQ(sent.size(), 1u);
         // Item 1 carries limiter, delay and gain together, so the frame for the user's gain also
         // holds the processor's delay 500 at bytes 4-5.
         EXPECT_EQ(sent[0].item, 1);
         EXPECT_EQ(GetU16(&sent[0].payload[4]), 500);
     }},
    {"a 16-bit value is the user's whole, never one byte of each",
     [](CAudio_Data& data) { data.GetOutData(5)->SetDelay(1); }, // 0x0001 over 0x0000, the processor's 0x01F4
     [](CAudio_Data& data, const std::vector<Written>&, CAudio_Data&) {
         // Worked number: merging byte by byte would take the changed low byte 01 from the user
         // and the unchanged high byte 01 from the processor's 0x01F4, giving 0x0101 = 257. The
         // whole word gives 1.
         EXPECT_EQ(data.GetOutData(5)->GetFields().delayIndex, 1);
     }},
    {"a Music band gain reaches inputs A and B alike",
     [](CAudio_Data& data) {
         for (const int i : {kInputA, kInputB})
             data.GetInData(i)->GetFilter(4)->SetGainIndex(240);
     },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         // Two frames, input A first, with identical payloads holding the processor's 800 at bytes
         // 4-5.
         ASSERT_EQ(sent.size(), 2u);
         EXPECT_EQ(sent[0].payload, sent[1].payload);
         EXPECT_EQ(sent[0].channel, kInputA);
         EXPECT_EQ(sent[1].channel, kInputB);
         EXPECT_EQ(GetU16(&sent[0].payload[4]), 800);
         const InBlock a = data.GetInData(kInputA)->EncodeBlock();
         const InBlock b = data.GetInData(kInputB)->EncodeBlock();
         EXPECT_TRUE(std::equal(a.begin() + kItemSize, a.end(), b.begin() + kItemSize)) << "all but the names";
     }},
    {"a typed high-pass steps from the processor's frequency and ends at the typed one",
     [](CAudio_Data& data) { data.GetOutData(2)->GetFilter(CAudio_OutData::kHighPassIndex)->SetFreq(1000); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         std::vector<int> series;
         for (const Written& w : sent)
             series.push_back(GetU16(&w.payload[0]));
         // The processor held 250, yet no frame carries 250: the walk's frames read 500, 1000 and
         // 1000, ending on the typed frequency.
         EXPECT_EQ(series, (std::vector<int>{500, 1000, 1000}));
         EXPECT_EQ(data.GetOutData(2)->GetFilter(CAudio_OutData::kHighPassIndex)->GetFreq(), 1000);
     }},
    {"the noise gate set in the settings keeps the rest of the processor's effect",
     [](CAudio_Data& data) { data.GetEffectData(0)->SetNoiseGate(40); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data& processor) {
         EXPECT_EQ(data.GetEffectData(0)->GetNoiseGate(), 40);
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].block, BLOCK_EFFECT);
         // The expected bytes are the processor's effect re-encoded with byte 5, the noise gate,
         // replaced by 40; the frame's eight bytes must match the first eight of that block.
         EffectBlock expected = processor.GetEffectData(0)->EncodeBlock();
         expected[5] = 40;
         EXPECT_TRUE(std::equal(sent[0].payload.begin(), sent[0].payload.end(), expected.begin()));
     }},
    {"All Bypass switched on keeps the processor's gains beneath it, and off brings them back",
     [](CAudio_Data& data) { data.GetOutData(2)->SetAllBypass(true); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         CAudio_OutData& out = *data.GetOutData(2);
         EXPECT_TRUE(out.CheckAllBypassed());
         // Switching All Bypass on frames one item per band, each with its gain word at
         // kEqGainZero.
         ASSERT_EQ(sent.size(), static_cast<std::size_t>(CAudio_OutData::kBandCount));
         for (const Written& w : sent)
             EXPECT_EQ(GetU16(&w.payload[6]), kEqGainZero) << "item " << w.item;
         out.SetAllBypass(false);
         EXPECT_EQ(Band(data).GetGainIndex(), 170);
         // After switching off, band 1's frame carries 170 again, the processor's gain kept
         // beneath the bypass.
         EXPECT_EQ(BandGains(Drain(data)), std::vector<int>{170});
     }},
    {"a band bypassed keeps the processor's gain beneath it, and off brings it back",
     [](CAudio_Data& data) { Band(data).SetBypass(true); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         EXPECT_TRUE(Band(data).IsBypassed());
         EXPECT_EQ(BandGains(sent), std::vector<int>{kEqGainZero});
         Band(data).SetBypass(false);
         // Unbypassing restores the processor's 170, not the 230 the screen showed before the
         // read.
         EXPECT_EQ(Band(data).GetGainIndex(), 170);
         EXPECT_EQ(BandGains(Drain(data)), std::vector<int>{170});
     },
     LastSessionGain},
    {"a gain typed and then bypassed keeps the typed gain beneath the bypass",
     [](CAudio_Data& data) {
         Band(data).SetGainIndex(240);
         Band(data).SetBypass(true);
     },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         EXPECT_TRUE(Band(data).IsBypassed());
         EXPECT_EQ(BandGains(sent), std::vector<int>{kEqGainZero});
         Band(data).SetBypass(false);
         // The gain typed before bypassing (240) is what comes back, not the processor's 170.
         EXPECT_EQ(BandGains(Drain(data)), std::vector<int>{240});
     }},
    {"a bypass switched off brings the processor's gain, not the one held before",
     [](CAudio_Data& data) { Band(data).SetBypass(false); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         EXPECT_FALSE(Band(data).IsBypassed());
         // The screen had 230 under a bypass; switching it off sends the processor's 170.
         EXPECT_EQ(BandGains(sent), std::vector<int>{170});
     },
     LastSessionBypassed},
    {"a bypass left alone is the processor's", [](CAudio_Data&) {},
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         EXPECT_TRUE(sent.empty());
         // A bypass the user never touched in this session counts as the processor's state, gain
         // 170 included, so nothing goes out.
         EXPECT_EQ(Band(data).GetGainIndex(), 170);
     },
     LastSessionBypassed},
    {"the source picked keeps the processor's HDMI port",
     [](CAudio_Data& data) { data.GetInData(kInputC)->SetSourceSelector(0x01); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         // Worked: the user changed only the low half (0 to 1) against the shown 0x00, and the
         // processor holds 0x22, so the result takes the user's low 1 and the processor's high 2,
         // giving 0x21.
         EXPECT_EQ(data.GetInData(kInputC)->GetSourceSelector(), 0x21);
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].block, BLOCK_IN_C);
         EXPECT_EQ(sent[0].item, 1);
         EXPECT_EQ(sent[0].payload[2], 0x21);
     },
     [](CAudio_Data& data) { data.GetInData(kInputC)->SetSourceSelector(0x00); }},
    {"the HDMI port picked keeps the processor's source",
     [](CAudio_Data& data) { data.GetInData(kInputC)->SetSourceSelector(0x30); },
     [](CAudio_Data& data, const std::vector<Written>& sent, CAudio_Data&) {
         // Here only the high half changed (0 to 3), so the result takes the user's 3 and the
         // processor's low 2, giving 0x32.
         EXPECT_EQ(data.GetInData(kInputC)->GetSourceSelector(), 0x32);
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].payload[2], 0x32);
     },
     [](CAudio_Data& data) { data.GetInData(kInputC)->SetSourceSelector(0x00); }},
};

TEST(ProgramMerge, TheUsersFieldsOnTopOfTheProcessorsProgram)
{
    // The processor's program is built and decoded once; each case starts from a fresh data
    // object.
    const DevicePreset received = ProcessorProgram();
    Decoded processor(received);
    for (const MergeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        CAudio_Data data;
        if (c.shown)
            c.shown(data);
        // Clearing the flags after the optional screen state makes the snapshot below the
        // baseline, so only the case's edit counts as the user's.
        ClearChangeFlags(data);
        const ShownProgram before = ShownState(data);
        c.edit(data);
        // MergeProgram reports whether any user field survived, and that must agree with whether
        // the scan framed anything.
        const bool edited = MergeProgram(data, before, received);
        const std::vector<Written> sent = Drain(data);
        EXPECT_EQ(edited, !sent.empty());
        c.check(data, sent, processor.data);
        // Every channel nobody touched is the processor's.
        EXPECT_EQ(data.GetOutData(7)->EncodeBlock(), processor.data.GetOutData(7)->EncodeBlock());
    }
}

// A program that went to the processor while the answer was awaited (a save asked meanwhile): what differed
// from the screen at the read then is the user's, even where it was changed back since, and so is what changed
// after it; only what stayed as it was at every moment is the processor's. Bands and the source selector's
// halves by the same rule.
TEST(ProgramMerge, WhatWentOutBeforeASaveStaysTheUsers)
{
    struct Case
    {
        const char* what;
        std::function<void(CAudio_Data&)> beforeSave;
        std::function<void(CAudio_Data&)> afterSave;
        std::function<void(CAudio_Data&, CAudio_Data& processor)> check;
    };
    // In each case the snapshot taken at the save stands for a program that went out. A field that
    // differed from the screen then stays the user's, so a gain set to 20 and back to zero stays
    // zero, not the processor's 45.
    const Case cases[] = {
        {"a gain set before the save and set back after it is the gain set back",
         [](CAudio_Data& d) { d.GetOutData(2)->SetGain(20); },
         [](CAudio_Data& d) { d.GetOutData(2)->SetGain(kChannelGainZero); },
         [](CAudio_Data& d, CAudio_Data&) { EXPECT_EQ(d.GetOutData(2)->GetGain(), kChannelGainZero); }},
        {"a band bypassed before the save and switched back after it plays again",
         [](CAudio_Data& d) { Band(d).SetBypass(true); }, [](CAudio_Data& d) { Band(d).SetBypass(false); },
         [](CAudio_Data& d, CAudio_Data&) {
             // The bypass differed at the save and so is the user's, now off; with no gain edit,
             // the gain beneath it is the processor's 170.
             EXPECT_FALSE(Band(d).GetOwnBypass());
             EXPECT_EQ(Band(d).GetGainIndex(), 170) << "the processor's gain beneath it";
         }},
        {"a delay set after the save only is the user's", [](CAudio_Data&) {},
         [](CAudio_Data& d) { d.GetOutData(2)->SetDelay(30); },
         [](CAudio_Data& d, CAudio_Data&) { EXPECT_EQ(d.GetOutData(2)->GetDelay(), 30); }},
        {"the source half changed before the save is the user's, the other the processor's",
         [](CAudio_Data& d) { d.GetInData(kInputC)->SetSourceSelector(0x01); },
         [](CAudio_Data& d) { d.GetInData(kInputC)->SetSourceSelector(0x00); },
         [](CAudio_Data& d, CAudio_Data&) { EXPECT_EQ(d.GetInData(kInputC)->GetSourceSelector(), 0x20); }},
        {"what nobody touched is the processor's", [](CAudio_Data&) {}, [](CAudio_Data&) {},
         [](CAudio_Data& d, CAudio_Data& processor) {
             EXPECT_EQ(d.GetOutData(2)->EncodeBlock(), processor.GetOutData(2)->EncodeBlock());
             // The selector nobody touched is the processor's 0x22 in both halves.
             EXPECT_EQ(d.GetInData(kInputC)->GetSourceSelector(), 0x22);
         }},
    };
    const DevicePreset received = ProcessorProgram();
    Decoded processor(received);
    // Worked: selector 0x01 before the save and 0x00 after makes the source half the user's 0,
    // while the untouched port half is the processor's 2, giving 0x20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAudio_Data data;
        // A fixed 0x00 baseline differs from the processor's 0x22 in both halves, so each half's
        // owner shows in the result.
        data.GetInData(kInputC)->SetSourceSelector(0x00);
        ClearChangeFlags(data);
        const ShownProgram before = ShownState(data);
        c.beforeSave(data);
        // What went out at the save is passed as a list of programs, here holding one.
        const std::vector<ShownProgram> sent{ShownState(data)};
        c.afterSave(data);
        MergeProgram(data, before, received, sent);
        c.check(data, processor.data);
        // Output 7 is touched by no case and must come through as the processor's.
        EXPECT_EQ(data.GetOutData(7)->EncodeBlock(), processor.data.GetOutData(7)->EncodeBlock());
    }
}

// Against what the processor holds, only what differs goes out: an edit it already holds is not framed again,
// whatever flags were up, a crossover walks from the frequency it holds, and the effect's flags stay as they
// were when the processor's effect is not known.
TEST(ProgramMerge, OnlyWhatTheProcessorDoesNotHoldGoesOut)
{
    using Item = std::tuple<int, int, int>; // block, channel, item
    struct Case
    {
        const char* what;
        std::function<void(CAudio_Data&)> edit;
        bool withEffect;
        std::vector<Item> items;   // framed, in scan order
        std::vector<int> highPass; // the high-pass frequencies output 2's crossover item carries
    };
    // Setting gain 45 equals what the processor holds, so the flag this raises must come down with
    // nothing framed, as must the stale flags set below.
    const Case cases[] = {
        {"nothing differs: the raised flags come down",
         [](CAudio_Data& d) { d.GetOutData(2)->SetGain(45); },
         true,
         {},
         {}},
        {"a gain and a band",
         [](CAudio_Data& d) {
             d.GetOutData(5)->SetGain(20);
             d.GetOutData(7)->GetFilter(1)->SetGainIndex(230);
         },
         true,
         {{BLOCK_OUTPUT, 5, 1}, {BLOCK_OUTPUT, 7, 5}},
         {}},
        {"a crossover walks from the processor's frequency",
         [](CAudio_Data& d) { d.GetOutData(2)->GetFilter(CAudio_OutData::kHighPassIndex)->SetFreq(1000); },
         true,
         {{BLOCK_OUTPUT, 2, 2}, {BLOCK_OUTPUT, 2, 2}, {BLOCK_OUTPUT, 2, 2}},
         {500, 1000, 1000}},
        {"an effect edit the processor holds goes no more",
         [](CAudio_Data& d) {
             d.GetEffectData(0)->SetNoiseGate(9);
             d.GetOutData(5)->SetDelay(40);
         },
         true,
         {{BLOCK_OUTPUT, 5, 1}},
         {}},
        {"the effect's flags stay as they were when its values are not known",
         [](CAudio_Data& d) {
             d.GetEffectData(0)->SetNoiseGate(9);
             d.GetOutData(5)->SetDelay(40);
         },
         false,
         {{BLOCK_EFFECT, 0, 19}, {BLOCK_OUTPUT, 5, 1}},
         {}},
    };
    Decoded processor(ProcessorProgram());
    // The held image is taken from the decoded program as the program would gather it, so loading
    // it gives a data object that matches it before any edit.
    const DevicePreset holds = ShownState(processor.data).image; // as the program reads it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAudio_Data data;
        data.LoadDevicePreset(holds);
        ClearChangeFlags(data);
        c.edit(data);
        // Whatever was raised before: an item the processor holds, a crossover mid-way from elsewhere.
        data.GetOutData(2)->GetFilter(CAudio_OutData::kHighPassIndex)->SetSentFreq(20);
        // Output 3's item 0 is flagged although its bytes match the held image; no case expects it
        // framed, so FlagDifferences must lower it.
        data.GetOutData(3)->SetItem0Changed(true);
        // Passing withEffect false means the processor's effect values are not known, so effect
        // flags are left as the edit raised them.
        FlagDifferences(data, holds, c.withEffect);
        std::vector<Item> items;
        std::vector<int> highPass;
        for (const Written& w : Drain(data)) {
            items.emplace_back(w.block, w.channel, w.item);
            // Output item 2 is the crossover item; its payload bytes 0-1 hold the high-pass
            // frequency. It walks from the held 250 even though a sent frequency of 20 was forced
            // above.
            if (w.block == BLOCK_OUTPUT && w.item == 2)
                highPass.push_back(GetU16(w.payload.data()));
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(highPass, c.highPass);
    }
}

} // namespace
