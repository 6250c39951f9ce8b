// A started main view with a link stand-in: the view's frames stay in its command queue, where the tests
// read their bytes. The process-wide tables are put back to their start values around each test.
#pragma once

#include "model/AudioDoc.h"
#include "app/AudioView.h"
#include "link/Command.h"
#include "model/DataDefine.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class BarViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallBitmapSet();
        ResetSysSettings();
        g_aPresets = {};
        g_curPage = CPageSelection{};
        g_nDeviceId = 1;
        view.resize(1000, 670);
        view.OnInitialUpdate();
        view.show();
        view.m_nConnected = 1;
    }
    void TearDown() override
    {
        ResetSysSettings();
        g_nLanguage = savedLanguage;
        g_nDeviceId = 0;
    }

    // Every queued frame, head first; the queue is left empty.
    std::vector<Bytes> TakeFrames()
    {
        std::vector<Bytes> frames;
        CCommand* command = view.GetCommand();
        while (command->GetCount() > 0) {
            frames.push_back(command->GetHead()->GetFrame());
            command->RemoveHead();
        }
        return frames;
    }

    // A block-6 write of `param` from device 1, built by hand: header, payload, XOR of all before, 0xAA.
    static Bytes SystemFrame(int param, const Bytes& payload)
    {
        Bytes f = {0x5A,
                   0x5A,
                   0x5A,
                   0x01,
                   0x00,
                   0xA1,
                   0x06,
                   0x00,
                   0x00,
                   static_cast<std::uint8_t>(param),
                   static_cast<std::uint8_t>(payload.size()),
                   0x00};
        for (const std::uint8_t b : payload)
            f.push_back(b);
        std::uint8_t x = 0;
        for (const std::uint8_t b : f)
            x ^= b;
        f.push_back(x);
        f.push_back(0xAA);
        return f;
    }

    // The volume frame of param 7, 8 or 9: maximum, current, start, five zeros.
    static Bytes VolumeFrame(int param)
    {
        const std::size_t first = param == 7 ? kSysEffectVolumeByte
            : param == 8                     ? kSysMicVolumeByte
                                             : kSysMusicVolumeByte;
        return SystemFrame(param,
                           {g_sysSettings[first], g_sysSettings[first + 1], g_sysSettings[first + 2], 0, 0, 0, 0, 0});
    }

    CAudio_InData* InputC() { return doc.GetData().GetInData(2); }

    int savedLanguage = g_nLanguage;
    NotifierGuard notifier;
    CAudioDoc doc;
    CAudioView view{&doc};
};
