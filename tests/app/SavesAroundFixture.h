// A session around the read after connecting, as the user sees it: the simulated processor's current program and
// stored groups are unlike the program's own, and a reconnect comes after a session of its own. What the tests of
// what the user does during the read, and of saves among it, share.
#pragma once

#include "SaveStepsFixture.h"
#include "ScreenAndProcessor.h"

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "model/Filter.h"
#include "pages/VeltroOutEQDlg.h"

#include <functional>
#include <string>

inline constexpr std::size_t kOutDelay = 12; // of an output block
inline constexpr std::size_t kOutGain = 14;
inline constexpr std::size_t kBandGain = 6; // of a band record
inline constexpr int kTypedGain = -8;       // dB; the processor's are -3
inline constexpr int kTypedDelay = 40;      // ms; the processor's are shorter

struct ConnectCase
{
    const char* name;
    bool reconnect;
};

class SavesAroundTest : public RouteAndCase<SaveStepsTest, ConnectCase>
{
protected:
    // The processor's stored groups hold programs of their own, unlike its current one.
    void SetProcessorGroups()
    {
        Peer([](peer::CPeerCore& p) {
            for (int group = 1; group <= 10; ++group) {
                peer::Image stored = peer::FactoryProgram(group + 20, "Group");
                ForcePresetCrossoverFields(stored);
                p.SetPreset(group, stored);
            }
            return 0;
        });
    }
    // The processor's current program as `differ` sets it apart, and nothing received yet.
    void SetCurrentApart(const std::function<void(peer::Image&)>& differ)
    {
        Peer([&differ](peer::CPeerCore& p) {
            peer::Image image = p.Current();
            differ(image);
            p.SetCurrent(image);
            p.ClearReceived();
            return 0;
        });
    }
    // Connects (after a session of its own, on a reconnect) and stops early in the read; returns the
    // processor's program, which `differ` may set apart first.
    peer::Image Connect(const std::function<void(peer::Image&)>& differ = [](peer::Image&) {})
    {
        SetProcessorGroups();
        if (TheCase().reconnect) {
            SessionBefore(1, IDC_OUT_DELAY, "30");
            if (HasFatalFailure())
                return {};
        }
        SetCurrentApart(differ);
        ConnectAndStep(3);
        EXPECT_TRUE(view->Link()->Gate().AwaitsRead());
        return Current();
    }
    void TypeOnOutput(int output, int editId, int value)
    {
        view->SelectPage(4 + output);
        TypeInto(view->OutputPage(), editId, std::to_string(value).c_str());
    }
    CAudio_OutData& Shown(int output) { return *view->m_pAudioData->GetOutData(output); }
    // The screen and the processor agree, and so do the settings.
    void ExpectAgreement()
    {
        ExpectScreenIsProcessor(*view->m_pAudioData, Current());
        const peer::SystemValues theirs = System();
        EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
    }
    static void ExpectGroup(const peer::Image& group, const peer::Image& expected)
    {
        EXPECT_EQ(BlockBytes(group.data(), kDevicePresetPayloadSize),
                  BlockBytes(expected.data(), kDevicePresetPayloadSize));
    }
    static void SetGain(peer::Image& image, int output, int index)
    {
        image[OutBlockOffset(output) + kOutGain] = static_cast<BYTE>(index);
    }
    static void SetDelay(peer::Image& image, int output, int index)
    {
        PutU16(image.data() + OutBlockOffset(output) + kOutDelay, index);
    }
    static int BandGainAt(const peer::Image& image, int output, int band)
    {
        return GetU16(image.data() + OutBlockOffset(output) + kOutBandsOffset + kBandRecordSize * band + kBandGain);
    }
};

inline const ConnectCase kConnects[] = {{"FirstConnect", false}, {"Reconnect", true}};
