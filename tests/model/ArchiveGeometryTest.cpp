// The little-endian archive and the rectangle rules the graph geometry relies on.
#include "model/Archive.h"
#include "model/Geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Archive, LittleEndianFieldsRoundTrip)
{
    ArchiveWriter out;
    out.WriteInt(-2);
    out.WriteBool(true);
    out.WriteDouble(-20.0);
    out.WriteByte(0xAB);
    // -2 as a 32-bit two's-complement value gives FE FF FF FF. The bool takes four bytes. -20.0 is
    // an IEEE-754 double whose nonzero sign and exponent bits fall in its last two bytes, 34 C0.
    // The byte follows alone, for 4 + 4 + 8 + 1 = 17 bytes.
    EXPECT_EQ(out.Bytes(), (std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0xC0, 0xAB}));
    ArchiveReader in(out.Bytes());
    int i = 0;
    bool b = false;
    double d = 0.0;
    BYTE c = 0;
    EXPECT_TRUE(in.ReadInt(i) && in.ReadBool(b) && in.ReadDouble(d) && in.ReadByte(c));
    EXPECT_EQ(i, -2);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, -20.0);
    EXPECT_EQ(c, 0xAB);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, ShortInputFailsAndStaysFailed)
{
    const std::vector<BYTE> bytes = {1, 2, 3, 4, 5, 6};
    ArchiveReader in(bytes);
    double d = 7.0;
    EXPECT_FALSE(in.ReadDouble(d));
    EXPECT_EQ(d, 7.0);
    EXPECT_FALSE(in.Ok());
    int i = 9;
    EXPECT_FALSE(in.ReadInt(i)); // enough bytes, but the reader has failed
    EXPECT_EQ(i, 9);
    // The double read saw six bytes, not eight, and still did not advance the position.
    EXPECT_EQ(in.Position(), 0u);
}

TEST(Geometry, RightAndBottomExclusiveIntegerCentre)
{
    const Rect r{27, 260, 43, 276};
    EXPECT_EQ(r.Width(), 16);
    EXPECT_EQ(r.Height(), 16);
    // Right and bottom are exclusive: width 43 - 27 = 16, and the centre is (27 + 43) / 2 = 35 and
    // (260 + 276) / 2 = 268.
    EXPECT_EQ(r.CenterPoint(), (Point{35, 268}));
    EXPECT_TRUE(r.PtInRect({27, 260}));
    EXPECT_FALSE(r.PtInRect({43, 260}));
    EXPECT_FALSE(r.PtInRect({27, 276}));
    // (-9 + 0) / 2 = -4.5 becomes -4, and -3 / 2 becomes -1.
    EXPECT_EQ((Rect{-9, -3, 0, 0}).CenterPoint(), (Point{-4, -1})); // division truncates toward zero
    EXPECT_EQ((Rect{0, 0, 17, 9}).CenterPoint(), (Point{8, 4}));
    // Left equals right, so the width is zero and the rect is empty even though its height is 5.
    EXPECT_TRUE((Rect{5, 5, 5, 10}).IsRectEmpty());
}

} // namespace
