// Shared ground of the tab-page tests: the painted bitmaps, the process-wide values the pages read (saved
// and put back), a program, a host that records the links it is asked for, and real input on controls.
#pragma once

#include "controls/BitmapSlider.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/SystemTables.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "pages/PageHost.h"
#include "pages/ValueRow.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <utility>
#include <vector>

class RecordingHost : public CNoPageHost
{
public:
    void LinkOutputs(int a, int b) override { links.emplace_back(a, b); }

    std::vector<std::pair<int, int>> links;
};

class TabPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallBitmapSet();
        m_language = g_nLanguage;
        m_links = g_eqLink;
        m_settings = g_sysSettings;
        m_curOutput = g_nCurOutput;
        g_nLanguage = 0;
        m_data.ResetOutputLinks();
        g_sysSettings[kSysModeByte] = 0;
    }
    void TearDown() override
    {
        g_nLanguage = m_language;
        g_eqLink = m_links;
        g_sysSettings = m_settings;
        g_nCurOutput = m_curOutput;
    }

    // Shows a top-level widget and waits until it is active, so focus moves (and edits commit).
    static void ShowActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Types `text` into a row's edit and commits it with Enter.
    static void Type(CValueRow& row, const QString& text)
    {
        CNumEdit* edit = row.Edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // One click on the spin's upper or lower arrow.
    static void ClickSpin(CValueRow& row, bool up)
    {
        CNumSpin* spin = row.Spin();
        const QPoint at(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4);
        QTest::mouseClick(spin, Qt::LeftButton, {}, at);
    }

    // A key on the row's fader; its notice is posted, so the events are run.
    static void FaderKey(CValueRow& row, Qt::Key key)
    {
        QTest::keyClick(row.Slider(), key);
        QApplication::processEvents();
    }

    int m_language = 0;
    std::array<int, kOutputCount> m_links{};
    SysSettings m_settings{};
    int m_curOutput = 0;
    CAudio_Data m_data;
    RecordingHost m_host;
};
