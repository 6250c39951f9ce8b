#include "app/Audio.h"

#include "app/AboutDlg.h"
#include "model/AudioDoc.h"
#include "app/AudioModule.h"
#include "app/AudioView.h"
#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "model/SystemTables.h"
#include "platform/FileName.h"
#include "platform/HeldPress.h"
#include "platform/QtTranslations.h"
#include "platform/VectorStateFilter.h"
#include "res/BitmapSet.h"

#include <QApplication>

CAudioApp::CAudioApp(int& argc, char** argv) : m_argc(argc), m_argv(argv)
{
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            m_strCmdLine += ' ';
        m_strCmdLine += argv[i];
    }
}

CAudioApp::~CAudioApp() = default;

namespace {

// Start values of the process-wide tables: volume maxima 50, current and start volumes 0, mode Sing,
// source 0, and every device ID available.
void FillStartValues()
{
    for (const std::size_t first : {kSysEffectVolumeByte, kSysMicVolumeByte, kSysMusicVolumeByte}) {
        g_sysSettings[first] = kVolumeMax;
        g_sysSettings[first + 1] = 0;
        g_sysSettings[first + 2] = 0;
    }
    g_sysSettings[kSysModeByte] = 0;
    g_sysSettings[kSysSourceByte] = 0;
    ResetDeviceIds();
}

} // namespace

QString CAudioApp::CommandLineFile() const
{
    // Options start with '-'; anything else names a program file (a Linux path may start with '/').
    for (int i = 1; i < m_argc; ++i)
        if (m_argv[i] != nullptr && m_argv[i][0] != '-' && m_argv[i][0] != '\0')
            return FileNameFromLocal(m_argv[i]); // every byte kept: Linux names need not be UTF-8
    return {};
}

bool CAudioApp::InitATL()
{
    // Nothing is registered on Linux; a registration switch only ends the run before any window exists.
    return CAudioModule::FindRegistrationSwitch(m_strCmdLine) == RegSwitch::None;
}

bool CAudioApp::InitInstance()
{
    if (!InitATL())
        return false;

    if (QCoreApplication::instance() == nullptr)
        m_pOwnApp = std::make_unique<QApplication>(m_argc, m_argv);
    QCoreApplication::setOrganizationName(QString::fromUtf8(kSettingsKey));
    QCoreApplication::setApplicationName(QStringLiteral("Sonavelt"));
    m_pQtTranslations = InstallQtTranslations();
    m_pVectorState = std::make_unique<CVectorStateFilter>();
    QCoreApplication::instance()->installEventFilter(m_pVectorState.get());
    CHeldPress::Install(*QCoreApplication::instance());
    InstallBitmapSet();

    FillStartValues();
    m_pDocument = std::make_unique<CAudioDoc>();
    m_pMainWnd = std::make_unique<CMainFrame>();
    if (!ProcessShellCommand())
        return false;
    m_pMainWnd->show();
    return true;
}

bool CAudioApp::ProcessShellCommand()
{
    auto* child = new CChildFrame();
    auto* view = new CAudioView(m_pDocument.get(), child);
    child->SetView(view);
    m_pMainWnd->SetChildFrame(child);
    view->OnInitialUpdate();
    // A file named on the command line is imported like the import button does; there is no second view.
    if (const QString file = CommandLineFile(); !file.isEmpty())
        view->ImportProgramFile(file);
    return true;
}

int CAudioApp::Run() { return QApplication::exec(); }

int CAudioApp::ExitInstance() { return 0; }

CAudioView* CAudioApp::View() const
{
    return m_pMainWnd && m_pMainWnd->ChildFrame() ? m_pMainWnd->ChildFrame()->View() : nullptr;
}

void CAudioApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd.get());
    dlg.exec();
}
