/*
 * Pins down the CArchive byte format. Primitives are packed little-endian with no padding. Strings
 * carry a length prefix that grows from one byte to three or seven. A second string form with
 * 16-bit characters reads back narrowed, and short or oversized input raises exceptions with a
 * cause. Stored runs a writer lambda against an archive built over a vector, which makes it a
 * storing archive. An archive built over a span of bytes is loading instead. Record's single
 * Serialize method writes or reads depending on the archive it gets, so one field order serves
 * both directions.
 */
#include "model/Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The archive stores into out, and out is returned once write has run.
std::vector<BYTE> Stored(const auto& write)
{
    std::vector<BYTE> out;
    CArchive ar(out);
    write(ar);
    return out;
}

// Writes a string of length 'x' characters, then drops those characters from the end so that only
// the prefix remains. For example, length 8 gives 9 bytes, and cutting 8 leaves {0x08}.
std::vector<BYTE> PrefixOf(std::size_t length)
{
    const auto bytes = Stored([&](CArchive& ar) { ar.WriteString(std::string(length, 'x')); });
    return {bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(length)};
}

TEST(Archive, PrimitivesAreLittleEndianWithoutPadding)
{
    const auto bytes = Stored([](CArchive& ar) {
        ar.WriteByte(0xAB);
        ar.WriteWord(0x1234);
        ar.WriteDword(0xDEADBEEF);
        ar.WriteDouble(1.0);
        ar.WriteDouble(-20.0);
    });
    // 0x1234 is stored as 34 12 and 0xDEADBEEF as EF BE AD DE. 1.0 ends in F0 3F. The total is 1 +
    // 2 + 4 + 8 + 8 = 23 bytes with no alignment gap.
    const std::vector<BYTE> expected = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE,
                                        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                                        0, 0, 0, 0, 0, 0, 0x34, 0xC0};
    EXPECT_EQ(bytes, expected);

    CArchive in{std::span<const BYTE>(bytes)};
    EXPECT_TRUE(in.IsLoading());
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadWord(), 0x1234);
    EXPECT_EQ(in.ReadDword(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadDouble(), 1.0);
    EXPECT_EQ(in.ReadDouble(), -20.0);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, StringPrefixForms)
{
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteString("AB"); }), (std::vector<BYTE>{0x02, 0x41, 0x42}));
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteString(""); }), (std::vector<BYTE>{0x00}));

    // Lengths below 255 take a single byte. From 255 on, the prefix is 0xFF and a 16-bit length,
    // so 256 gives FF 00 01. From 0xFFFE on, it is FF FF FF and a 32-bit length, so 70000 =
    // 0x00011170 gives 70 11 01 00.
    const struct { std::size_t length; std::vector<BYTE> prefix; } rows[] = {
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
        // A distinct last character makes a read that drops or misplaces the final byte differ
        // from s.
        std::string s(r.length, 'q');
        if (!s.empty())
            s.back() = 'z';
        const auto bytes = Stored([&](CArchive& ar) { ar.WriteString(s); });
        CArchive in{std::span<const BYTE>(bytes)};
        EXPECT_EQ(in.ReadString(), s) << r.length;
        EXPECT_EQ(in.Remaining(), 0u) << r.length;
    }
}

TEST(Archive, StringBytesAreKeptRaw)
{
    // Code page 936 bytes of a Chinese name pass through untouched.
    const std::string name = "\xD6\xD0\xCE\xC4";
    const auto bytes = Stored([&](CArchive& ar) { ar.WriteString(name); });
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x04, 0xD6, 0xD0, 0xCE, 0xC4}));
    CArchive in{std::span<const BYTE>(bytes)};
    EXPECT_EQ(in.ReadString(), name);
}

TEST(Archive, ReadsSixteenBitCharacterStrings)
{
    // FF FE FF marks 16-bit characters. The count byte that follows counts characters, and each
    // character takes two bytes, low byte first.
    const struct { std::vector<BYTE> bytes; std::string text; } rows[] = {
        {{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42, 0x00}, "AB"},
        {{0xFF, 0xFE, 0xFF, 0x00}, ""},
        // Characters outside ASCII have no single-byte form here.
        {{0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x2D, 0x4E, 0x7A, 0x00}, "A?z"},
        // After the marker a fresh prefix, here in its 16-bit form.
        {{0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x43, 0x00}, "C"},
    };
    for (const auto& r : rows) {
        std::vector<BYTE> data = r.bytes;
        // The trailing 0x99 must be the next byte, so ReadString has to consume exactly the
        // string's bytes.
        data.push_back(0x99);
        CArchive in{std::span<const BYTE>(data)};
        EXPECT_EQ(in.ReadString(), r.text);
        EXPECT_EQ(in.ReadByte(), 0x99);
    }
}

TEST(Archive, ShortOrOversizedDataThrows)
{
    // A prefix cut short gives endOfFile. A complete prefix that claims more bytes than remain
    // gives badFormat; for example, 03 41 42 claims three bytes and has two.
    const struct { std::vector<BYTE> bytes; CArchiveException::Cause cause; } rows[] = {
        {{}, CArchiveException::endOfFile},
        {{0xFF}, CArchiveException::endOfFile},
        {{0xFF, 0xFF}, CArchiveException::endOfFile},
        {{0xFF, 0xFF, 0xFF, 0x01}, CArchiveException::endOfFile},
        {{0x03, 0x41, 0x42}, CArchiveException::badFormat},
        {{0xFF, 0x00, 0x01, 0x41}, CArchiveException::badFormat},
        // Lengths near 4 GiB and beyond are refused before any allocation.
        {{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x41}, CArchiveException::badFormat},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x41},
         CArchiveException::badFormat},
        // Two characters claimed, three bytes left: half a character short.
        {{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42}, CArchiveException::badFormat},
        {{0xFF, 0xFE, 0xFF}, CArchiveException::endOfFile},
    };
    for (const auto& r : rows) {
        CArchive in{std::span<const BYTE>(r.bytes)};
        try {
            (void)in.ReadString();
            ADD_FAILURE() << "no exception for " << r.bytes.size() << " bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), r.cause) << r.bytes.size();
        }
    }

    // Three bytes are one short of a DWORD. The read leaves all three in place, so the later
    // ReadDouble sees them too and also throws.
    const std::vector<BYTE> three = {1, 2, 3};
    CArchive in{std::span<const BYTE>(three)};
    EXPECT_THROW((void)in.ReadDword(), CArchiveException);
    EXPECT_EQ(in.Remaining(), 3u) << "a failed read consumes nothing";
    EXPECT_THROW((void)in.ReadDouble(), CArchiveException);
}

// The call order in Serialize fixes the field order in the bytes. Dword serves both the signed and
// the unsigned field, and Bool takes a DWORD.
struct Record
{
    BYTE b = 0;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    bool flag = false;
    double d = 0.0;
    std::string s;

    void Serialize(CArchive& ar)
    {
        ar.Byte(b);
        ar.Dword(i);
        ar.Dword(u);
        ar.Bool(flag);
        ar.Double(d);
        ar.String(s);
    }
};

TEST(Archive, SymmetricTransferRoundTrips)
{
    // denorm_min checks that the smallest subnormal comes back bit for bit, and 0xFFFFFFF0 checks
    // an unsigned value with its top bit set.
    Record a{0x7F, -566, 0xFFFFFFF0u, true, std::numeric_limits<double>::denorm_min(), "NewProgram"};
    std::vector<BYTE> bytes;
    {
        CArchive out(bytes);
        EXPECT_TRUE(out.IsStoring());
        a.Serialize(out);
    }
    // The sum is byte 1 + i 4 + u 4 + flag 4 + double 8 + "NewProgram" with its one-byte prefix,
    // 11, which makes 32.
    EXPECT_EQ(bytes.size(), 1u + 4 + 4 + 4 + 8 + 11);
    Record b;
    CArchive in{std::span<const BYTE>(bytes)};
    b.Serialize(in);
    EXPECT_EQ(b.b, a.b);
    EXPECT_EQ(b.i, a.i);
    EXPECT_EQ(b.u, a.u);
    EXPECT_EQ(b.flag, a.flag);
    EXPECT_EQ(b.d, a.d);
    EXPECT_EQ(b.s, a.s);

    // Any non-zero DWORD reads as true; NaN passes through for the caller to judge.
    const std::vector<BYTE> raw = {0,                            // b
                                   0, 0, 0, 0,                   // i
                                   0, 0, 0, 0,                   // u
                                   2, 0, 0, 0,                   // flag
                                   0, 0, 0, 0, 0, 0, 0xF8, 0x7F, // d
                                   0};                           // s
    // The flag DWORD holds 2, and d's bits are 7F F8 after six zeros, a quiet NaN. The last zero
    // is the prefix of an empty string.
    Record c;
    CArchive in2{std::span<const BYTE>(raw)};
    c.Serialize(in2);
    EXPECT_TRUE(c.flag);
    EXPECT_TRUE(std::isnan(c.d));
}

} // namespace
