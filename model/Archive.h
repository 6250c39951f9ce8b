// A small binary archive in the encoding program files use: little-endian, no alignment, BYTE, WORD,
// DWORD and 8-byte IEEE doubles, and strings with a 1/3/7-byte length prefix. No signature, version,
// class name or schema is written: each class's Serialize simply writes its fields in order and reads
// them back in the same order.
#pragma once

#include "model/DataDefine.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thrown while loading when the data ends early or is malformed. The document catches it and reports
// the failure as a value; nothing outside the loader sees it.
class CArchiveException : public std::runtime_error
{
public:
    enum Cause { endOfFile, badFormat };
    CArchiveException(Cause cause, const char* what) : std::runtime_error(what), m_cause(cause) {}
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

class CArchive
{
public:
    // A storing archive appends to `out`; a loading archive reads `in`, which must outlive it.
    explicit CArchive(std::vector<BYTE>& out) : m_pOut(&out) {}
    explicit CArchive(std::span<const BYTE> in) : m_in(in) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_pOut != nullptr; }
    bool IsLoading() const { return m_pOut == nullptr; }
    // Bytes a loading archive has not read yet.
    std::size_t Remaining() const { return m_in.size() - m_pos; }

    // ---- storing ----
    void WriteByte(BYTE v);
    void WriteWord(std::uint16_t v);
    void WriteDword(std::uint32_t v);
    void WriteDouble(double v);
    void WriteBytes(std::span<const BYTE> bytes);
    // Single-byte characters behind the length prefix; never the 16-bit-character form.
    void WriteString(std::string_view s);

    // ---- loading (each throws CArchiveException when the data runs out) ----
    BYTE ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    double ReadDouble();
    void ReadBytes(std::span<BYTE> out);
    // Also accepts strings in the 16-bit-character form; characters outside ASCII become '?', as a
    // single-byte code page conversion with a default character would give.
    std::string ReadString();

    // ---- symmetric transfer: stores the field or loads into it, so one list of calls serves both ----
    void Byte(BYTE& v) { IsStoring() ? WriteByte(v) : void(v = ReadByte()); }
    void Dword(std::int32_t& v);
    void Dword(std::uint32_t& v) { IsStoring() ? WriteDword(v) : void(v = ReadDword()); }
    void Bool(bool& v) { IsStoring() ? WriteDword(v ? 1u : 0u) : void(v = ReadDword() != 0); }
    void Double(double& v) { IsStoring() ? WriteDouble(v) : void(v = ReadDouble()); }
    void String(std::string& v) { IsStoring() ? WriteString(v) : void(v = ReadString()); }

private:
    const BYTE* Take(std::size_t n);
    std::uint64_t ReadStringLength(bool& wide);

    std::vector<BYTE>* m_pOut = nullptr;
    std::span<const BYTE> m_in;
    std::size_t m_pos = 0;
};
