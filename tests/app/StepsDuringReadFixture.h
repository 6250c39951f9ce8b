// The view reading the processor's values after connecting while the user types and steps, on a first connect
// and on a reconnect after the processor's values changed: what those tests share. The processor's values
// are unlike the program's own and change between the two sessions.
#pragma once

#include "ReadAfterConnectFixture.h"
#include "ScreenAndProcessor.h"

#include "controls/FontStatic.h"
#include "pages/VeltroOutEQDlg.h"
#include "res/resource.h"

inline constexpr int kOutput = 2; // the output whose page is used
inline constexpr std::size_t kOutGain = 14;
inline constexpr std::size_t kInFbx = 15;
inline constexpr std::size_t kInSelector = 10;
inline constexpr std::size_t kReverbVolume = 4; // of the effect's parameters
inline constexpr std::size_t kMusicMax = kSysMusicVolumeByte;
inline constexpr std::size_t kMusicCurrent = kSysMusicVolumeByte + 1;

// What changes on the processor between two sessions.
struct ProcessorValues
{
    int gain;                  // of the output
    int fbx;                   // input C's FBX mode
    std::array<BYTE, 3> music; // maximum, current, start
    std::array<BYTE, 3> mic;   // maximum, current, start
    int reverbVolume;          // of the effect
    BYTE selector;             // the source (low half) and HDMI port (high half), in the settings and input C
};
inline constexpr ProcessorValues kFirstSession{45, 3, {45, 30, 35}, {45, 22, 20}, 60, 0x21};
inline constexpr ProcessorValues kNextSession{37, 1, {48, 12, 38}, {40, 9, 20}, 33, 0x12};

// The link is left to the test's parameter.
class StepsDuringRead : public ReadAfterConnectTest
{
protected:
    void SetUp() override
    {
        ReadAfterConnectTest::SetUp();
        // The music start above the Music inputs' volume, so no maximum typed here holds them below it.
        SetProcessorValues(kFirstSession);
    }
    static void Put(peer::Image& image, const ProcessorValues& v)
    {
        image[OutBlockOffset(kOutput) + kOutGain] = static_cast<BYTE>(v.gain);
        image[InBlockOffset(kInputC) + kInFbx] = static_cast<BYTE>(v.fbx);
        image[kEffectBlockOffset + kReverbVolume] = static_cast<BYTE>(v.reverbVolume);
        image[InBlockOffset(kInputC) + kInSelector] = v.selector;
    }
    // Gives the processor `v`, in its program and its settings.
    void SetProcessorValues(const ProcessorValues& v)
    {
        Peer([&v](peer::CPeerCore& p) {
            peer::Image image = p.Current();
            Put(image, v);
            p.SetCurrent(image);
            peer::SystemValues sys = p.System();
            std::copy(v.music.begin(), v.music.end(), sys.begin() + kMusicMax);
            std::copy(v.mic.begin(), v.mic.end(), sys.begin() + kSysMicVolumeByte);
            sys[kSysSourceByte] = v.selector;
            p.SetSystem(sys);
            return 0;
        });
    }
    // A first session read whole and closed; then the processor moves on.
    void SessionBefore()
    {
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
        ASSERT_TRUE(Idle());
        ClickConnect();
        ASSERT_EQ(view->m_nConnected, 0);
        SetProcessorValues(kNextSession);
        Peer([](peer::CPeerCore& p) {
            p.ClearReceived();
            return 0;
        });
    }

    template <class T>
    T* OnOutputPage(int id) const
    {
        return view->OutputPage()->findChild<T*>(QStringLiteral("id%1").arg(id));
    }
    QString MusicLabel() const
    {
        return view->findChild<CFontStatic*>(QStringLiteral("id%1").arg(IDC_MUSIC_VALUE))->Text();
    }
    bool AllArrived() const
    {
        return !view->IsAwaiting(CAwaitedValues::Part::System) && !view->IsAwaiting(CAwaitedValues::Part::Program);
    }
    // The screen's program is the processor's, block by block, and the settings record holds the processor's
    // settings.
    void ExpectScreenAndProcessorAgree()
    {
        ExpectScreenIsProcessor(*view->m_pAudioData, Current());
        const peer::SystemValues theirs = System();
        for (std::size_t i = kSysModeByte; i <= kSysPanelLockByte; ++i)
            EXPECT_EQ(g_sysSettings[i], theirs[i]) << "system byte " << i;
    }
};
