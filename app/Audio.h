// The application object: start-up in its fixed order, the frames, and shutdown.
#pragma once

#include <QStringList>

#include <QString>

#include <memory>
#include <string>

class QApplication;
class CAudioDoc;
class CQtTranslations;
class CVectorStateFilter;
class CAudioView;
class CMainFrame;

// Organisation under which the recent-file list is kept.
inline constexpr const char* kSettingsKey = "Local AppWizard-Generated Applications";
inline constexpr int kRecentFileCount = 4;

class CAudioApp
{
public:
    // argv[0] is the program; the rest is the command line.
    CAudioApp(int& argc, char** argv);
    ~CAudioApp();

    // Start-up; false ends the program (a registration switch, or a step that failed).
    bool InitInstance();
    // The message loop.
    int Run();
    int ExitInstance();
    void OnAppAbout();

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    CAudioDoc* Document() const { return m_pDocument.get(); }
    CAudioView* View() const;

    // The command line after the program name, as one string.
    const std::string& CommandLine() const { return m_strCmdLine; }
    // The program file named on the command line, empty when none is.
    QString CommandLineFile() const;

private:
    bool InitATL();
    bool ProcessShellCommand();

    int& m_argc;
    char** m_argv;
    std::string m_strCmdLine;
    std::unique_ptr<QApplication> m_pOwnApp; // none when a QApplication exists already
    std::unique_ptr<CQtTranslations> m_pQtTranslations;
    std::unique_ptr<CVectorStateFilter> m_pVectorState;
    std::unique_ptr<CAudioDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
