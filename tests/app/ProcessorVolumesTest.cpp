// Volumes a processor reports out of range, over a COM link to the simulated processor: the bar shows them
// held to its range, the settings record holds the same values, and the bar's buttons send the held values
// back, never the processor's.
#include "LinkedViewFixture.h"

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"

namespace {

class ProcessorVolumes : public ComPeerViewTest
{
protected:
    void SetUp() override
    {
        peer::SystemValues sys = peer::FactorySystemValues();
        sys[0] = 0; // English
        const std::array<std::uint8_t, 9> volumes = {
            255, 30,  255, // effect: maximum and start out of range
            40,  255, 90,  // microphone: current and start above the maximum
            255, 255, 255  // music: everything out of range
        };
        std::copy(volumes.begin(), volumes.end(), sys.begin() + 7);
        core.SetSystem(sys);
        StartView();
    }

    QString Label(int id) const { return view->findChild<CFontStatic*>(QStringLiteral("id%1").arg(id))->Text(); }
    int Slider(int id) const { return view->findChild<CBitmapSlider*>(QStringLiteral("id%1").arg(id))->GetPos(); }
    // The processor's volume triple (maximum, current, start) of system value 7, 8 or 9.
    std::array<int, 3> Processor(std::size_t first) const
    {
        const auto& s = core.System();
        return {s[first], s[first + 1], s[first + 2]};
    }
    std::array<int, 3> Record(std::size_t first) const
    {
        return {g_sysSettings[first], g_sysSettings[first + 1], g_sysSettings[first + 2]};
    }
    // Presses a bar button and waits until the processor holds `expected`.
    bool Press(int button, std::size_t first, std::array<int, 3> expected)
    {
        QTest::mouseClick(view->Button(button), Qt::LeftButton);
        return PumpUntil([&] { return Processor(first) == expected; }, 20000);
    }
};

TEST_F(ProcessorVolumes, TheBarShowsAndSendsTheHeldValues)
{
    ASSERT_TRUE(Connect());
    // What the bar shows, the settings record holds.
    EXPECT_EQ(Record(kSysEffectVolumeByte), (std::array<int, 3>{50, 30, 50}));
    EXPECT_EQ(Record(kSysMicVolumeByte), (std::array<int, 3>{40, 40, 40}));
    EXPECT_EQ(Record(kSysMusicVolumeByte), (std::array<int, 3>{50, 50, 50}));
    EXPECT_EQ(Label(IDC_EFFECT_VALUE), QStringLiteral("30"));
    EXPECT_EQ(Label(IDC_MIC_VALUE), QStringLiteral("40"));
    EXPECT_EQ(Label(IDC_MUSIC_VALUE), QStringLiteral("50"));
    EXPECT_EQ(Slider(IDC_MUSIC_SLIDER), 50);
    EXPECT_EQ(Slider(IDC_MIC_SLIDER), 40);

    // + sends the held value plus one, with the held maximum and start beside it.
    EXPECT_TRUE(Press(IDC_EFFECT_UP, kSysEffectVolumeByte, {50, 31, 50})) << Processor(kSysEffectVolumeByte)[1];
    EXPECT_EQ(Label(IDC_EFFECT_VALUE), QStringLiteral("31"));
    // A bar at its held maximum steps down from it and back up to it.
    EXPECT_TRUE(Press(IDC_MUSIC_DOWN, kSysMusicVolumeByte, {50, 49, 50})) << Processor(kSysMusicVolumeByte)[1];
    EXPECT_TRUE(Press(IDC_MUSIC_UP, kSysMusicVolumeByte, {50, 50, 50})) << Processor(kSysMusicVolumeByte)[1];
    EXPECT_EQ(Label(IDC_MUSIC_VALUE), QStringLiteral("50"));
    EXPECT_TRUE(Press(IDC_MIC_DOWN, kSysMicVolumeByte, {40, 39, 40})) << Processor(kSysMicVolumeByte)[1];
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

} // namespace
