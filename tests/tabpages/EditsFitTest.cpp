// Every numeric edit of the tab container's thirteen pages and of the older output-EQ dialog shows every value
// of its range whole, in both languages: the container's output page with its delay in each of its three
// units.
#include "TabPagesFixture.h"

#include "pages/LivePage.h"
#include "support/EditsFit.h"
#include "tabpages/AudioOutEQDlg.h"
#include "tabpages/VeltroDataDlg.h"

#include <memory>

namespace {

constexpr int kOutputTab = 7; // M.L

class EditsFit : public TabPagesTest
{
protected:
    RecordingHost m_host;
    CPageSelection m_selection;
};

TEST_F(EditsFit, EveryNumericEditOfTheContainersPagesAndTheOlderOutputDialogShowsEveryValueOfItsRangeWhole)
{
    for (const int language : {0, 1}) {
        g_nLanguage = language;
        SCOPED_TRACE(language == 0 ? "in English" : "in Chinese");
        const auto walk = [](const QString& screen, const QWidget& shown) {
            SCOPED_TRACE(screen.toStdString());
            int edits = 0;
            EXPECT_EQ(UnfitEdits(shown, &edits).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_GT(edits, 0);
        };

        // Its texts take the language of its first showing.
        const auto container = std::make_unique<CVeltroDataDlg>();
        container->Bind(&m_data, &m_host);
        ShowActive(container.get());
        for (int tab = 0; tab < CVeltroDataDlg::kTabCount; ++tab) {
            container->ShowPage(tab);
            walk(QStringLiteral("tab %1").arg(tab), *container->PageOfTab(tab));
        }
        container->ShowPage(kOutputTab);
        CLivePage* output = container->PageOfTab(kOutputTab);
        for (const int kind : {NumDelayMetres, NumDelayFeet}) {
            ASSERT_TRUE(ShowDelayIn(*output, kind));
            walk(QStringLiteral("output tab, delay kind %1").arg(kind), *output);
        }

        CAudioOutEQDlg older;
        m_selection.nChannel = 0;
        older.Bind(&m_data, &m_selection, &m_host);
        older.SetLanguage();
        ShowActive(&older);
        older.RefreshPage();
        walk(QStringLiteral("older output-EQ dialog"), older);
    }
}

} // namespace
