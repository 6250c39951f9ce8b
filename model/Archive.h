// A small little-endian archive for the program files: DWORDs (also BOOL and int) of 4 bytes and
// doubles of 8, no alignment, no tags. The reader is bounded and reports a short input instead of
// reading past the end.
// Strings carry a length prefix: one byte below 255; else 0xFF and a 16-bit length below 0xFFFE; else
// 0xFF, 0xFFFF and a 32-bit length. After 0xFF, the 16-bit value 0xFFFE marks a string of 16-bit
// characters with a fresh prefix; it is read but never written.
#pragma once

#include "model/DataDefine.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ArchiveWriter
{
public:
    void WriteByte(BYTE v);
    void WriteDword(std::uint32_t v);
    void WriteInt(int v) { WriteDword(static_cast<std::uint32_t>(v)); }
    void WriteBool(bool v) { WriteDword(v ? 1u : 0u); }
    void WriteDouble(double v);
    void WriteWord(std::uint16_t v);
    void WriteBytes(std::span<const BYTE> bytes);
    // Single-byte characters as held, behind the length prefix.
    void WriteString(std::string_view s);

    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

class ArchiveReader
{
public:
    explicit ArchiveReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    // Each read returns false, leaves the value alone and marks the reader failed when the input is short.
    bool ReadByte(BYTE& v);
    bool ReadDword(std::uint32_t& v);
    bool ReadInt(int& v);
    bool ReadBool(bool& v);
    bool ReadDouble(double& v);
    bool ReadWord(std::uint16_t& v);
    bool ReadBytes(std::span<BYTE> out);
    // A length beyond the bytes left is malformed: the reader fails before allocating anything. Strings of
    // 16-bit characters keep ASCII and turn any other character into '?'.
    bool ReadString(std::string& v);

    // For callers that find a record unusable before reading it.
    void MarkFailed() { m_ok = false; }
    bool Ok() const { return m_ok; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

private:
    bool Take(std::size_t n, const BYTE*& p);
    bool ReadStringLength(std::uint64_t& length, bool& wide);

    std::span<const BYTE> m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};
