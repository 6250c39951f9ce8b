#include "model/Archive.h"

#include <bit>
#include <cstring>

void ArchiveWriter::WriteByte(BYTE v) { m_bytes.push_back(v); }

void ArchiveWriter::WriteDword(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void ArchiveWriter::WriteDouble(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<BYTE>(bits >> (8 * i)));
}

bool ArchiveReader::Take(std::size_t n, const BYTE*& p)
{
    if (!m_ok || Remaining() < n) {
        m_ok = false;
        return false;
    }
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
    v = static_cast<int>(d);
    return true;
}

bool ArchiveReader::ReadBool(bool& v)
{
    std::uint32_t d = 0;
    if (!ReadDword(d))
        return false;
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
