/*
 * Writes values as little-endian bytes into a growing vector and reads them back from a bounded
 * span that carries a sticky failure flag. Every read goes through Take, which checks the bytes
 * left, hands out a pointer into the input and moves the position on. Once one read falls short,
 * every later read returns false, so a caller can check Ok() once after a whole record. Strings
 * pair a variable-width length prefix with raw bytes. The writer emits only the single-byte forms;
 * the reader also accepts the 16-bit-character marker and a 64-bit length.
 */
#include "model/Archive.h"

#include <bit>
#include <cstring>
#include <utility>

void ArchiveWriter::WriteByte(BYTE v) { m_bytes.push_back(v); }

void ArchiveWriter::WriteDword(std::uint32_t v)
{
    // Least significant byte first: 0x11223344 goes out as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void ArchiveWriter::WriteDouble(double v)
{
    // The raw bit pattern is stored, so ReadDouble returns the identical double.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<BYTE>(bits >> (8 * i)));
}

bool ArchiveReader::Take(std::size_t n, const BYTE*& p)
{
    // Comparing against Remaining() rather than adding n to m_pos cannot wrap. A failed reader
    // refuses even reads that would fit.
    if (!m_ok || Remaining() < n) {
        m_ok = false;
        return false;
    }
    // The pointer aims into the caller's span, so those bytes must outlive its use.
    p = m_bytes.data() + m_pos;
    m_pos += n;
    return true;
}

bool ArchiveReader::ReadByte(BYTE& v)
{
    const BYTE* p = nullptr;
    if (!Take(1, p))
        return false;
    v = *p;
    return true;
}

bool ArchiveReader::ReadDword(std::uint32_t& v)
{
    const BYTE* p = nullptr;
    if (!Take(4, p))
        return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return true;
}

bool ArchiveReader::ReadInt(int& v)
{
    std::uint32_t d = 0;
    if (!ReadDword(d))
        return false;
    // DWORDs above 0x7FFFFFFF come back negative, the reverse of WriteInt's cast.
    v = static_cast<int>(d);
    return true;
}

bool ArchiveReader::ReadBool(bool& v)
{
    std::uint32_t d = 0;
    if (!ReadDword(d))
        return false;
    // Any nonzero DWORD reads as true, not only the 1 that WriteBool writes.
    v = d != 0;
    return true;
}

bool ArchiveReader::ReadDouble(double& v)
{
    const BYTE* p = nullptr;
    if (!Take(8, p))
        return false;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    v = std::bit_cast<double>(bits);
    return true;
}

void ArchiveWriter::WriteWord(std::uint16_t v)
{
    m_bytes.push_back(static_cast<BYTE>(v));
    m_bytes.push_back(static_cast<BYTE>(v >> 8));
}

void ArchiveWriter::WriteBytes(std::span<const BYTE> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void ArchiveWriter::WriteString(std::string_view s)
{
    // 0xFFFE after 0xFF is the 16-bit-character marker, so a length of 0xFFFE needs the long form.
    const std::size_t n = s.size();
    // Example prefixes: length 10 gives 0A; 300 gives FF 2C 01; 70000 gives FF FF FF 70 11 01 00.
    if (n < 0xFF) {
        WriteByte(static_cast<BYTE>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<std::uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDword(static_cast<std::uint32_t>(n));
    }
    WriteBytes({reinterpret_cast<const BYTE*>(s.data()), n});
}

bool ArchiveReader::ReadWord(std::uint16_t& v)
{
    const BYTE* p = nullptr;
    if (!Take(2, p))
        return false;
    v = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    return true;
}

bool ArchiveReader::ReadBytes(std::span<BYTE> out)
{
    const BYTE* p = nullptr;
    if (!Take(out.size(), p))
        return false;
    std::memcpy(out.data(), p, out.size());
    return true;
}

bool ArchiveReader::ReadStringLength(std::uint64_t& length, bool& wide)
{
    wide = false;
    BYTE b = 0;
    if (!ReadByte(b))
        return false;
    if (b < 0xFF) {
        length = b;
        return true;
    }
    std::uint16_t w = 0;
    if (!ReadWord(w))
        return false;
    // After a wide marker the byte, word and DWORD steps repeat for the character count.
    if (w == 0xFFFE) {
        // 16-bit characters follow; the prefix starts over.
        wide = true;
        if (!ReadByte(b))
            return false;
        if (b < 0xFF) {
            length = b;
            return true;
        }
        if (!ReadWord(w))
            return false;
    }
    // 0xFFFF escalates to a DWORD, and 0xFFFFFFFF escalates again to a 64-bit length read low
    // DWORD first.
    if (w < 0xFFFF) {
        length = w;
        return true;
    }
    std::uint32_t d = 0;
    if (!ReadDword(d))
        return false;
    if (d < 0xFFFFFFFFu) {
        length = d;
        return true;
    }
    std::uint32_t lo = 0, hi = 0;
    if (!ReadDword(lo) || !ReadDword(hi))
        return false;
    length = std::uint64_t(hi) << 32 | lo;
    return true;
}

bool ArchiveReader::ReadString(std::string& v)
{
    std::uint64_t length = 0;
    bool wide = false;
    if (!ReadStringLength(length, wide))
        return false;
    // The 64-bit length is checked before it is narrowed to size_t, so a huge declared length
    // fails here with nothing allocated. Wide strings need twice the bytes.
    if (length > Remaining() || (wide && length * 2 > Remaining())) {
        m_ok = false;
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(length);
    const BYTE* p = nullptr;
    if (!Take(wide ? 2 * n : n, p))
        return false;
    if (!wide) {
        v.assign(reinterpret_cast<const char*>(p), n);
        return true;
    }
    std::string s;
    s.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each character is a little-endian 16-bit unit, so the output has exactly one char per
        // character read.
        const unsigned c = p[2 * i] | p[2 * i + 1] << 8;
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    v = std::move(s);
    return true;
}
