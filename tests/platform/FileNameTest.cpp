// File names that are not UTF-8 reach the file system byte for byte: from the command line, and as Qt's file
// dialogs hand them back (with U+FFFD where the bytes were).
#include "platform/FileName.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

namespace {

TEST(FileName, EveryNameFromTheCommandLineGoesBackByteForByte)
{
    const char* const names[] = {
        "/tmp/room.dia",
        "/tmp/\xE4\xBC\x9A\xE8\xAE\xAE.dia", // UTF-8 Chinese
        "/tmp/\xF0\x9F\x8E\xB5 music.dia",   // a four-byte sequence
        "/tmp/\xFF\xFE.dia",                 // bytes that never start UTF-8
        "/tmp/caf\xE9.dia",                  // Latin-1
        "/tmp/\xC0\xAF.dia",                 // an overlong '/'
        "/tmp/\xED\xA0\x80.dia",             // an encoded surrogate
        "/tmp/\xE4\xBC.dia",                 // a sequence cut short
        "/tmp/\x80",                         // a lone continuation byte at the end
    };
    for (const char* bytes : names) {
        SCOPED_TRACE(bytes);
        const QString shown = FileNameFromLocal(bytes);
        EXPECT_EQ(LocalFileName(shown), std::string(bytes));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/tmp/")));
    }
    EXPECT_EQ(FileNameFromLocal("/tmp/\xE4\xBC\x9A.dia"), QString::fromUtf8("/tmp/\xE4\xBC\x9A.dia"));
    EXPECT_EQ(LocalFileName(QString::fromUtf8("/tmp/\xE4\xBC\x9A.dia")), "/tmp/\xE4\xBC\x9A.dia");
}

TEST(FileName, ANameAsAFileDialogShowsItFindsTheFileItStandsFor)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("set\xFE"));
    const std::string file = dir.File("set\xFE/prog\xFF.dia");
    WriteAll(file, {1, 2, 3});
    // Qt lists both the folder and the file with U+FFFD in place of the stray bytes.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(file));
    ASSERT_TRUE(shown.contains(QChar(0xFFFD)));
    EXPECT_EQ(LocalFileName(shown), file);
    // A new name in that folder (a save) keeps the folder's bytes.
    const QString fresh = QFile::decodeName(QByteArray::fromStdString(dir.File("set\xFE/new.dia")));
    EXPECT_EQ(LocalFileName(fresh), dir.File("set\xFE/new.dia"));

    // Two names that look the same: no guess.
    WriteAll(dir.File("twin\xFE.dia"), {1});
    WriteAll(dir.File("twin\xFD.dia"), {2});
    const std::string twin = LocalFileName(QFile::decodeName(QByteArray::fromStdString(dir.File("twin\xFE.dia"))));
    EXPECT_NE(twin, dir.File("twin\xFE.dia"));
    EXPECT_NE(twin, dir.File("twin\xFD.dia"));
}

} // namespace
