/*
 * Checks the process-wide tables: system settings start at zero except the three volume bytes at
 * 50, device IDs run from 1 up to kDeviceIdCount, and the twenty 1224-byte preset images start
 * zeroed. Each test that writes these globals puts them back before it ends, with ResetDeviceIds
 * or by assigning empty tables, so later tests in the same process still see the start values.
 */
#include "model/SystemTables.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemTables, StartValues)
{
    // Fresh process state: every test runs in its own process under CTest, but reset anyway.
    ResetSysSettings();
    ResetDeviceIds();
    for (std::size_t i = 0; i < kSysSettingsSize; ++i) {
        const bool isMax = i == kSysEffectVolumeByte || i == kSysMicVolumeByte || i == kSysMusicVolumeByte;
        EXPECT_EQ(g_sysSettings[i], isMax ? 50 : 0) << i;
    }
    for (int i = 0; i < kDeviceIdCount; ++i)
        EXPECT_EQ(g_aDeviceIds[static_cast<std::size_t>(i)], i + 1) << i;
    EXPECT_EQ(g_aPresets.size(), 20u);
    EXPECT_EQ(g_aPresets[0].size(), 1224u);
}

TEST(SystemTables, StaticInitialisersHoldTheStartValues)
{
    // Nothing in this test resets the tables first.
    EXPECT_EQ(g_sysSettings, StartSysSettings());
    EXPECT_EQ(g_aDeviceIds[0], 1);
    EXPECT_EQ(g_aDeviceIds[249], 250);
    for (const auto& preset : g_aPresets)
        for (BYTE b : preset)
            ASSERT_EQ(b, 0);
}

TEST(SystemTables, IdSearchAndReset)
{
    g_aDeviceIds.fill(0);
    // After a reset each slot i holds ID i + 1, so ID 7 lives in slot 6; with only that slot
    // nonzero the count below is 1.
    g_aDeviceIds[6] = 7; // only ID 7 answered
    int listed = 0;
    for (auto id : g_aDeviceIds)
        listed += id != 0;
    EXPECT_EQ(listed, 1);
    ResetDeviceIds();
    EXPECT_EQ(g_aDeviceIds[6], 7);
    EXPECT_EQ(g_aDeviceIds[100], 101);
}

TEST(SystemTables, PresetNameBytesAreTheLastSixteenOfEachImage)
{
    EXPECT_EQ(PresetNameBytes(0), nullptr);
    EXPECT_EQ(PresetNameBytes(21), nullptr);
    // The argument is 1-based, so preset 1 is g_aPresets[0] and 0 and 21 fall outside the twenty.
    // The name starts at 1208 because 1224 - 16 = 1208.
    EXPECT_EQ(PresetNameBytes(1), g_aPresets[0].data() + 1208);
    EXPECT_EQ(PresetNameBytes(20), g_aPresets[19].data() + 1208);
}

TEST(SystemTables, TerminatePresetNamesZeroesOnlyTheLastNameByte)
{
    for (auto& preset : g_aPresets)
        preset.fill('x');
    g_szCurrentPresetName.fill('y');
    TerminatePresetNames();
    for (const auto& preset : g_aPresets) {
        // Byte 1223 is the last byte of the name field that starts at 1208; its neighbours 1222
        // and 1207 keep the fill.
        EXPECT_EQ(preset[1223], 0);
        EXPECT_EQ(preset[1222], 'x');
        EXPECT_EQ(preset[1207], 'x');
    }
    EXPECT_EQ(g_szCurrentPresetName[15], 0);
    EXPECT_EQ(g_szCurrentPresetName[14], 'y');
    // Zeroes the tables again, since this test filled them with 'x' and 'y'.
    g_aPresets = {};
    g_szCurrentPresetName = {};
}

} // namespace
