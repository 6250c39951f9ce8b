// The whole program started inside a benchmark, for benchmarks that measure it as the user meets it.
#pragma once

#include "BenchApp.h"
#include "app/Audio.h"
#include "app/AudioView.h"
#include "model/DataDefine.h"
#include "model/SystemTables.h"
#include "platform/Language.h"
#include "res/resource.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <memory>

// The program as main() starts it, inside the benchmarks' application (BenchApp.h), its main window shown and
// painted on the offscreen platform; gone with this object. View() is null when the program did not start.
class BenchProgram
{
public:
    explicit BenchProgram(int language)
    {
        BenchApplication();
        g_nLanguage = language;
        g_curPage = CPageSelection{};
        m_app = std::make_unique<CAudioApp>(m_argc, m_argv);
        if (!m_app->InitInstance() || View() == nullptr)
            return; // View() tells the caller
        QWidget* main = View()->window();
        for (int i = 0; i < 40 && !(main->windowHandle() && main->windowHandle()->isExposed()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        Settle();
    }
    ~BenchProgram()
    {
        m_app.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    CAudioView* View() const { return m_app->View(); }

    // Whatever the last step left to paint is painted.
    static void Settle() { QApplication::processEvents(); }

    void Visit(int page)
    {
        View()->OnPageButton(IDC_PAGE_FIRST + page);
        Settle();
    }

    // The settings dialog's language button: the other language, stored in the system record, applied.
    void SwitchLanguage()
    {
        g_nLanguage = g_nLanguage == 0 ? 1 : 0;
        g_sysSettings[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
        View()->ApplyLanguage();
        Settle();
    }

private:
    int m_argc = 1;
    char m_name[9] = "sonavelt";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<CAudioApp> m_app;
};
