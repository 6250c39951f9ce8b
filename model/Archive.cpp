#include "model/Archive.h"

#include <bit>
#include <cstring>

void CArchive::WriteByte(BYTE v)
{
    m_pOut->push_back(v);
}

void CArchive::WriteWord(std::uint16_t v)
{
    WriteByte(static_cast<BYTE>(v));
    WriteByte(static_cast<BYTE>(v >> 8));
}

void CArchive::WriteDword(std::uint32_t v)
{
    WriteWord(static_cast<std::uint16_t>(v));
    WriteWord(static_cast<std::uint16_t>(v >> 16));
}

void CArchive::WriteDouble(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    WriteDword(static_cast<std::uint32_t>(bits));
    WriteDword(static_cast<std::uint32_t>(bits >> 32));
}

void CArchive::WriteBytes(std::span<const BYTE> bytes)
{
    m_pOut->insert(m_pOut->end(), bytes.begin(), bytes.end());
}

void CArchive::WriteString(std::string_view s)
{
    // 0xFFFE after 0xFF is the 16-bit-character marker, so a length of 0xFFFE needs the long form.
    const std::size_t n = s.size();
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

const BYTE* CArchive::Take(std::size_t n)
{
    if (n > Remaining())
        throw CArchiveException(CArchiveException::endOfFile, "archive ends early");
    const BYTE* p = m_in.data() + m_pos;
    m_pos += n;
    return p;
}

BYTE CArchive::ReadByte()
{
    return *Take(1);
}

std::uint16_t CArchive::ReadWord()
{
    const BYTE* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t CArchive::ReadDword()
{
    const BYTE* p = Take(4);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

double CArchive::ReadDouble()
{
    const std::uint64_t lo = ReadDword();
    const std::uint64_t hi = ReadDword();
    return std::bit_cast<double>(lo | hi << 32);
}

void CArchive::ReadBytes(std::span<BYTE> out)
{
    const BYTE* p = Take(out.size());
    std::memcpy(out.data(), p, out.size());
}

void CArchive::Dword(std::int32_t& v)
{
    if (IsStoring())
        WriteDword(static_cast<std::uint32_t>(v));
    else
        v = static_cast<std::int32_t>(ReadDword());
}

std::uint64_t CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    BYTE b = ReadByte();
    if (b < 0xFF)
        return b;
    std::uint16_t w = ReadWord();
    if (w == 0xFFFE) {
        // 16-bit characters follow; the length prefix starts over.
        wide = true;
        b = ReadByte();
        if (b < 0xFF)
            return b;
        w = ReadWord();
    }
    if (w < 0xFFFF)
        return w;
    const std::uint32_t d = ReadDword();
    if (d < 0xFFFFFFFFu)
        return d;
    const std::uint64_t lo = ReadDword();
    const std::uint64_t hi = ReadDword();
    return lo | hi << 32;
}

std::string CArchive::ReadString()
{
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    const std::uint64_t bytes = wide ? length * 2 : length;
    // Checked before anything is allocated: a length the data cannot hold is a malformed file.
    if (length > Remaining() || bytes > Remaining())
        throw CArchiveException(CArchiveException::badFormat, "string longer than the data left");
    const BYTE* p = Take(static_cast<std::size_t>(bytes));
    if (!wide)
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
    std::string s;
    s.reserve(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned c = p[2 * i] | p[2 * i + 1] << 8;
        s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return s;
}
