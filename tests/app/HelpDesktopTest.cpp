// The help button with the desktop's real opener, which runs xdg-open from PATH: a test puts its own
// xdg-open first (or none at all) on PATH. When the desktop cannot open the page, because xdg-open is missing
// or ends with a failure, the missing-file message of the language is told once xdg-open has answered; when
// it opens the page, no message is told and xdg-open was given the help page of the language.
#include "BarViewFixture.h"

#include "app/HelpFiles.h"
#include "controls/BitButton.h"
#include "platform/ShellOpener.h"
#include "res/resource.h"
#include "support/EventWait.h"
#include "support/ModalBoxWatcher.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

// The real opener, with the answers it gave.
class AnswerLog final : public CShellOpener
{
public:
    explicit AnswerLog(std::unique_ptr<CShellOpener> real) : m_real(std::move(real)) {}

    void Open(const QString& path, Done done) override
    {
        m_real->Open(path, [this, done = std::move(done)](bool opened) {
            answers.push_back(opened);
            done(opened);
        });
    }

    std::vector<bool> answers;

private:
    std::unique_ptr<CShellOpener> m_real;
};

// PATH for one test; the one before comes back at the end of the scope.
class PathGuard
{
public:
    explicit PathGuard(const QString& path) : m_saved(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathGuard() { qputenv("PATH", m_saved); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    QByteArray m_saved;
};

class HelpDesktopTest : public BarViewTest
{
protected:
    void SetUp() override
    {
        BarViewTest::SetUp();
        SetShellOpener(nullptr); // whatever an earlier test left, the real one now
        auto log = std::make_unique<AnswerLog>(SetShellOpener(nullptr));
        answers = log.get();
        SetShellOpener(std::move(log));
        ASSERT_TRUE(bin.isValid());
    }
    void TearDown() override
    {
        SetShellOpener(nullptr);
        BarViewTest::TearDown();
    }

    // An xdg-open in the test's folder that records its arguments and ends with `status`, after `seconds`.
    void WriteXdgOpen(int status, const char* seconds = "0")
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // PATH holds the test's folder alone while the script runs: sleep is found now.
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        ASSERT_FALSE(sleep.isEmpty());
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n'%3' %4\nexit %2\n")
                         .arg(ArgumentsFile())
                         .arg(status)
                         .arg(sleep, QString::fromLatin1(seconds))
                         .toLocal8Bit());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString ArgumentsFile() const { return bin.filePath(QStringLiteral("arguments")); }
    std::optional<QString> Arguments() const
    {
        QFile file(ArgumentsFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromLocal8Bit(file.readAll());
    }

    void ClickHelp()
    {
        CBitButton* help = view.Button(IDC_HELP);
        QTest::mouseClick(help, Qt::LeftButton, {}, help->rect().center());
    }

    QTemporaryDir bin; // the only folder on PATH
    AnswerLog* answers = nullptr;
};

TEST_F(HelpDesktopTest, WhenTheDesktopCannotOpenThePageTheMessageOfTheLanguageIsTold)
{
    struct Case
    {
        const char* what;
        std::optional<int> xdgOpenStatus; // none: no xdg-open on PATH
        int language;
        const char* message;
    };
    const Case cases[] = {
        {"xdg-open fails", 3, 0, "Not Find Help File"},
        {"no xdg-open", std::nullopt, 1, "没有发现帮助文件!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notifier.rec->boxes.clear();
        answers->answers.clear();
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        QFile::remove(ArgumentsFile());
        if (c.xdgOpenStatus) {
            ASSERT_NO_FATAL_FAILURE(WriteXdgOpen(*c.xdgOpenStatus));
        }
        g_nLanguage = c.language;
        const PathGuard path(bin.path());
        ClickHelp();
        EXPECT_TRUE(notifier.rec->boxes.empty()) << "told from the event loop, not from inside the click";
        ASSERT_TRUE(PumpUntil([&] { return !notifier.rec->boxes.empty(); }));
        EXPECT_EQ(answers->answers, std::vector<bool>{false});
        EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Arguments().has_value(), c.xdgOpenStatus.has_value()) << "xdg-open ran when there was one";
    }
}

TEST_F(HelpDesktopTest, HelpPressedAgainWhileTheDesktopIsStillAtItTellsItsFailureOnce)
{
    ASSERT_NO_FATAL_FAILURE(WriteXdgOpen(3, "0.5"));
    g_nLanguage = 0;
    const PathGuard path(bin.path());
    SetNotifier(nullptr); // the program's real boxes
    struct Case
    {
        const char* what;
        bool readsTheBoxUntilAllAnswered;
    };
    for (const Case c : {Case{"the box closed at once", false}, Case{"the box open while the others fail", true}}) {
        SCOPED_TRACE(c.what);
        answers->answers.clear();
        ModalBoxWatcher boxes([&](QMessageBox&) {
            if (c.readsTheBoxUntilAllAnswered) {
                EXPECT_TRUE(PumpUntil([&] { return answers->answers.size() == 3; }));
            }
        });
        for (int i = 0; i < 3; ++i)
            ClickHelp();
        ASSERT_TRUE(PumpUntil([&] { return answers->answers.size() == 3; }));
        QCoreApplication::processEvents(); // anything the last answer queued
        ASSERT_TRUE(boxes.WaitAllClosed());
        EXPECT_EQ(answers->answers, std::vector<bool>(3, false));
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Not Find Help File")});
        EXPECT_EQ(boxes.MostOpen(), 1);
    }
    // A press once all have answered is a new request, told again.
    ModalBoxWatcher boxes;
    ClickHelp();
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 1; }));
}

TEST_F(HelpDesktopTest, WhenTheDesktopOpensThePageNothingIsTold)
{
    ASSERT_NO_FATAL_FAILURE(WriteXdgOpen(0));
    g_nLanguage = 0;
    const PathGuard path(bin.path());
    ClickHelp();
    ASSERT_TRUE(PumpUntil([&] { return !answers->answers.empty(); }));
    QCoreApplication::processEvents(); // anything the answer queued
    EXPECT_EQ(answers->answers, std::vector<bool>{true});
    EXPECT_TRUE(notifier.rec->boxes.empty());
    EXPECT_EQ(Arguments(), FindHelpFile(QStringLiteral("EN_Help.html")) + u'\n');
}

} // namespace
