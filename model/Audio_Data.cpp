/*
 * Builds a program's start image and moves channel state between the channel objects and the
 * program's device image. The image is one byte array holding fixed-offset blocks for the inputs,
 * the effect and the outputs. Each Encode*IntoImage call asks one channel for its block and copies
 * it into place. LoadDevicePreset copies a whole record in and lets every channel decode its own
 * block. The destructor clears global output-link entries that point at this program's outputs,
 * which ResetOutputLinks installs.
 */
#include "model/Audio_Data.h"

#include <algorithm>

namespace {

// High-pass 20 Hz and low-pass 20000 Hz with kind and slope 0, and every band {0, 0, 0, 20 Hz, 0}.
void FillStartChannel(BYTE* block, std::size_t bandsOffset, int bandCount)
{
    // Only the frequency words are written; kind and slope stay 0 from the zero-filled image.
    PutU16(block + kXoverFieldsOffset, kFreqMin);
    PutU16(block + kXoverFieldsOffset + 4, kFreqMax);
    for (int k = 0; k < bandCount; ++k)
        PutU16(block + bandsOffset + kBandRecordSize * static_cast<std::size_t>(k) + 4, kFreqMin);
}

} // namespace

DevicePreset CAudio_Data::StartImage()
{
    // Value-initialised, so every byte not written below starts at 0.
    DevicePreset image{};
    for (int i = 0; i < kInputCount; ++i) {
        BYTE* in = image.data() + InBlockOffset(i);
        // Channel names start as all spaces.
        std::fill_n(in, kChannelNameSize, BYTE{' '});
        FillStartChannel(in, kInBandsOffset, CAudio_InData::kBandCount);
    }
    FillStartChannel(image.data() + kEffectBlockOffset, kEffectBandsOffset, CAudio_EffectData::kBandCount);
    for (int j = 0; j < kOutputCount; ++j) {
        BYTE* out = image.data() + OutBlockOffset(j);
        std::fill_n(out, kChannelNameSize, BYTE{' '});
        PutU16(out + 8, 400);
        FillStartChannel(out, kOutBandsOffset, CAudio_OutData::kBandCount);
    }
    return image;
}

CAudio_Data::CAudio_Data() = default;

CAudio_Data::~CAudio_Data()
{
    // Every entry is compared with every output of this program, so the global table is left
    // holding no pointer to a destroyed output.
    for (auto& entry : g_apOutData)
        for (int j = 0; j < kOutputCount; ++j)
            if (entry == m_outRoute.GetAt(j))
                entry = nullptr;
}

void CAudio_Data::SetGraphRect(const Rect& plot)
{
    // The plot size is stored before the channels lay out their curves.
    m_nGraphHeight = plot.Height();
    m_nGraphWidth = plot.Width();
    for (int i = 0; i < kInputCount; ++i)
        m_inRoute.GetAt(i)->SetGraphRect(plot);
    for (int j = 0; j < kOutputCount; ++j)
        m_outRoute.GetAt(j)->SetGraphRect(plot);
    m_effectRoute.GetAt(0)->SetGraphRect(plot);
}

// Afterwards, for example, g_eqLink[3] == 3 and g_apOutData[3] points at this program's output 3.
void CAudio_Data::ResetOutputLinks()
{
    for (int i = 0; i < kOutputCount; ++i) {
        g_eqLink[static_cast<std::size_t>(i)] = i;
        g_apOutData[static_cast<std::size_t>(i)] = m_outRoute.GetAt(i);
    }
}

const BYTE* CAudio_Data::EncodeInDataIntoImage(int i)
{
    CAudio_InData* in = m_inRoute.GetAt(i);
    if (in == nullptr)
        return nullptr;
    const InBlock b = in->EncodeBlock();
    // The returned pointer aims into m_image and stays valid while this program lives; later
    // encodes overwrite its contents.
    BYTE* at = m_image.data() + InBlockOffset(i);
    std::copy(b.begin(), b.end(), at);
    return at;
}

const BYTE* CAudio_Data::EncodeEffectIntoImage()
{
    // No null check is needed, because index 0 of the effect route always exists.
    const EffectBlock b = m_effectRoute.GetAt(0)->EncodeBlock();
    BYTE* at = m_image.data() + kEffectBlockOffset;
    std::copy(b.begin(), b.end(), at);
    return at;
}

const BYTE* CAudio_Data::EncodeOutDataIntoImage(int j)
{
    CAudio_OutData* out = m_outRoute.GetAt(j);
    if (out == nullptr)
        return nullptr;
    const OutBlock b = out->EncodeBlock();
    BYTE* at = m_image.data() + OutBlockOffset(j);
    std::copy(b.begin(), b.end(), at);
    return at;
}

void CAudio_Data::GatherDevicePreset()
{
    for (int i = 0; i < kInputCount; ++i)
        EncodeInDataIntoImage(i);
    EncodeEffectIntoImage();
    for (int j = 0; j < kOutputCount; ++j)
        EncodeOutDataIntoImage(j);
}

void CAudio_Data::LoadDevicePreset(const BYTE* record)
{
    // The record is copied first, so every channel decodes from m_image, and bytes no channel
    // decodes keep the record's values.
    std::copy_n(record, kDevicePresetSize, m_image.begin());
    for (int i = 0; i < kInputCount; ++i)
        m_inRoute.GetAt(i)->DecodeBlock(m_image.data() + InBlockOffset(i));
    m_effectRoute.GetAt(0)->DecodeBlock(m_image.data() + kEffectBlockOffset);
    for (int j = 0; j < kOutputCount; ++j)
        m_outRoute.GetAt(j)->DecodeBlock(m_image.data() + OutBlockOffset(j));
}

bool CAudio_Data::LoadDevicePreset(std::span<const BYTE> record)
{
    // The size check is the only one; bad field values are left to each channel's decoding.
    if (record.size() != kDevicePresetSize)
        return false;
    LoadDevicePreset(record.data());
    return true;
}
