// sonavelt-screenshots DIR: renders the main window on each of the twelve pages in Chinese and in English
// to DIR/main-<language>-page<NN>.png, and the busy notice, the About box and the Connect dialog to
// DIR/busy-<language>.png, DIR/about-<language>.png and DIR/connect-<language>.png, and the preset-group
// dialog in both modes to DIR/presets-<call|save>-<language>.png and the settings dialog to
// DIR/settings-<language>.png. The pages show a tuned program.
#include "app/AboutDlg.h"
#include "app/Audio.h"
#include "app/AudioView.h"
#include "app/DisplayDlg.h"
#include "app/MainFrm.h"
#include "app/ConnectDlg.h"
#include "app/SetupDlg.h"
#include "app/SystemDlg.h"
#include "app/tool/ScreenshotProgram.h"
#include "model/DataDefine.h"
#include "platform/Language.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

// DIR defaults to "screenshots"; the first failed directory or file returns 1, keeping the files
// already written.
int main(int argc, char** argv)
{
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    // The application gets only the program name, not DIR.
    int appArgc = 1;
    CAudioApp theApp(appArgc, argv);
    if (!theApp.InitInstance())
        return 1;
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "sonavelt-screenshots: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    CAudioView* view = theApp.View();
    // Tuned before any capture, so every page in both languages shows the same program.
    TuneScreenshotProgram(*view->m_pAudioData);
    int written = 0;
    // Grabs the widget into a pixmap, writes it to the file and counts each success; a write
    // failure is reported on stderr.
    const auto save = [&](QWidget* w, const QString& file) {
        if (!w->grab().save(file)) {
            std::fprintf(stderr, "sonavelt-screenshots: cannot write %s\n", qPrintable(file));
            return false;
        }
        ++written;
        return true;
    };
    // Chinese (1) first, then English (0); the global is set before ApplyLanguage refreshes the
    // view.
    for (const int language : {1, 0}) {
        g_nLanguage = language;
        view->ApplyLanguage();
        const QString lang = language == 0 ? QStringLiteral("en") : QStringLiteral("zh");
        if (!save(view->BusyNotice(), QStringLiteral("%1/busy-%2.png").arg(dir, lang)))
            return 1;
        // The dialogs are constructed after the switch, one set per language, and destroyed at the
        // end of each pass.
        CAboutDlg about(theApp.MainFrame());
        if (!save(&about, QStringLiteral("%1/about-%2.png").arg(dir, lang)))
            return 1;
        CConnectDlg connect;
        if (!save(&connect, QStringLiteral("%1/connect-%2.png").arg(dir, lang)))
            return 1;
        CSetupDlg settings(*view, *view->m_pAudioData);
        if (!save(&settings, QStringLiteral("%1/settings-%2.png").arg(dir, lang)))
            return 1;
        for (const int mode : {CSystemDlg::kCall, CSystemDlg::kSave}) {
            CSystemDlg presets(*view, mode);
            const QString name = mode == CSystemDlg::kCall ? QStringLiteral("call") : QStringLiteral("save");
            if (!save(&presets, QStringLiteral("%1/presets-%2-%3.png").arg(dir, name, lang)))
                return 1;
        }
        // Page 3 in English is written as main-en-page03.png; processEvents handles the switch's
        // posted events before the grab.
        for (int page = 0; page < 12; ++page) {
            view->SelectPage(page);
            QApplication::processEvents();
            const QString file =
                QStringLiteral("%1/main-%2-page%3.png").arg(dir, lang).arg(page, 2, 10, QLatin1Char('0'));
            if (!save(theApp.MainFrame(), file))
                return 1;
        }
    }
    // A full run writes 36 files: per language, busy, about, connect, settings, two preset modes
    // and twelve pages.
    std::printf("%d screenshots in %s\n", written, qPrintable(dir));
    theApp.ExitInstance();
    return 0;
}
