// The volume bar, the mode rules for the volumes, the source selector and the FBX mode, each checked by the
// system record, input C and the frames the view queues.
#include "BarViewFixture.h"

#include "model/Audio_InData.h"

namespace {

using Handler = void (CAudioView::*)();

TEST_F(BarViewTest, VolumeButtonsStayWithinTheirLimitsAndSendTheirParameter)
{
    struct Case
    {
        const char* what;
        Handler handler;
        std::size_t maxByte;
        int maximum;
        int current;
        int expected;
        int param;
    };
    // The mic cases show the limit is the lower of 50 and the maximum: a maximum of 60 still stops
    // at 50, and a current of 35 under a maximum of 30 is pulled to 30 by a press of up.
    const Case cases[] = {
        {"music up at its maximum 40", &CAudioView::OnMusicUp, kSysMusicVolumeByte, 40, 40, 40, 9},
        {"music down", &CAudioView::OnMusicDown, kSysMusicVolumeByte, 50, 10, 9, 9},
        {"effect down at 0", &CAudioView::OnEffectDown, kSysEffectVolumeByte, 50, 0, 0, 7},
        {"effect up", &CAudioView::OnEffectUp, kSysEffectVolumeByte, 50, 10, 11, 7},
        {"mic up with a maximum above the range", &CAudioView::OnMicUp, kSysMicVolumeByte, 60, 50, 50, 8},
        {"mic up past a lowered maximum", &CAudioView::OnMicUp, kSysMicVolumeByte, 30, 35, 30, 8},
        {"mic down", &CAudioView::OnMicDown, kSysMicVolumeByte, 50, 1, 0, 8},
    };
    for (const Case& c : cases) {
        g_sysSettings[c.maxByte] = static_cast<BYTE>(c.maximum);
        g_sysSettings[c.maxByte + 1] = static_cast<BYTE>(c.current);
        // The start byte is not touched by the handler, but it is sent inside the frame.
        g_sysSettings[c.maxByte + 2] = 7; // the start volume travels along
        (view.*c.handler)();
        EXPECT_EQ(g_sysSettings[c.maxByte + 1], c.expected) << c.what;
        const auto frames = TakeFrames();
        ASSERT_EQ(frames.size(), 1u) << c.what;
        EXPECT_EQ(frames[0],
                  SystemFrame(c.param, {static_cast<BYTE>(c.maximum), static_cast<BYTE>(c.expected), 7, 0, 0, 0, 0, 0}))
            << c.what;
    }
    // The view's members hold each bar's last case: mic 1 to 0, effect 10 to 11, music 10 to 9.
    EXPECT_EQ(view.m_nMicVolume, 0);
    EXPECT_EQ(view.m_nEffectVolume, 11);
    EXPECT_EQ(view.m_nMusicVolume, 9);
}

TEST_F(BarViewTest, WithoutALinkAVolumeChangeOnlyUpdatesTheRecord)
{
    // With no link, the record still changes but no frame is queued.
    view.m_nConnected = 0;
    g_sysSettings[kSysMusicVolumeByte + 1] = 20;
    view.OnMusicUp();
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte + 1], 21);
    EXPECT_EQ(view.GetCommand()->GetCount(), 0);
}

TEST_F(BarViewTest, ValueFramesAreLongWaitAndCarryTheirParameter)
{
    view.SendParam(6, SYS_SOURCE, 0);
    ASSERT_EQ(view.GetCommand()->GetCount(), 1);
    EXPECT_TRUE(view.GetCommand()->GetHead()->IsLongWait());
    // Block 3 queues nothing, so the count stays at the one frame from block 6.
    view.SendParam(3, 1, 0); // no value of another block is sent
    EXPECT_EQ(view.GetCommand()->GetCount(), 1);
}

TEST_F(BarViewTest, DanceAndCinemaHoldEffectAndMicAtZeroAndLeaveTheirPages)
{
    g_sysSettings[kSysEffectVolumeByte + 1] = 12;
    g_sysSettings[kSysMicVolumeByte + 1] = 34;
    g_sysSettings[kSysMusicVolumeByte + 1] = 21;
    view.UpdateVolumeDisplay();
    EXPECT_EQ(view.m_nEffectVolume, 12);
    EXPECT_EQ(view.m_nMicVolume, 34);
    EXPECT_EQ(view.m_nMusicVolume, 21);

    // Page 3 is selected first; applying mode 2 moves the selection back to page 0.
    view.SelectPage(3);
    g_sysSettings[kSysModeByte] = 2;
    view.SendParam(6, SYS_MODE, 0); // sending the mode applies it
    EXPECT_EQ(g_curPage.nPage, 0);
    EXPECT_EQ(view.m_nEffectVolume, 0);
    EXPECT_EQ(view.m_nMicVolume, 0);
    EXPECT_EQ(view.m_nMusicVolume, 21);
    // Only the shown volumes drop to 0; the record keeps 12 and 34, and mode 0 shows them again.
    EXPECT_EQ(g_sysSettings[kSysEffectVolumeByte + 1], 12);
    EXPECT_EQ(g_sysSettings[kSysMicVolumeByte + 1], 34);

    g_sysSettings[kSysModeByte] = 0;
    view.ApplyMode();
    EXPECT_EQ(view.m_nEffectVolume, 12);
    EXPECT_EQ(view.m_nMicVolume, 34);
}

TEST_F(BarViewTest, AutomaticModesLeaveOnlyTheOutputPages)
{
    struct Case
    {
        int mode;
        int page;
        int expectedPage;
    };
    // Each case is mode, starting page and expected page: modes 3 and 4 move pages 7 and 11 back
    // to 0 but keep page 2, mode 1 keeps page 5 and leaves page 2, and mode 7 keeps page 3.
    const Case cases[] = {{3, 7, 0}, {4, 11, 0}, {3, 2, 2}, {1, 5, 5}, {1, 2, 0}, {7, 3, 3}};
    // The page is selected under mode 0 before each case's mode is applied, so the selection is
    // not limited by the previous case's mode.
    for (const Case& c : cases) {
        g_sysSettings[kSysModeByte] = 0;
        view.SelectPage(c.page);
        g_sysSettings[kSysModeByte] = static_cast<BYTE>(c.mode);
        view.ApplyMode();
        EXPECT_EQ(g_curPage.nPage, c.expectedPage) << "mode " << c.mode << " page " << c.page;
    }
}

TEST_F(BarViewTest, LoweredMaximaClampTheCurrentVolumesAndSendAllThree)
{
    // Effect 30 over a maximum of 20 and music 6 over 5 are clamped, while mic 10 under 40 stays;
    // all three frames are still sent.
    g_sysSettings[kSysEffectVolumeByte] = 20;
    g_sysSettings[kSysEffectVolumeByte + 1] = 30;
    g_sysSettings[kSysMicVolumeByte] = 40;
    g_sysSettings[kSysMicVolumeByte + 1] = 10;
    g_sysSettings[kSysMusicVolumeByte] = 5;
    g_sysSettings[kSysMusicVolumeByte + 1] = 6;
    view.ApplyMaxVolumes();
    EXPECT_EQ(g_sysSettings[kSysEffectVolumeByte + 1], 20);
    EXPECT_EQ(g_sysSettings[kSysMicVolumeByte + 1], 10);
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte + 1], 5);
    EXPECT_EQ(view.m_nEffectVolume, 20);
    EXPECT_EQ(view.m_nMusicVolume, 5);
    EXPECT_EQ(TakeFrames(), (std::vector<Bytes>{VolumeFrame(7), VolumeFrame(8), VolumeFrame(9)}));
}

TEST_F(BarViewTest, SourceCombosFollowTheSelectorByte)
{
    // 0x31 splits into source 1 in the low nibble and HDMI 3 in the high nibble.
    g_sysSettings[kSysSourceByte] = 0x31;
    view.UpdateSourceCombos();
    EXPECT_EQ(view.m_bySource, 1);
    EXPECT_EQ(view.m_byHdmi, 3);
}

TEST_F(BarViewTest, FbxStepsThroughItsFiveModesAndRaisesInputCsFlag)
{
    InputC()->SetItem1Changed(false);
    // Six presses from mode 0: 1, 2, 3, 4, then a wrap to 0, then 1.
    const int expected[] = {1, 2, 3, 4, 0, 1};
    for (const int mode : expected) {
        view.OnFbxButton();
        EXPECT_EQ(InputC()->GetFbxMode(), mode);
        EXPECT_EQ(view.m_nFbxMode, mode);
    }
    EXPECT_TRUE(InputC()->IsItem1Changed());
    EXPECT_EQ(view.GetCommand()->GetCount(), 0); // the change scan sends it, not the button

    // Mode 9 is out of range and is shown as 4, so the next press wraps to 0.
    InputC()->SetFbxMode(9);
    view.UpdateFbxButton();
    EXPECT_EQ(view.m_nFbxMode, 4);
    view.OnFbxButton();
    EXPECT_EQ(InputC()->GetFbxMode(), 0);
}

} // namespace
