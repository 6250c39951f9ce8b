#include "model/AudioDoc.h"

#include "model/ProgramSerialize.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t kForcedBlocks[] = {InBlockOffset(0), InBlockOffset(1), InBlockOffset(2), kEffectBlockOffset};

// A preset file is outside input, and its records go to the processor as they stand: each is decoded into a
// scratch program, which holds every field to its range, and encoded again. A record within range comes
// back byte for byte; the name bytes are not touched.
void HoldRecordToRanges(DevicePreset& record, CAudio_Data& scratch)
{
    scratch.LoadDevicePreset(record);
    scratch.GatherDevicePreset();
    std::copy_n(scratch.GetDeviceImage().begin(), kPresetNameOffset, record.begin());
}

} // namespace

void ForcePresetCrossoverFields(DevicePreset& record)
{
    for (const std::size_t block : kForcedBlocks) {
        record[block + 18] = XoverButterworth;
        record[block + 19] = 3;
        record[block + 22] = XoverButterworth;
        record[block + 23] = 3;
    }
}

bool CAudioDoc::OnNewDocument()
{
    m_strTitle.clear();
    return true;
}

void CAudioDoc::Serialize(ArchiveWriter& ar) const { ::Serialize(ar, m_data); }

bool CAudioDoc::Serialize(ArchiveReader& ar)
{
    // The scratch program is large; it lives on the heap for the length of one load.
    const auto scratch = std::make_unique<CAudio_Data>();
    if (!::Serialize(ar, *scratch))
        return false;
    AssignFileValues(m_data, *scratch);
    return true;
}

void CAudioDoc::SerializePresetTable(ArchiveWriter& ar)
{
    for (DevicePreset& record : g_aPresets) {
        ForcePresetCrossoverFields(record);
        ar.WriteBytes(record);
    }
}

bool CAudioDoc::SerializePresetTable(ArchiveReader& ar)
{
    auto table = std::make_unique<PresetTable>();
    for (DevicePreset& record : *table)
        if (!ar.ReadBytes(record))
            return false;
    const auto scratch = std::make_unique<CAudio_Data>();
    for (DevicePreset& record : *table) {
        ForcePresetCrossoverFields(record);
        for (int i = 0; i < kInputCount; ++i) {
            PutU16(record.data() + InBlockOffset(i) + 16, kFreqMin);
            PutU16(record.data() + InBlockOffset(i) + 20, kFreqMax);
        }
        HoldRecordToRanges(record, *scratch);
    }
    g_aPresets = *table;
    return true;
}

FileError CAudioDoc::SaveProgram(const std::string& path) const
{
    ArchiveWriter ar;
    Serialize(ar);
    return WriteFileReplacing(path, ar.Bytes());
}

FileError CAudioDoc::LoadProgramBytes(std::span<const BYTE> bytes)
{
    ArchiveReader ar(bytes);
    return Serialize(ar) ? FileError::None : FileError::Malformed;
}

FileError CAudioDoc::LoadProgram(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (const FileError e = ReadFileBytes(path, kProgramFileMaxSize, bytes); e != FileError::None)
        return e;
    return LoadProgramBytes(bytes);
}

FileError CAudioDoc::SavePresetTable(const std::string& path)
{
    ArchiveWriter ar;
    SerializePresetTable(ar);
    return WriteFileReplacing(path, ar.Bytes());
}

FileError CAudioDoc::LoadPresetTableBytes(std::span<const BYTE> bytes)
{
    ArchiveReader ar(bytes);
    return SerializePresetTable(ar) ? FileError::None : FileError::Malformed;
}

FileError CAudioDoc::LoadPresetTable(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (const FileError e = ReadFileBytes(path, kProgramFileMaxSize, bytes); e != FileError::None)
        return e;
    return LoadPresetTableBytes(bytes);
}
