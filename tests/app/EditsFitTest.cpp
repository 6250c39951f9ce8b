// Every numeric edit of the main view's twelve pages, the settings dialog and the preset-group dialog shows
// every value of its range whole, in both languages: the output page with its delay in each of its three
// units. A text wider than its box would be scrolled to its end, and the user would read a number the
// processor does not hold.
#include "BarViewFixture.h"

#include "app/SetupDlg.h"
#include "app/SystemDlg.h"
#include "support/EditsFit.h"

#include <functional>
#include <memory>

namespace {

// Shows a screen of the program and returns it, keeping a dialog it builds in `owned`.
using Show = std::function<QWidget*(CAudioView&, std::unique_ptr<QWidget>& owned)>;

struct Screen
{
    const char* name;
    Show show;
    bool hasNumericEdits = true;
};

// Page `page`; an output page shows its delay in `delayKind`.
Show Page(int page, int delayKind = NumDelayMs)
{
    return [page, delayKind](CAudioView& view, std::unique_ptr<QWidget>&) {
        view.SelectPage(page);
        QWidget* shown = view.PageDialog(page);
        if (page >= 4) {
            EXPECT_TRUE(ShowDelayIn(*shown, delayKind));
        }
        return shown;
    };
}

Show Settings()
{
    return [](CAudioView& view, std::unique_ptr<QWidget>& owned) {
        owned = std::make_unique<CSetupDlg>(view, *view.m_pAudioData);
        return owned.get();
    };
}

Show PresetGroups(int mode)
{
    return [mode](CAudioView& view, std::unique_ptr<QWidget>& owned) {
        owned = std::make_unique<CSystemDlg>(view, mode);
        return owned.get();
    };
}

const Screen kScreens[] = {
    {"home", Page(0), false},
    {"Music", Page(1)},
    {"effect", Page(2)},
    {"MIC", Page(3)},
    {"MAIN.L", Page(4)},
    {"MAIN.L, delay in metres", Page(4, NumDelayMetres)},
    {"MAIN.L, delay in feet", Page(4, NumDelayFeet)},
    {"MAIN.R", Page(5)},
    {"CEN", Page(6)},
    {"SUB", Page(7)},
    {"SURR.L", Page(8)},
    {"SURR.R", Page(9)},
    {"SURR.B.L", Page(10)},
    {"SURR.B.R", Page(11)},
    {"settings", Settings()},
    // Its one edit is the group's name.
    {"preset groups, call", PresetGroups(CSystemDlg::kCall), false},
    {"preset groups, save", PresetGroups(CSystemDlg::kSave), false},
};

class EditsFit : public BarViewTest
{};

TEST_F(EditsFit, EveryNumericEditOfThePagesAndDialogsShowsEveryValueOfItsRangeWhole)
{
    for (const int language : {0, 1}) {
        g_nLanguage = language;
        view.ApplyLanguage();
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + (language == 0 ? " in English" : " in Chinese"));
            std::unique_ptr<QWidget> owned;
            const QWidget* shown = screen.show(view, owned);
            int walked = 0;
            EXPECT_EQ(UnfitEdits(*shown, &walked).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(walked > 0, screen.hasNumericEdits) << walked << " numeric edits";
        }
    }
}

} // namespace
