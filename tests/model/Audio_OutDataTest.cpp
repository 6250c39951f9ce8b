/*
 * Tests CAudio_OutRoute and CAudio_OutData: eight outputs named "1" to "8", each with four mix
 * levels, four on switches and nine filters, encoded to and decoded from an 88-byte output block
 * with clamping. Link groups rest on two global tables. g_eqLink gives each output a group value,
 * and g_apOutData points at the outputs of the program that last called ResetOutputLinks. Outputs
 * with equal entries form a group, and setters copy their change to every other member, mirroring
 * mix levels by side. The fixture resets the tables before each test so that links set in one test
 * cannot leak into the next.
 */
#include "model/Audio_Data.h"
#include "model/Audio_OutRoute.h"

#include "ChannelTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace channel_test;

namespace {

// A program whose outputs are the current ones in the link tables.
class OutputLinks : public ::testing::Test
{
protected:
    // Binds the global tables to this fixture's program and puts every output in a group of its
    // own.
    void SetUp() override { program.ResetOutputLinks(); }
    // Copies a's entry into b, so b joins a's group. The entry of a is not changed.
    void Link(int a, int b) { g_eqLink[static_cast<std::size_t>(b)] = g_eqLink[static_cast<std::size_t>(a)]; }
    CAudio_OutData& Out(int i) { return *program.GetOutData(i); }
    // Clears flags 0, 1 and 3 on all eight outputs, so a test sees only the flags its own calls
    // raise.
    void ClearFlags()
    {
        for (int i = 0; i < 8; ++i) {
            Out(i).SetItem0Changed(false);
            Out(i).SetItem1Changed(false);
            Out(i).SetItem3Changed(false);
        }
    }

    CAudio_Data program;
};

// By default, outputs 0, 4 and 6 mix the left sources and 1, 5 and 7 the right ones. Output 2
// takes both mics at 99 and both music sources at 50, while output 3 takes music only.
TEST(OutRoute, Defaults)
{
    CAudio_OutRoute route;
    const struct
    {
        COLORREF curve;
        ARGB argb;
        BYTE mix[4]; // Mic L, Mic R, Music L, Music R
    } rows[] = {
        {0xFF0000, 0xFF0000FF, {99, 0, 99, 0}},   {0xFF00FF, 0xFFFF00FF, {0, 99, 0, 99}},
        {0xC4FFFF, 0xFFFFFFC4, {99, 99, 50, 50}}, {0x8080FF, 0xFFFF8080, {0, 0, 99, 99}},
        {0xFFFF80, 0xFF80FFFF, {99, 0, 99, 0}},   {0xFF8080, 0xFF8080FF, {0, 99, 0, 99}},
        {0xC080FF, 0xFFFF80C0, {99, 0, 99, 0}},   {0x4080FF, 0xFFFF8040, {0, 99, 0, 99}},
    };
    ASSERT_EQ(route.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const CAudio_OutData& out = *route.GetAt(i);
        EXPECT_EQ(out.GetName(), std::string(1, static_cast<char>('1' + i)));
        EXPECT_EQ(out.GetChannelIndex(), i);
        EXPECT_EQ(out.GetCurveColor(), rows[i].curve);
        EXPECT_EQ(out.GetGdiplusColor(), rows[i].argb);
        EXPECT_EQ(ArgbFromColorRef(out.GetCurveColor()), out.GetGdiplusColor());
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(out.GetMixLevel(static_cast<MixSource>(s)), rows[i].mix[s]) << s;
        EXPECT_TRUE(out.GetMicOnL() && out.GetMicOnR() && out.GetMusicOnL() && out.GetMusicOnR());
        EXPECT_TRUE(out.IsItem0Changed());
        EXPECT_FALSE(out.IsItem1Changed());
        EXPECT_FALSE(out.IsItem3Changed());
        EXPECT_EQ(out.GetGain(), 40);
        EXPECT_EQ(out.GetDelay(), 0);
        EXPECT_EQ(out.GetLimitThreshold(), 80);
        EXPECT_EQ(out.GetLimitAttack(), 0);
        EXPECT_EQ(out.GetLimitRelease(), 0);
        EXPECT_EQ(out.GetSelectedRow(), -1);
        EXPECT_EQ(out.GetSelectedRowScrollPos(), -1);
        EXPECT_EQ(out.GetFields().storedByte5, 17);
        EXPECT_EQ(out.GetFields().optionBits, 8);
        EXPECT_EQ(out.GetFilterCount(), 9);
    }
    EXPECT_EQ(route.GetAt(8), nullptr);
    EXPECT_EQ(route.GetAt(-1), nullptr);
    // A bare output built outside a route gets 0x0000FF, not the colour of route output 0.
    EXPECT_EQ(CAudio_OutData().GetCurveColor(), 0x0000FFu);
}

// Output 3 encodes its name '4' at byte 0, threshold 0x41 as a word at 8, delay 300 = 0x012C
// little-endian at 12 and gain at 14. Unlike inputs and the effect, its low-pass sends the kind
// and slope it holds (Bessel 1, slope 2). Bytes 24..27 hold the four mix levels and 28..31 the on
// switches, so turning music off zeroes 30 and 31.
TEST(OutData, EncodeFacts)
{
    CAudio_OutRoute route;
    CAudio_OutData& out = *route.GetAt(3);
    out.SetDelay(300);
    out.SetLimitThreshold(0x41);
    out.SetGain(47);
    out.GetLowPass()->SetXoverKind(XoverBessel);
    out.GetLowPass()->SetSlope(2);
    out.SetMusicOn(false);
    const OutBlock b = out.EncodeBlock();
    EXPECT_EQ(b[0], '4');
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[8], 0x41);
    EXPECT_EQ(b[9], 0x00);
    EXPECT_EQ(b[12], 0x2C); // 300, little-endian
    EXPECT_EQ(b[13], 0x01);
    EXPECT_EQ(b[14], 47);
    EXPECT_EQ(b[15], 0);
    EXPECT_EQ(b[22], 1); // outputs send their own kind and slope
    EXPECT_EQ(b[23], 2);
    const BYTE mix[8] = {0, 0, 99, 99, 1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(&b[24], mix, 8), 0);
    EXPECT_EQ(Get16(&b[32 + 4]), 47); // first band at 47 Hz
    EXPECT_EQ(out.GetBlockBuffer(), b);
}

TEST(OutData, DecodeThenEncodeGivesTheBlockBack)
{
    for (int seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        CAudio_OutRoute route;
        CAudio_OutData& out = *route.GetAt(seed);
        const OutBlock src = LegalOutBlock(seed);
        out.SetItem0Changed(false);
        out.DecodeBlock(src.data());
        EXPECT_FALSE(out.IsItem0Changed() || out.IsItem1Changed() || out.IsItem3Changed());
        EXPECT_EQ(out.GetDelay(), 500 + seed);
        EXPECT_EQ(out.GetChannelIndex(), seed);
        EXPECT_EQ(out.EncodeBlock(), src);
    }
}

// Whatever byte 15 held on decode, it encodes as 0.
TEST(OutData, ByteFifteenIsAlwaysZero)
{
    CAudio_OutData out;
    out.InitEQ(0, 0, 0);
    OutBlock src = LegalOutBlock(1);
    src[15] = 0xEE;
    out.DecodeBlock(src.data());
    EXPECT_EQ(out.EncodeBlock()[15], 0);
}

// Threshold and delay are read as signed words: 0xFFFF (-1) and 0x8000 clamp to 0, while 0x7FFF
// clamps to 80 and 1000 to 566. Attack is capped at 106, release at 5 and gain at 50.
TEST(OutData, HostileBlockDecodesToClampedValues)
{
    const struct
    {
        const char* what;
        std::size_t at;
        int value16; // written little-endian at `at`
        int (CAudio_OutData::*get)() const;
        int expect;
    } rows[] = {
        {"threshold negative", 8, 0xFFFF, &CAudio_OutData::GetLimitThreshold, 0},
        {"threshold high", 8, 0x7FFF, &CAudio_OutData::GetLimitThreshold, 80},
        {"attack", 10, 200, &CAudio_OutData::GetLimitAttack, 106},
        {"release", 11, 9, &CAudio_OutData::GetLimitRelease, 5},
        {"delay negative", 12, 0x8000, &CAudio_OutData::GetDelay, 0},
        {"delay high", 12, 1000, &CAudio_OutData::GetDelay, 566},
        {"gain", 14, 99, &CAudio_OutData::GetGain, 50},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CAudio_OutData out;
        out.InitEQ(0, 0, 0);
        OutBlock b = LegalOutBlock(0);
        b[r.at] = static_cast<BYTE>(r.value16 & 0xFF);
        // Only the threshold at 8 and the delay at 12 are 16-bit words, so only they get a high
        // byte written.
        if (r.at == 8 || r.at == 12)
            b[r.at + 1] = static_cast<BYTE>(r.value16 >> 8);
        out.DecodeBlock(b.data());
        EXPECT_EQ((out.*r.get)(), r.expect);
    }

    CAudio_OutRoute route;
    CAudio_OutData& out = *route.GetAt(5);
    OutBlock b{};
    // From an all-0xFF block, every mix level clamps to 99, every on switch reads as on and
    // re-encodes as 1, and the channel index stays 5.
    b.fill(0xFF);
    out.DecodeBlock(b.data());
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(out.GetMixLevel(static_cast<MixSource>(s)), 99);
    EXPECT_TRUE(out.GetMicOnL());
    EXPECT_EQ(out.EncodeBlock()[28], 1);
    EXPECT_EQ(out.GetChannelIndex(), 5);
    for (int i = 0; i < out.GetFilterCount(); ++i) {
        SCOPED_TRACE(i);
        const CFilter* f = out.GetFilter(i);
        EXPECT_GE(f->GetFreq(), 20);
        EXPECT_LE(f->GetFreq(), 20000);
        EXPECT_GE(f->GetSlope(), 0);
        EXPECT_LE(f->GetSlope(), 3);
        EXPECT_GE(f->GetXoverKind(), 0);
        EXPECT_LE(f->GetXoverKind(), 2);
        EXPECT_GE(f->GetWidthIndex(), 0);
        EXPECT_LE(f->GetWidthIndex(), 299);
        EXPECT_GE(f->GetGainIndex(), 0);
        EXPECT_LE(f->GetGainIndex(), 300);
    }
}

// Mix levels of 100 and 255 clamp to 99, limit attack -1 to 0, release 6 to 5 and threshold 81 to
// 80.
TEST(OutData, LoadFieldsClampsAndKeepsTheRouteIndex)
{
    CAudio_OutRoute route;
    CAudio_OutData& out = *route.GetAt(6);
    OutFields f;
    f.channelIndex = 250; // a file cannot move an output out of the link table
    f.gainIndex = 1000;
    f.delayIndex = -3;
    f.limitThreshold = 81;
    f.limitAttack = -1;
    f.limitRelease = 6;
    f.mixLevels = {100, 255, 99, 0};
    f.polarity = 0;
    out.LoadFields(f);
    EXPECT_EQ(out.GetChannelIndex(), 6);
    EXPECT_EQ(out.GetGain(), 50);
    EXPECT_EQ(out.GetDelay(), 0);
    EXPECT_EQ(out.GetLimitThreshold(), 80);
    EXPECT_EQ(out.GetLimitAttack(), 0);
    EXPECT_EQ(out.GetLimitRelease(), 5);
    EXPECT_EQ(out.GetMixLevel(MixMicL), 99);
    EXPECT_EQ(out.GetMixLevel(MixMicR), 99);
    EXPECT_EQ(out.GetPolarity(), 0);
}

// SetMicLevel and SetMusicLevel write the side that belongs to the output: left for 0, right for 1
// and 7. Output 3 writes both sides. The Both setters first give all four levels known values.
// Level setters raise item 3, never item 1.
TEST(OutData, SideGettersAndSetters)
{
    CAudio_OutRoute route;
    const struct
    {
        int index;
        MixSource micSide, musicSide;
    } rows[] = {{0, MixMicL, MixMusicL}, {1, MixMicR, MixMusicR}, {3, MixMicL, MixMusicL}, {7, MixMicR, MixMusicR}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        CAudio_OutData& out = *route.GetAt(r.index);
        out.SetMicLevelBoth(5);
        out.SetMusicLevelBoth(6);
        out.SetMicLevel(70);
        out.SetMusicLevel(80);
        EXPECT_EQ(out.GetMixLevel(r.micSide), 70);
        EXPECT_EQ(out.GetMixLevel(r.musicSide), 80);
        EXPECT_EQ(out.GetMicLevel(), 70);
        EXPECT_EQ(out.GetMusicLevel(), 80);
        EXPECT_TRUE(out.IsItem3Changed());
        EXPECT_FALSE(out.IsItem1Changed());
    }
    // A centre output sets both sides; its getter reads the L value.
    CAudio_OutData& sub = *route.GetAt(3);
    EXPECT_EQ(sub.GetMixLevel(MixMicR), 70);
    EXPECT_EQ(sub.GetMusicLevelR(), 80);
}

// For outputs, the crossovers are neither counted by CheckAllBypassed nor switched by
// SetAllBypass.
TEST(OutData, AllBypassLeavesTheCrossoversOut)
{
    CAudio_OutRoute route;
    CAudio_OutData& out = *route.GetAt(0);
    out.GetHighPass()->SetGainIndex(210);
    EXPECT_TRUE(out.CheckAllBypassed()); // bands only
    out.GetFilter(2)->SetGainIndex(230);
    EXPECT_FALSE(out.CheckAllBypassed());
    out.SetAllBypass(true);
    EXPECT_TRUE(out.CheckAllBypassed());
    EXPECT_FALSE(out.GetHighPass()->IsBypassed());
}

// After a reset, each output is its own group and each table slot points at this program's output.
TEST_F(OutputLinks, ResetFillsTheTables)
{
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(g_eqLink[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(g_apOutData[static_cast<std::size_t>(i)], program.GetOutData(i));
    }
}

// In an identity table a setter raises flags and changes values on its own output only, leaving
// the other seven at the default gain of 40.
TEST_F(OutputLinks, WithoutLinksASetterChangesOnlyItsOutput)
{
    ClearFlags();
    Out(4).SetGain(45);
    Out(4).SetMusicLevel(12);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Out(i).IsItem1Changed(), i == 4);
        EXPECT_EQ(Out(i).IsItem3Changed(), i == 4);
        EXPECT_EQ(Out(i).GetGain(), i == 4 ? 45 : 40);
    }
}

// Delay, limiter and gain changes on output 7 are copied to linked output 6 and raise item 1
// there, not item 3. Output 5, outside the group, keeps delay 0.
TEST_F(OutputLinks, LevelsCopyToTheGroup)
{
    Link(6, 7);
    ClearFlags();
    Out(7).SetDelay(300);
    Out(7).SetLimitThreshold(50);
    Out(7).SetLimitAttack(20);
    Out(7).SetLimitRelease(3);
    Out(7).SetGain(33);
    EXPECT_EQ(Out(6).GetDelay(), 300);
    EXPECT_EQ(Out(6).GetLimitThreshold(), 50);
    EXPECT_EQ(Out(6).GetLimitAttack(), 20);
    EXPECT_EQ(Out(6).GetLimitRelease(), 3);
    EXPECT_EQ(Out(6).GetGain(), 33);
    EXPECT_TRUE(Out(6).IsItem1Changed());
    EXPECT_FALSE(Out(6).IsItem3Changed());
    EXPECT_FALSE(Out(5).IsItem1Changed());
    EXPECT_EQ(Out(5).GetDelay(), 0);
}

// Each pair is tested on freshly reset tables. The target's mix is taken beforehand, so the check
// can show that its other side is untouched.
TEST_F(OutputLinks, MixIsMirroredBySide)
{
    // (source, target): the target takes the source's other side, or all four for centre outputs.
    const struct
    {
        int source, target;
    } pairs[] = {{1, 0}, {0, 1}, {5, 4}, {4, 5}, {7, 6}, {6, 7}, {2, 3}, {3, 2}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::Message() << p.source << " -> " << p.target);
        program.ResetOutputLinks();
        Link(p.source, p.target);
        Out(p.target).SetItem3Changed(false);
        CAudio_OutData& src = Out(p.source);
        CAudio_OutData& dst = Out(p.target);
        const auto before = dst.GetFields().mixLevels;
        src.SetMicLevelBoth(0); // first call copies once; the levels below are what count
        src.SetMusicLevelBoth(0);
        src.SetMicLevel(11);
        src.SetMusicLevel(70);
        const auto& s = src.GetFields().mixLevels;
        const auto& d = dst.GetFields().mixLevels;
        switch (SideOfOutput(p.target)) {
        case OutputSide::Left:
            EXPECT_EQ(d[MixMusicL], s[MixMusicR]);
            EXPECT_EQ(d[MixMicL], s[MixMicR]);
            EXPECT_EQ(d[MixMusicR], before[MixMusicR]);
            EXPECT_EQ(d[MixMicR], before[MixMicR]);
            break;
        case OutputSide::Right:
            EXPECT_EQ(d[MixMusicR], s[MixMusicL]);
            EXPECT_EQ(d[MixMicR], s[MixMicL]);
            EXPECT_EQ(d[MixMusicL], before[MixMusicL]);
            EXPECT_EQ(d[MixMicL], before[MixMicL]);
            break;
        case OutputSide::Centre: EXPECT_EQ(d, s); break;
        }
        EXPECT_TRUE(dst.IsItem3Changed());
    }
}

// Output 1 is a right output, so its level lands in its Music R. Output 0 receives that level in
// Music L, and its own Music R stays as it was.
TEST_F(OutputLinks, LinkedPairZeroOneMusicLevel)
{
    Link(0, 1);
    ClearFlags();
    const BYTE musicR0 = Out(0).GetFields().mixLevels[MixMusicR];
    Out(1).SetMusicLevel(70);
    EXPECT_EQ(Out(1).GetFields().mixLevels[MixMusicR], 70);
    EXPECT_EQ(Out(0).GetFields().mixLevels[MixMusicL], 70);
    EXPECT_EQ(Out(0).GetFields().mixLevels[MixMusicR], musicR0);
    EXPECT_TRUE(Out(0).IsItem3Changed());
    EXPECT_TRUE(Out(1).IsItem3Changed());
    EXPECT_FALSE(Out(2).IsItem3Changed());
}

// Turning mic off on one member clears both mic switches on every member of the group and leaves
// music on. SetMusicOnAlt does the same for the music switches.
TEST_F(OutputLinks, SwitchingMicOffSwitchesEveryMemberOff)
{
    Link(4, 5);
    Out(5).SetMicOn(false);
    EXPECT_FALSE(Out(4).GetMicOnL());
    EXPECT_FALSE(Out(4).GetMicOnR());
    EXPECT_TRUE(Out(4).GetMusicOnL());
    Out(4).SetMusicOnAlt(false);
    EXPECT_FALSE(Out(5).GetMusicOnL());
    EXPECT_FALSE(Out(5).GetMusicOnR());
}

// CopyFrom mirrors the mix by side: right output 7's Music R of 64 becomes left output 6's Music
// L. Delay, limiter and filter gains copy directly, and no flag is raised on the copy.
TEST_F(OutputLinks, CopyFromTakesTheMirroredMix)
{
    Out(7).SetMusicLevelBoth(0);
    Out(7).SetMusicLevel(64); // Music R of a right output
    Out(7).SetMicLevel(21);
    Out(7).SetDelay(123);
    Out(7).SetLimitRelease(4);
    Out(7).GetFilter(0)->SetGainIndex(250);
    ClearFlags();
    Out(6).CopyFrom(Out(7));
    EXPECT_EQ(Out(6).GetFields().mixLevels[MixMusicL], 64);
    EXPECT_EQ(Out(6).GetFields().mixLevels[MixMicL], 21);
    EXPECT_EQ(Out(6).GetDelay(), 123);
    EXPECT_EQ(Out(6).GetLimitRelease(), 4);
    EXPECT_EQ(Out(6).GetFilter(0)->GetGainIndex(), 250);
    EXPECT_FALSE(Out(6).IsItem1Changed() || Out(6).IsItem3Changed());
}

// The one rule of a link group, which the output page asks for too: every other output whose g_eqLink entry
// equals this output's, each once. The first of them is the one a new member copies.
TEST_F(OutputLinks, TheGroupIsEveryOtherOutputWithTheSameLinkEntry)
{
    // Each case sets the whole table directly. The members must come out in ascending output
    // order, with the output itself left out.
    struct Case
    {
        std::array<int, 8> links;
        int output;
        std::vector<int> members;
    };
    // Identity links give no members. The last case gives output 0 the entry of output 7, which
    // makes 0 the only member of 7's group.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, {}},  {{0, 0, 2, 3, 4, 5, 6, 7}, 0, {1}},
        {{0, 0, 2, 3, 4, 5, 6, 7}, 1, {0}}, {{0, 0, 2, 3, 4, 4, 6, 6}, 5, {4}},
        {{0, 0, 2, 3, 4, 4, 6, 6}, 2, {}},  {{0, 0, 0, 3, 0, 5, 6, 7}, 2, {0, 1, 4}},
        {{7, 1, 2, 3, 4, 5, 6, 7}, 7, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "output " << c.output << ", links " << ::testing::PrintToString(c.links));
        g_eqLink = c.links;
        std::vector<int> members;
        Out(c.output).ForEachLinkedOutput([&](CAudio_OutData& o) { members.push_back(o.GetChannelIndex()); });
        EXPECT_EQ(members, c.members);
        EXPECT_EQ(FirstLinkedOutput(c.output), c.members.empty() ? -1 : c.members.front());
    }
    // Restores the identity table after the direct writes above.
    program.ResetOutputLinks();
}

TEST_F(OutputLinks, TablesForgetADestroyedProgram)
{
    {
        CAudio_Data other;
        other.ResetOutputLinks();
        EXPECT_EQ(g_apOutData[3], other.GetOutData(3));
    }
    // Destroying the other program sets every slot of g_apOutData to nullptr, and nothing
    // re-registers the fixture's program.
    for (auto* p : g_apOutData)
        EXPECT_EQ(p, nullptr);
    // Setters still work, they just have nobody to copy to.
    Link(0, 1);
    // With empty slots, the linked output 1 receives nothing and keeps its default gain of 40.
    Out(0).SetGain(41);
    EXPECT_EQ(Out(1).GetGain(), 40);
}

} // namespace
