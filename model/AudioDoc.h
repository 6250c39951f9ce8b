// The document: owns the current program and reads and writes the two file formats, program files
// (.dia, one program) and preset files (.diaAll, the twenty stored presets as raw device images).
//
// A load reads the whole file first, decodes it into a scratch program or table and only after a complete
// read copies the values into the live objects, which keep their identity; any failure leaves everything
// as it was and is returned as a value. A save writes a temporary file and renames it over the target.
#pragma once

#include "model/Archive.h"
#include "model/Audio_Data.h"
#include "model/FileBytes.h"
#include "model/SystemTables.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

using PresetTable = std::array<DevicePreset, kPresetCount>;

inline constexpr std::size_t kPresetFileSize = kDevicePresetSize * kPresetCount; // 24,480 bytes
// Program files are about 8.5 KB; anything beyond this bound is not one of ours.
inline constexpr std::size_t kProgramFileMaxSize = 1u << 20;

class CAudioDoc
{
public:
    CAudioDoc() = default;
    CAudioDoc(const CAudioDoc&) = delete;
    CAudioDoc& operator=(const CAudioDoc&) = delete;

    // A new document has an empty title.
    bool OnNewDocument();
    const std::string& GetTitle() const { return m_strTitle; }

    CAudio_Data& GetData() { return m_data; }
    const CAudio_Data& GetData() const { return m_data; }

    // ---- .dia: the embedded program ----
    void Serialize(ArchiveWriter& ar) const;
    // Reads into a scratch program; the live one changes only when the whole program was read.
    bool Serialize(ArchiveReader& ar);

    // ---- .diaAll: the stored preset table g_aPresets ----
    // Forces Butterworth 48 dB into the crossover fields of the inputs and the effect in every record (in
    // the table itself too), then writes the 20 records.
    void SerializePresetTable(ArchiveWriter& ar);
    // Needs all 20 records; the table changes only then. Each record gets the forced crossover fields, its
    // input high-pass and low-pass frequencies reset to 20 and 20000 Hz, and every field held to its range.
    bool SerializePresetTable(ArchiveReader& ar);

    // ---- Files by path ----
    FileError SaveProgram(const std::string& path) const;
    FileError LoadProgram(const std::string& path);
    FileError SavePresetTable(const std::string& path);
    FileError LoadPresetTable(const std::string& path);

    // The same loads from bytes already in memory.
    FileError LoadProgramBytes(std::span<const BYTE> bytes);
    FileError LoadPresetTableBytes(std::span<const BYTE> bytes);

private:
    CAudio_Data m_data;
    std::string m_strTitle;
};

// The fix-ups every stored and loaded preset record gets: kind 2 and slope 3 in the crossover fields of the
// three input blocks and the effect block.
void ForcePresetCrossoverFields(DevicePreset& record);
