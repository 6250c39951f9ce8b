// One processor program in memory: the program name, the three inputs, the eight outputs and the effect in
// their routes, and the program's 1,224-byte device image.
#pragma once

#include "model/Audio_EffectRoute.h"
#include "model/Audio_InRoute.h"
#include "model/Audio_OutRoute.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/Geometry.h"

#include <span>
#include <utility>
#include <string>

class CAudio_Data
{
public:
    CAudio_Data();
    // Drops the link table's pointers to this program's outputs.
    ~CAudio_Data();
    CAudio_Data(const CAudio_Data&) = delete;
    CAudio_Data& operator=(const CAudio_Data&) = delete;

    // Channels by route index; nullptr out of range (inputs 0-2, outputs 0-7, effect 0).
    CAudio_InData* GetInData(int i) { return m_inRoute.GetAt(i); }
    const CAudio_InData* GetInData(int i) const { return m_inRoute.GetAt(i); }
    CAudio_OutData* GetOutData(int i) { return m_outRoute.GetAt(i); }
    const CAudio_OutData* GetOutData(int i) const { return m_outRoute.GetAt(i); }
    CAudio_EffectData* GetEffectData(int i) { return m_effectRoute.GetAt(i); }
    const CAudio_EffectData* GetEffectData(int i) const { return m_effectRoute.GetAt(i); }

    CAudio_InRoute& GetInRoute() { return m_inRoute; }
    CAudio_OutRoute& GetOutRoute() { return m_outRoute; }
    CAudio_EffectRoute& GetEffectRoute() { return m_effectRoute; }

    const std::string& GetProgramName() const { return m_strName; }
    void SetProgramName(std::string name) { m_strName = std::move(name); }

    int GetGraphMode() const { return m_nGraphMode; }
    int GetGraphHeight() const { return m_nGraphHeight; }
    int GetGraphWidth() const { return m_nGraphWidth; }
    // Lays out every channel's curve: inputs, outputs, then the effect.
    void SetGraphRect(const Rect& plot);

    // g_eqLink[i] := i and g_apOutData[i] := output i of this program.
    void ResetOutputLinks();

    // Re-encodes every channel into the device image; the name bytes stay.
    void GatherDevicePreset();
    // Re-encode one channel into its place in the image and return the start of its block there, so a frame
    // carries the channel's state at the moment it is built; nullptr for an index out of range.
    const BYTE* EncodeInDataIntoImage(int i);
    const BYTE* EncodeEffectIntoImage();
    const BYTE* EncodeOutDataIntoImage(int j);
    // Loads a whole program: the image takes all 1,224 bytes as given, every channel decodes its block (held
    // to its ranges). The program name, the link tables, the change flags and the curves are left alone.
    void LoadDevicePreset(const BYTE* record);
    void LoadDevicePreset(const DevicePreset& record) { LoadDevicePreset(record.data()); }
    // False, and nothing changes, unless the record is exactly 1,224 bytes.
    bool LoadDevicePreset(std::span<const BYTE> record);

    DevicePreset& GetDeviceImage() { return m_image; }
    const DevicePreset& GetDeviceImage() const { return m_image; }

    // The image a new program starts with (never sent: every use re-encodes the channels first).
    static DevicePreset StartImage();

private:
    int m_nGraphHeight = 0;
    int m_nGraphWidth = 0;
    int m_nGraphMode = 0;
    std::string m_strName = "NewProgram";
    CAudio_InRoute m_inRoute;
    CAudio_OutRoute m_outRoute;
    CAudio_EffectRoute m_effectRoute;
    DevicePreset m_image = StartImage();
};
