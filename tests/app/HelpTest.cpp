// Help opens the page of the current language from beside the program, through the opener stand-in.
#include "BarViewFixture.h"

#include "app/HelpFiles.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test reaches the help opener through `seams`: its `opened` list records every path handed
// over, and its `succeed` flag sets the answer.
class HelpTest : public BarViewTest
{
protected:
    SeamGuard seams;
};

TEST_F(HelpTest, OpensThePageOfTheCurrentLanguageBesideTheProgram)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    struct Case
    {
        int language;
        const char* file;
        const char* marker;
    };
    const Case cases[] = {
        {0, "EN_Help.html", "lang=\"en\""}, {1, "CH_Help.html", "lang=\"zh-CN\""}, {5, "EN_Help.html", "lang=\"en\""}};
    for (const Case& c : cases) {
        g_nLanguage = c.language;
        // Cleared per case, so a size of 1 proves a single open for this language's `OnHelp` call.
        seams.opener->opened.clear();
        view.OnHelp();
        ASSERT_EQ(seams.opener->opened.size(), 1) << c.language;
        const QString path = seams.opener->opened[0];
        // Comparing absolute paths lets a relative or differently spelled path still match the
        // file beside the program.
        EXPECT_EQ(QFileInfo(path).absoluteFilePath(), programDir.absoluteFilePath(c.file));
        QFile page(path);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray text = page.readAll();
        EXPECT_TRUE(text.contains(c.marker)) << c.file;
        EXPECT_TRUE(text.contains("sonavelt-peer")) << c.file;
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(HelpTest, TheCurrentDirectoryIsNeverSearched)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // `ZZ_Help.html` exists only in the current directory, so an empty result for it shows that
    // folder is not searched; the `EN_Help.html` decoy must lose to the copy beside the program.
    for (const char* name : {"EN_Help.html", "ZZ_Help.html"}) {
        QFile decoy(elsewhere.filePath(name));
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    }
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_EQ(FindHelpFile("EN_Help.html"),
              QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("EN_Help.html"));
    EXPECT_EQ(FindHelpFile("ZZ_Help.html"), QString());
    QDir::setCurrent(saved);
    EXPECT_FALSE(HelpFolders().contains(elsewhere.path()));
}

TEST_F(HelpTest, AFailedOpenShowsTheMessageOfTheLanguage)
{
    seams.opener->succeed = false;
    g_nLanguage = 0;
    // With the open failing, each call tells one message, in the language set just before it.
    view.OnHelp();
    g_nLanguage = 1;
    view.OnHelp();
    EXPECT_EQ(notifier.rec->Texts(), (QStringList{"Not Find Help File", QString::fromUtf8("没有发现帮助文件!")}));
}

} // namespace
