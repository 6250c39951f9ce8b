// Qt's own texts in the program's language, and the program's title on message boxes.
#include "platform/AppTitle.h"
#include "platform/FileDialog.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Restores g_nLanguage when the test ends, even after a failed ASSERT, so Chinese is not left in
// force for the tests that follow.
struct LanguageGuard
{
    int saved = g_nLanguage;
    ~LanguageGuard() { g_nLanguage = saved; }
};

// Builds a new box on each call, because the tests show that a button's text follows the language
// in force when the box is made.
QString ButtonText(QMessageBox::StandardButton which)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(which)->text();
}

TEST(QtTranslations, StandardButtonsFollowTheLanguageInForceWhenTheBoxIsMade)
{
    LanguageGuard guard;
    const QString englishYes = ButtonText(QMessageBox::Yes);
    {
        // The translations stay installed only while this object lives; the closing brace below
        // removes them.
        const auto translations = InstallQtTranslations();
        ASSERT_FALSE(translations->isEmpty()) << "Qt's Chinese catalogue is missing (scripts/install-deps)";
        g_nLanguage = 1;
        EXPECT_EQ(ButtonText(QMessageBox::Yes), QString::fromUtf8("是(&Y)"));
        EXPECT_EQ(ButtonText(QMessageBox::No), QString::fromUtf8("否(&N)"));
        EXPECT_EQ(ButtonText(QMessageBox::Ok), QString::fromUtf8("确定"));
        EXPECT_EQ(ButtonText(QMessageBox::Cancel), QString::fromUtf8("取消"));
        // With the catalogue still installed, language 0 gives English again, so each new box
        // checks g_nLanguage rather than keeping what was installed.
        g_nLanguage = 0;
        EXPECT_EQ(ButtonText(QMessageBox::Yes), englishYes);
        EXPECT_EQ(ButtonText(QMessageBox::Cancel), QStringLiteral("Cancel"));
        // Switching back to 1 shows that the choice works in both directions for as long as the
        // translations are installed.
        g_nLanguage = 1;
        EXPECT_EQ(ButtonText(QMessageBox::No), QString::fromUtf8("否(&N)"));
    }
    // Gone with its object: nothing of it stays behind for later code.
    EXPECT_EQ(ButtonText(QMessageBox::Yes), englishYes);
}

TEST(QtTranslations, TheFileDialogsHaveTitlesAndButtonsInBothLanguages)
{
    LanguageGuard guard;
    const auto translations = InstallQtTranslations();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        int language;
        bool save;
        const char* title;
        const char* cancel;
    };
    // Covers both dialogs in both languages; the Cancel text is the same for Open and Save.
    const Case cases[] = {
        {0, false, "Open", "Cancel"},
        {0, true, "Save As", "Cancel"},
        {1, false, "打开", "取消"},
        {1, true, "另存为", "取消"},
    };
    for (const Case& c : cases) {
        g_nLanguage = c.language;
        // Declared fresh for each case, so a dialog the timer never finds leaves them empty and
        // the case fails instead of reusing the last case's text.
        QString title, cancel;
        // Reads the dialog once it runs, then closes it as the user's Cancel would.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            // The timer fires every 10 ms; until the modal file dialog is up, nothing is read and
            // the next tick tries again.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                cancel = box->button(QDialogButtonBox::Cancel)->text();
            // Rejecting acts as Cancel, so the getter below returns an empty name.
            dialog->reject();
        });
        look.start(10);
        const QString filter = QStringLiteral("All files (*.dia)");
        const QString chosen = c.save ? FileDialogs().GetSaveFileName(nullptr, dir.path(), filter)
                                      : FileDialogs().GetOpenFileName(nullptr, dir.path(), filter);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.language << c.save;
        EXPECT_EQ(cancel, QString::fromUtf8(c.cancel)) << c.language << c.save;
    }
}

TEST(QtTranslations, MessageBoxesCarryTheProgramsTitle)
{
    LanguageGuard guard;
    NotifierGuard notifier;
    // The same bilingual call is made in both languages, so boxes[0] and boxes[1] show that the
    // caption does not depend on the language.
    for (const int language : {0, 1}) {
        g_nLanguage = language;
        MessageBox2(nullptr, "File read Error", "文件读取错误");
    }
    // A caption passed in takes the place of the program title.
    MessageBox(nullptr, QStringLiteral("x"), MbIcon::None, QMessageBox::Ok, QStringLiteral("Own caption"));
    ASSERT_EQ(notifier.rec->boxes.size(), 3u);
    EXPECT_EQ(notifier.rec->boxes[0].caption, QStringLiteral("Sonavelt V6.4.0"));
    EXPECT_EQ(notifier.rec->boxes[1].caption, QString::fromUtf8(kAppTitle));
    EXPECT_EQ(notifier.rec->boxes[2].caption, QStringLiteral("Own caption"));
}

} // namespace
