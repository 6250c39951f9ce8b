// tab_shots DIR: renders the tab container on each of its thirteen tabs in Chinese and in English to
// DIR/tabs-<language>-tab<NN>.png, and the older output-EQ dialog on output 1 to DIR/older-<language>.png,
// with a program whose values differ from the defaults.
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "pages/PageHost.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"
#include "model/Filter.h"
#include "tabpages/AudioOutEQDlg.h"
#include "tabpages/EnTabCtrl.h"
#include "tabpages/VeltroDataDlg.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// Values that show every control doing something.
void FillProgram(CAudio_Data& data)
{
    // Each effect parameter is a growing share of its maximum, (i + 3)/19, with the product taken
    // before the divide.
    CAudio_EffectData* effect = data.GetEffectData(0);
    EffectFields f = effect->GetFields();
    for (std::size_t i = 0; i < f.params.size(); ++i)
        f.params[i] = static_cast<BYTE>(kEffectParamMax[i] * (i + 3) / 19);
    // Mute is cleared so the effect controls show live values.
    f.mute = false;
    effect->LoadFields(f);
    // All six outputs get values that step with the output index, so no two tabs look alike.
    for (int o = 0; o < 6; ++o) {
        CAudio_OutData* out = data.GetOutData(o);
        out->SetGain(30 + o * 3);
        out->SetDelay(o * 90);
        out->SetLimitThreshold(40 + o * 7);
        out->SetLimitAttack(o * 19);
        out->SetLimitRelease(o);
        out->SetMicLevel(static_cast<BYTE>(20 + o * 10));
        out->SetMusicLevel(static_cast<BYTE>(80 - o * 10));
        for (int b = 0; b < 6; ++b) {
            CFilter* band = out->GetFilter(b);
            // Frequencies grow as 60·(b+1)²: 60, 240, 540, 960, 1500, 2160 Hz.
            band->SetFreq(60 * (b + 1) * (b + 1));
            // Gains cycle 140, 200, 260 as b % 3 - 1 runs -1, 0, 1.
            band->SetGainIndex(200 + (b % 3 - 1) * 60);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QApplication app(argc, argv);
    // Installed before any dialog is created.
    InstallBitmapSet();
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "tab_shots: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    CAudio_Data data;
    FillProgram(data);
    CNoPageHost host;
    int written = 0;
    // Chinese (1) first, then English (0).
    for (const int language : {1, 0}) {
        g_nLanguage = language;
        const QString lang = language == 0 ? QStringLiteral("en") : QStringLiteral("zh");
        // A new container per language builds its text under the current g_nLanguage.
        CVeltroDataDlg container;
        container.Bind(&data, &host);
        container.SetMixOutput(1);
        container.show();
        for (int tab = 0; tab < CVeltroDataDlg::kTabCount; ++tab) {
            // The tab selection and the shown page are both set so the header and body agree.
            container.TabCtrl()->SetCurSel(tab);
            container.ShowPage(tab);
            // Lets pending layout and paint events run before the grab.
            QApplication::processEvents();
            const QString file =
                QStringLiteral("%1/tabs-%2-tab%3.png").arg(dir, lang).arg(tab, 2, 10, QLatin1Char('0'));
            // The first failed write stops the run with exit code 1.
            if (!container.grab().save(file)) {
                std::fprintf(stderr, "tab_shots: cannot write %s\n", qPrintable(file));
                return 1;
            }
            ++written;
        }
    }
    for (const int language : {1, 0}) {
        g_nLanguage = language;
        CPageSelection selection;
        // Channel 0 is output 1.
        selection.nChannel = 0;
        CAudioOutEQDlg older;
        older.Bind(&data, &selection, &host);
        // Language is applied after Bind, and RefreshPage runs after show, before events are
        // processed and the grab.
        older.SetLanguage();
        older.show();
        older.RefreshPage();
        QApplication::processEvents();
        const QString file =
            QStringLiteral("%1/older-%2.png").arg(dir, language == 0 ? QStringLiteral("en") : QStringLiteral("zh"));
        if (!older.grab().save(file)) {
            std::fprintf(stderr, "tab_shots: cannot write %s\n", qPrintable(file));
            return 1;
        }
        ++written;
    }
    // A full run counts kTabCount × 2 + 2 files.
    std::printf("%d screenshots in %s\n", written, qPrintable(dir));
    return 0;
}
