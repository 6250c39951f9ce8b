// Start-up: the registration switches, the frames, and the About box.
#include "app/AboutDlg.h"
#include "app/Audio.h"
#include "app/AudioModule.h"
#include "app/AudioView.h"
#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/AudioDoc.h"
#include "model/SystemTables.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

struct SwitchCase
{
    const char* commandLine;
    RegSwitch expected;
};

// Each case pairs a command line with the switch expected back. The cases show that a '-' or '/'
// may sit anywhere, and the word after it is matched without regard to case. That word must be the
// whole rest of the line: trailing text, a missing switch character, a shortened word or a path
// all give None.
TEST(RegistrationSwitch, WholeRestOfTheCommandLineMustBeTheSwitchWord)
{
    // "-a /RegServer" shows that when the first switch character is not followed by the word, a
    // later one still can be.
    const SwitchCase cases[] = {
        {"/RegServer", RegSwitch::Register},
        {"-unregserver", RegSwitch::Unregister},
        {"-UNREGSERVER", RegSwitch::Unregister},
        {"x/regSERVER", RegSwitch::Register},
        {"-a /RegServer", RegSwitch::Register},  // the second switch character matches
        {"/RegServer foo.dia", RegSwitch::None}, // text after the word
        {"RegServer", RegSwitch::None},          // no switch character
        {"/Reg", RegSwitch::None},
        {"/", RegSwitch::None},
        {"", RegSwitch::None},
        {"/home/u/prog.dia", RegSwitch::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAudioModule::FindRegistrationSwitch(c.commandLine), c.expected) << c.commandLine;
}

// FindOneOf returns the index one past the earliest character of the string that is in the set.
// "ab-c" has '-' at index 2, giving 3. In "ab/c-" the '/' at index 2 comes first, so the result is
// 3 even though '-' is listed first in the set. With no match the result is empty.
TEST(RegistrationSwitch, FindOneOfReturnsThePositionAfterTheMatch)
{
    EXPECT_EQ(CAudioModule::FindOneOf("ab-c", "-/"), 3u);
    EXPECT_EQ(CAudioModule::FindOneOf("ab/c-", "-/"), 3u);
    EXPECT_FALSE(CAudioModule::FindOneOf("abc", "-/").has_value());
}

// Runs the real program with SONAVELT_EXIT_AFTER_FIRST_PAINT, so a start that shows its window ends after
// the first paint and reports it; a start that ends before any window does not.
struct RunResult
{
    bool finished;
    int exitCode;
    QString output;
};

// Starts the built program from ../app relative to the test binary. It uses the offscreen platform
// so no display is needed, and sets the first-paint variable so a start that shows a window
// reports it and ends.
RunResult RunProgram(const QStringList& args)
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SONAVELT_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    proc.setProcessEnvironment(env);
    proc.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../app/sonavelt"), args);
    // Waits at most 60 seconds; a program still running then is killed, and its exit code and
    // output say nothing about the start.
    const bool finished = proc.waitForFinished(60000);
    if (!finished)
        proc.kill();
    return {finished, proc.exitCode(), QString::fromUtf8(proc.readAllStandardOutput())};
}

// /RegServer and -unregserver must each end with exit code 0 and never print "first-paint", so no
// window was painted.
TEST(RealProgram, RegistrationSwitchesEndTheProgramWithoutAWindow)
{
    for (const QStringList& args :
         {QStringList{QStringLiteral("/RegServer")}, QStringList{QStringLiteral("-unregserver")}}) {
        const RunResult r = RunProgram(args);
        ASSERT_TRUE(r.finished) << args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_FALSE(r.output.contains(QStringLiteral("first-paint"))) << r.output.toStdString();
    }
}

TEST(RealProgram, PlainStartAndANonMatchingSwitchShowTheWindow)
{
    // "-RegServerX" has text after the switch word, so like an empty command line it must go on to
    // paint the window.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-RegServerX")}}) {
        const RunResult r = RunProgram(args);
        ASSERT_TRUE(r.finished) << args.join(' ').toStdString();
        EXPECT_TRUE(r.output.contains(QStringLiteral("first-paint"))) << r.output.toStdString();
    }
}

TEST(StartValues, StartUpFillsTheVolumeBytesModeSourceAndDeviceIds)
{
    // Every settings byte is set to 0x33 and every device id to 0, so any value start-up leaves
    // untouched shows up as a failure.
    g_sysSettings.fill(0x33);
    g_aDeviceIds.fill(0);
    int argc = 1;
    char name[] = "sonavelt";
    char* argv[] = {name, nullptr};
    CAudioApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());

    // Bytes 7 to 15 hold three groups of {50, 0, 0}: byte 7 is 50, bytes 8 and 9 are 0, byte 10 is
    // 50, and so on.
    const BYTE volumes[] = {50, 0, 0, 50, 0, 0, 50, 0, 0};
    for (std::size_t i = 0; i < std::size(volumes); ++i)
        EXPECT_EQ(g_sysSettings[7 + i], volumes[i]) << "byte " << 7 + i;
    EXPECT_EQ(g_sysSettings[kSysModeByte], 0);
    EXPECT_EQ(g_sysSettings[kSysSourceByte], 0);
    // Device ids are numbered from 1: entry 0 holds 1 and the last entry holds kDeviceIdCount.
    for (int i = 0; i < kDeviceIdCount; ++i)
        ASSERT_EQ(g_aDeviceIds[static_cast<std::size_t>(i)], i + 1);
    // The settings are global, so the values InitInstance wrote are handed back through
    // ResetSysSettings before the next test.
    ResetSysSettings();
}

// Saves g_nLanguage when constructed and writes it back when destroyed, so a test that switches
// the language leaves it as it found it.
struct LanguageGuard
{
    int saved = g_nLanguage;
    ~LanguageGuard() { g_nLanguage = saved; }
};

TEST(Frames, MainFrameAtTheOriginWithTheViewAndNoBars)
{
    int argc = 1;
    char name[] = "sonavelt";
    char* argv[] = {name, nullptr};
    CAudioApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());

    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(0, 0));
    // The client area is the view's background, 1000 x 670; the decoration comes on top of that.
    EXPECT_EQ(frame->size(), QSize(1000, 670));
    // The minimum is the view's 1000 x 670 clipped to the screen's available area, so on a smaller
    // screen the frame can still fit.
    EXPECT_EQ(frame->minimumSize(), QSize(1000, 670).boundedTo(frame->screen()->availableGeometry().size()));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Sonavelt V6.4.0"));
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->findChildren<QMenuBar*>().isEmpty());
    EXPECT_TRUE(frame->findChildren<QStatusBar*>().isEmpty());
    EXPECT_TRUE(frame->findChildren<QToolBar*>().isEmpty());

    CChildFrame* child = frame->ChildFrame();
    ASSERT_NE(child, nullptr);
    // The child frame fills the main frame's whole client rectangle.
    EXPECT_EQ(child->geometry(), frame->rect()); // shown maximised
    ASSERT_NE(app.View(), nullptr);
    EXPECT_EQ(app.View()->size(), QSize(1000, 670));
    QCoreApplication::processEvents(); // the layout settles
    EXPECT_EQ(child->ScrollArea()->viewport()->size(), QSize(1000, 670)) << "no scroll bar at the start size";
    EXPECT_FALSE(child->ScrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(child->ScrollArea()->verticalScrollBar()->isVisible());
    // The three view globals must all point at the one view the application created.
    EXPECT_EQ(g_pView, app.View());
    EXPECT_EQ(g_pUsbView, app.View());
    EXPECT_EQ(g_pUsbNotifyView, app.View());
}

TEST(Frames, AFrameMadeLargerShowsTheViewUnstretchedAndASmallerOneScrollsIt)
{
    int argc = 1;
    char name[] = "sonavelt";
    char* argv[] = {name, nullptr};
    CAudioApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    CChildFrame* child = frame->ChildFrame();
    QScrollArea* scroll = child->ScrollArea();

    // Larger (maximised on a big screen): the view keeps its size at the top left, nothing scrolls.
    frame->setMinimumSize(0, 0);
    frame->resize(1400, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.View()->geometry(), QRect(0, 0, 1000, 670));
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

    // Smaller than the view (a small screen forced it): both bars, and the view's far corner can be reached.
    frame->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.View()->size(), QSize(1000, 670));
    ASSERT_TRUE(scroll->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Both bars are at their maximum, so the view's last pixel (999, 669) of its 1000 x 670 must
    // land on the viewport's last pixel, proving the whole view can be reached.
    const QPoint farCorner = app.View()->mapTo(scroll->viewport(), QPoint(999, 669));
    EXPECT_EQ(farCorner, QPoint(scroll->viewport()->width() - 1, scroll->viewport()->height() - 1));
}

TEST(AboutBox, CaptionByLanguageAndTheSameTitleLine)
{
    LanguageGuard guard;
    // The icon label's pixmap is checked below, so the bitmap set is installed before any dialog
    // is made.
    InstallBitmapSet();
    const struct
    {
        int language;
        const char* caption;
    } cases[] = {{0, "About"}, {1, "关于"}};
    for (const auto& c : cases) {
        g_nLanguage = c.language;
        CAboutDlg dlg;
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        auto* line = dlg.findChild<QLabel*>(QStringLiteral("id1000"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("Sonavelt V6.4.0"));
        auto* icon = dlg.findChild<QLabel*>(QStringLiteral("id128"));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        EXPECT_FALSE(icon->geometry().intersects(line->geometry()));
        // In each language every label must lie inside the dialog, and its text must fit its width
        // without being cut.
        for (const QLabel* label : dlg.findChildren<QLabel*>()) {
            EXPECT_TRUE(dlg.rect().contains(label->geometry())) << label->text().toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
}

// A command line of the program's name and one file, kept alive for the application that reads it.
struct FileCommandLine
{
    // argv points into this object's own members, so a copy would still point at the original's
    // buffers; copying is therefore deleted.
    explicit FileCommandLine(std::string path) : file(std::move(path)) {}
    FileCommandLine(const FileCommandLine&) = delete;
    FileCommandLine& operator=(const FileCommandLine&) = delete;
    int argc = 2;
    // Nine characters hold "sonavelt" and its terminating null.
    char name[9] = "sonavelt";
    std::string file;
    // Declared after name and file, so both are already built when file.data() is taken for argv.
    char* argv[3] = {name, file.data(), nullptr};
};

TEST(CommandLine, AProgramFileNamedOnTheCommandLineIsImported)
{
    NotifierGuard notifier;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + QStringLiteral("/room.dia")).toStdString();
    {
        CAudioDoc written;
        written.GetData().GetOutData(3)->SetGain(17);
        ASSERT_EQ(written.SaveProgram(path), FileError::None);
    }
    int argc = 3;
    char name[] = "sonavelt";
    // An option is placed before the file; CommandLineFile still reports the path, and it does so
    // before InitInstance runs.
    char option[] = "-style=fusion";
    std::string file = path;
    char* argv[] = {name, option, file.data(), nullptr};
    CAudioApp app(argc, argv);
    EXPECT_EQ(app.CommandLineFile(), QString::fromStdString(path));
    ASSERT_TRUE(app.InitInstance());
    // The view must show the data of the document that the file was loaded into, not a separate
    // copy.
    EXPECT_EQ(app.View()->m_pAudioData, &app.Document()->GetData()) << "one document, one view";
    EXPECT_EQ(app.Document()->GetData().GetOutData(3)->GetGain(), 17);
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST(CommandLine, AProgramFileWhoseNameIsNotUtf8IsImported)
{
    NotifierGuard notifier;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The bytes \xE9 and \xFF make the name invalid UTF-8; the path stays a raw std::string all
    // the way to argv.
    const std::string path = dir.path().toStdString() + "/caf\xE9 \xFF.dia";
    {
        CAudioDoc written;
        written.GetData().GetOutData(3)->SetGain(23);
        ASSERT_EQ(written.SaveProgram(path), FileError::None);
    }
    // The file string must outlive the application that reads argv, so it lives in the
    // FileCommandLine.
    FileCommandLine line(path);
    CAudioApp app(line.argc, line.argv);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Document()->GetData().GetOutData(3)->GetGain(), 23);
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST(CommandLine, AnUnreadableFileSaysSoAndChangesNothing)
{
    NotifierGuard notifier;
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/broken.dia")).toStdString();
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Any content the program cannot parse will do.
        f.write("not a program");
    }
    FileCommandLine line(path);
    CAudioApp app(line.argc, line.argv);
    ASSERT_TRUE(app.InitInstance());
    // A freshly made data object supplies the default gain, showing the document was left
    // unchanged.
    const CAudio_Data fresh;
    EXPECT_EQ(app.Document()->GetData().GetOutData(3)->GetGain(), fresh.GetOutData(3)->GetGain());
    // Exactly one message box is expected, with the read error text.
    ASSERT_EQ(notifier.rec->boxes.size(), 1u);
    EXPECT_EQ(notifier.rec->boxes[0].text, QStringLiteral("File read Error"));
}

} // namespace
