/*
 * Pins down the archive's byte format: primitives are little-endian, a bool takes four bytes, and
 * strings carry a length prefix that grows from one byte to 0xFF plus 16 bits, then to FF FF FF
 * plus 32 bits. A FF FE FF marker introduces strings of 16-bit characters. Reading too little
 * fails the reader for good and leaves the output variable unchanged.
 */
#include "model/Archive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<BYTE> StringBytes(const std::string& s)
{
    ArchiveWriter ar;
    ar.WriteString(s);
    return ar.Bytes();
}

// Cuts the content bytes off the end, leaving only the prefix; this works because each 'x' is
// written as one byte.
std::vector<BYTE> PrefixOf(std::size_t length)
{
    const auto bytes = StringBytes(std::string(length, 'x'));
    return {bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(length)};
}

TEST(ArchiveEncoding, PrimitivesAreLittleEndianWithoutPadding)
{
    ArchiveWriter out;
    out.WriteByte(0xAB);
    out.WriteWord(0x1234);
    out.WriteDword(0xDEADBEEF);
    out.WriteInt(-566);
    out.WriteBool(true);
    out.WriteDouble(1.0);
    out.WriteDouble(-20.0);
    // -566 becomes CA FD FF FF in two's complement. true takes four bytes, 01 00 00 00. 1.0 ends
    // in F0 3F and -20.0 in 34 C0 as IEEE doubles, for 31 bytes in all.
    const std::vector<BYTE> expected = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xCA, 0xFD, 0xFF, 0xFF,
                                        0x01, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0xF0,
                                        0x3F, 0,    0,    0,    0,    0,    0,    0x34, 0xC0};
    EXPECT_EQ(out.Bytes(), expected);

    ArchiveReader in(out.Bytes());
    BYTE b = 0;
    std::uint16_t w = 0;
    std::uint32_t d = 0;
    int i = 0;
    bool flag = false;
    double x = 0, y = 0;
    EXPECT_TRUE(in.ReadByte(b) && in.ReadWord(w) && in.ReadDword(d) && in.ReadInt(i) && in.ReadBool(flag) &&
                in.ReadDouble(x) && in.ReadDouble(y));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(i, -566);
    EXPECT_TRUE(flag);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, -20.0);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(in.Ok());
}

TEST(ArchiveEncoding, StringPrefixForms)
{
    EXPECT_EQ(StringBytes("AB"), (std::vector<BYTE>{0x02, 0x41, 0x42}));
    EXPECT_EQ(StringBytes(""), (std::vector<BYTE>{0x00}));

    const struct
    {
        std::size_t length;
        std::vector<BYTE> prefix;
    } rows[] = {
        {8, {0x08}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE and 0xFFFF cannot follow 0xFF as a 16-bit length (marker and escape).
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PrefixOf(r.length), r.prefix) << r.length;
        std::string s(r.length, 'q');
        // A different last character catches a round trip that drops or repeats the final byte.
        s.back() = 'z';
        const auto bytes = StringBytes(s);
        ArchiveReader in(bytes);
        std::string back;
        EXPECT_TRUE(in.ReadString(back)) << r.length;
        EXPECT_EQ(back, s) << r.length;
        EXPECT_EQ(in.Remaining(), 0u) << r.length;
    }
}

TEST(ArchiveEncoding, StringBytesAreKeptRaw)
{
    // Code page 936 bytes of a Chinese name pass through untouched.
    const std::string name = "\xD6\xD0\xCE\xC4";
    const auto bytes = StringBytes(name);
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x04, 0xD6, 0xD0, 0xCE, 0xC4}));
    ArchiveReader in(bytes);
    std::string back;
    ASSERT_TRUE(in.ReadString(back));
    EXPECT_EQ(back, name);
}

TEST(ArchiveEncoding, ReadsSixteenBitCharacterStrings)
{
    const struct
    {
        std::vector<BYTE> bytes;
        std::string text;
    } rows[] = {
        {{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42, 0x00}, "AB"},
        {{0xFF, 0xFE, 0xFF, 0x00}, ""},
        // Characters outside ASCII have no single-byte form here.
        {{0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x2D, 0x4E, 0x7A, 0x00}, "A?z"},
        // After the marker a fresh prefix, here in its 16-bit form.
        {{0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x43, 0x00}, "C"},
    };
    for (const auto& r : rows) {
        std::vector<BYTE> data = r.bytes;
        // A trailing 0x99 must still be readable, so the string read used up exactly its own
        // bytes.
        data.push_back(0x99);
        ArchiveReader in(data);
        std::string s;
        BYTE after = 0;
        EXPECT_TRUE(in.ReadString(s));
        EXPECT_EQ(s, r.text);
        EXPECT_TRUE(in.ReadByte(after));
        EXPECT_EQ(after, 0x99);
    }
}

TEST(ArchiveEncoding, ShortOrOversizedStringsFailTheReader)
{
    const std::vector<BYTE> rows[] = {
        {},
        {0xFF},
        {0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF, 0x01},
        {0x03, 0x41, 0x42},
        {0xFF, 0x00, 0x01, 0x41},
        // Lengths near 4 GiB and beyond are refused before any allocation.
        {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x41},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41},
        // Two characters claimed, three bytes left: half a character short.
        {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42},
        {0xFF, 0xFE, 0xFF},
    };
    for (const auto& bytes : rows) {
        ArchiveReader in(bytes);
        std::string s = "kept";
        // A failed read must leave the string as it was and put the reader into a failed state
        // that later reads keep.
        EXPECT_FALSE(in.ReadString(s)) << bytes.size();
        EXPECT_EQ(s, "kept") << bytes.size();
        EXPECT_FALSE(in.Ok()) << bytes.size();
        BYTE b = 0;
        EXPECT_FALSE(in.ReadByte(b)) << "a failed reader stays failed";
    }
}

TEST(ArchiveEncoding, ShortPrimitivesLeaveTheValue)
{
    const std::vector<BYTE> three = {1, 2, 3};
    ArchiveReader in(three);
    std::uint32_t d = 7;
    // Four bytes are asked for and three exist, so the read fails and d keeps 7.
    EXPECT_FALSE(in.ReadDword(d));
    EXPECT_EQ(d, 7u);
    EXPECT_FALSE(in.Ok());

    // NaN passes through the archive; judging it is the loader's job.
    ArchiveWriter out;
    out.WriteDouble(std::nan(""));
    ArchiveReader nanIn(out.Bytes());
    double x = 0.0;
    EXPECT_TRUE(nanIn.ReadDouble(x));
    EXPECT_TRUE(std::isnan(x));
}

} // namespace
