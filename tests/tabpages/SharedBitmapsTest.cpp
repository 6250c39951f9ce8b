// Pages share their pictures: however many containers, block pages and home pages exist, and however often
// they switch language, each bitmap is painted once for the whole run.
#include "TabPagesFixture.h"

#include "pages/VeltroDlg.h"
#include "platform/Resources.h"
#include "tabpages/AudioOutEQDlg.h"
#include "tabpages/VeltroDataDlg.h"

#include <map>

namespace {

// Counts per bitmap id how often the painter ran. The map is static, so it outlives each test and
// is emptied in SetUp.
std::map<UINT, int>& Painted()
{
    static std::map<UINT, int> painted;
    return painted;
}

// Installed as the bitmap painter: bumps the id's count and then paints through PaintBitmap, so a
// count above 1 means the same bitmap was painted again.
QPixmap CountingPainter(UINT id)
{
    ++Painted()[id];
    return PaintBitmap(id);
}

class SharedBitmapsTest : public TabPagesTest
{
protected:
    void SetUp() override
    {
        TabPagesTest::SetUp();
        // Cleared before the counting painter goes in, so the totals cover only this test.
        Painted().clear();
        SetBitmapPainter(CountingPainter);
    }
    void TearDown() override
    {
        InstallBitmapSet();
        TabPagesTest::TearDown();
    }
};

TEST_F(SharedBitmapsTest, EachBitmapIsPaintedOnceForEveryInstance)
{
    CPageSelection selection;
    // Two rounds of two languages build fresh containers, home and older pages four times over.
    // With every count expected to be 1, later instances must reuse the first paintings.
    for (int round = 0; round < 2; ++round) {
        for (const int language : {0, 1}) {
            g_nLanguage = language;
            CVeltroDataDlg container;
            container.Bind(&m_data, &m_host);
            container.SetStartTab(4);
            ShowActive(&container);
            // Opening each tab in turn makes every page of the container build and show its
            // controls.
            for (int tab = 0; tab < CVeltroDataDlg::kTabCount; ++tab)
                container.ShowPage(tab);
            CVeltroDlg home;
            home.Bind(&m_data, &selection, &m_host);
            home.SetLanguage();
            home.show();
            CAudioOutEQDlg older;
            older.Bind(&m_data, &selection, &m_host);
            older.SetLanguage();
            older.RefreshPage();
            older.show();
            // Posted events run and each window is grabbed, so everything shown is really painted
            // before counting.
            QApplication::processEvents();
            container.grab();
            home.grab();
            older.grab();
        }
    }
    // Over 20 distinct ids must show up. Without this guard, an empty map would pass the per-id
    // check with nothing painted.
    ASSERT_GT(Painted().size(), 20u) << "the pages paint with the shared set";
    for (const auto& [id, count] : Painted())
        EXPECT_EQ(count, 1) << "bitmap " << id;
}

} // namespace
