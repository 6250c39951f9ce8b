/*
 * Checks the model's lookup tables and conversions: the frequency grid and the width-to-Q table,
 * nearest-index searches into both, the mappings between dB or Hz and pixel positions, the
 * selector nibble helpers, the decoding of fixed-width names, and the index-to-unit encodings and
 * list names. Out-of-range and degenerate inputs are shown to clamp or fall back rather than fail.
 */
#include "model/DataDefine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DataDefine, GridStoresItsValuesNotTheRule)
{
    // Exact EXPECT_EQ checks confirm that the grid holds these literal values rather than values
    // computed from a formula.
    EXPECT_EQ(FreqGrid[0], 19.7);
    EXPECT_EQ(FreqGrid[76], 179.0);
    EXPECT_EQ(FreqGrid[136], 1000.0);
    EXPECT_EQ(FreqGrid[240], 20000.0);
    // The grid must rise strictly, since FreqToIndex depends on that ordering.
    for (int i = 1; i < kFreqGridSize; ++i)
        EXPECT_LT(FreqGrid[i - 1], FreqGrid[i]) << i;
}

TEST(DataDefine, QTableTellingRows)
{
    const struct
    {
        int i;
        double q;
    } rows[] = {{0, 144.3},  {1, 72.134}, {2, 48.089},  {9, 14.424},  {29, 4.8},   {49, 2.871},
                {99, 1.414}, {149, 0.92}, {199, 0.667}, {249, 0.511}, {299, 0.404}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(WidthToQTable[r.i], r.q) << r.i;
}

TEST(DataDefine, FreqToIndex)
{
    const struct
    {
        double hz;
        int index;
    } rows[] = {{19.7, 0}, {5.0, 0}, {-3.0, 0}, {20000, 240}, {30000, 240}, {1000, 136}, {1015, 137}, {1014, 136}};
    for (const auto& r : rows)
        EXPECT_EQ(FreqToIndex(r.hz), r.index) << r.hz;
    // Every grid value must map back to its own index.
    for (int i = 0; i < kFreqGridSize; ++i)
        EXPECT_EQ(FreqToIndex(FreqGrid[i]), i);
}

TEST(DataDefine, QToIndexAndBack)
{
    const struct
    {
        double q;
        int index;
    } rows[] = {{1.414, 99}, {1.41, 100}, {200, 0}, {0.1, 299}};
    for (const auto& r : rows)
        EXPECT_EQ(QToIndex(r.q), r.index) << r.q;
    for (int i = 0; i < kWidthCount; ++i)
        EXPECT_EQ(QToIndex(IndexToQ(i)), i);
    // Indexes outside the table clamp to its first and last Q.
    EXPECT_EQ(IndexToQ(-5), 144.3);
    EXPECT_EQ(IndexToQ(400), 0.404);
}

TEST(DataDefine, GainMaps)
{
    const struct
    {
        double db;
        int y;
    } toY[] = {{10, 0}, {0, 100}, {-20, 300}, {-3.04, 130}};
    for (const auto& r : toY)
        EXPECT_EQ(DbToY(r.db, 300), r.y) << r.db;
    EXPECT_DOUBLE_EQ(DbToYF(-3.04, 300), 130.4);

    const struct
    {
        int y;
        double db;
    } toDb[] = {{100, 0}, {88, 1}, {85, 2}, {115, -2}, {0, 10}, {300, -20}};
    for (const auto& r : toDb)
        EXPECT_EQ(YToDb(r.y, 300), r.db) << r.y;
}

TEST(DataDefine, FrequencyMaps)
{
    const struct
    {
        int x;
        int hz;
    } toFreq[] = {{0, 20}, {100, 63}, {700, 20000}, {-10, 20}};
    for (const auto& r : toFreq)
        EXPECT_EQ(XToFreq(r.x, 600), r.hz) << r.x;
    for (int w : {0, 1, 2, 3, 600, 1001})
        EXPECT_EQ(FreqToX(20, w), 0) << w;
    // Below width 3 every frequency maps to 0, even 20000 Hz.
    EXPECT_EQ(FreqToX(20000, 2), 0);
    // 200 Hz is one decade above 20 Hz, a third of the three-decade span, so it lands at 600 / 3 =
    // 200.
    EXPECT_EQ(FreqToX(200, 600), 200);
    EXPECT_EQ(FreqToX(20000, 600), 600);
}

TEST(DataDefine, DegenerateSizesAreGuarded)
{
    // A width of 0 or 2 gives 20 Hz and a height of 0 gives 0 dB, so no division by a zero span
    // takes place.
    EXPECT_EQ(XToFreq(50, 0), 20);
    EXPECT_EQ(XToFreq(50, 2), 20);
    EXPECT_EQ(YToDb(50, 0), 0.0);
    EXPECT_EQ(FreqToX(0, 600), 0);
    EXPECT_EQ(FreqToX(-100, 600), 0);
    // A NaN frequency maps to 0.0 rather than spreading NaN into pixel positions.
    EXPECT_EQ(FreqToXF(std::nan(""), 600), 0.0);
}

TEST(DataDefine, SelectorByte)
{
    // Each nibble above 3 reads as 0.
    const struct
    {
        BYTE in, out;
    } norm[] = {{0x33, 0x33}, {0x35, 0x30}, {0x45, 0x00}, {0x43, 0x03}, {0x3F, 0x30}, {0xFF, 0x00}};
    for (const auto& r : norm) {
        BYTE b = r.in;
        NormalizeSelector(&b);
        EXPECT_EQ(b, r.out) << int(r.in);
    }
    BYTE b = 0x02;
    SetSelectorHigh(&b, 3);
    EXPECT_EQ(b, 0x32);
    SetSelectorLow(&b, 1);
    EXPECT_EQ(b, 0x31);
    SetSelectorLow(&b, 7);
    // Setting a nibble above 3 stores 0 in that nibble and leaves the other nibble unchanged.
    EXPECT_EQ(b, 0x30);
}

TEST(DataDefine, BytesToString)
{
    const BYTE name[16] = {'U', 's', 'e', 'r', '.', '1', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0};
    // Decoding stops at the first NUL and trims trailing spaces.
    EXPECT_EQ(BytesToString(name, 16), "User.1");
    const BYTE full[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
    // With no NUL, at most length − 1 characters are kept, so 16 bytes give 15.
    EXPECT_EQ(BytesToString(full, 16), "ABCDEFGHIJKLMNO");
    const BYTE padded[6] = {' ', '\t', 'x', ' ', 0, 'y'};
    // Leading whitespace, including a tab, is trimmed too, and the 'y' after the NUL is dropped.
    EXPECT_EQ(BytesToString(padded, 6), "x");
}

TEST(DataDefine, IndexEncodingsAndNames)
{
    EXPECT_DOUBLE_EQ(EqGainIndexToDb(200), 0.0);
    EXPECT_DOUBLE_EQ(DelayIndexToMs(476), 9.996);
    // Delay steps are 0.021 ms up to index 476 (476 × 0.021 = 9.996 ms) and 1 ms after it, so 566
    // is 9.996 + 90 = 99.996 ms, which FormatDelay shows as 100.0ms.
    EXPECT_DOUBLE_EQ(DelayIndexToMs(477), 10.996);
    EXPECT_DOUBLE_EQ(DelayIndexToMs(566), 99.996);
    EXPECT_DOUBLE_EQ(LimitAttackIndexToMs(6), 0.9);
    EXPECT_DOUBLE_EQ(LimitAttackIndexToMs(7), 1.0);
    EXPECT_EQ(LimitReleaseFactor(5), 32);
    EXPECT_EQ(FormatDelay(1), "0.021ms");
    EXPECT_EQ(FormatDelay(566), "100.0ms");
    EXPECT_EQ(XoverKindListName(2, true), "巴特沃斯");
    EXPECT_EQ(XoverKindListName(0, false), "Lin_Ril");
    EXPECT_EQ(FilterTypeListName(1), "Lo_EQ");
    // Type index 3 has no name.
    EXPECT_EQ(FilterTypeName(3), "");
    EXPECT_EQ(XoverSlopeListName(3), "48dB/Oct");
}

} // namespace
