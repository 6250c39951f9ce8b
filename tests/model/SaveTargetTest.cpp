// Saving over targets the user may not replace: files of others, read-only files, links and special files.
// The permission cases run as an ordinary user (root may write anything).
#include "model/AudioDoc.h"
#include "model/ProgramSerialize.h"
#include "support/TempFiles.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> Stored(const CAudioDoc& doc)
{
    ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.Bytes();
}

struct Target
{
    const char* name;
    mode_t mode;
    bool ownedByUser; // else by root (only when the test runs as root)
};

TEST(SaveTarget, FilesTheUserMayNotWriteAreRefusedAndLeftAsTheyWere)
{
    const auto user = UnprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user to run the save as";
    TempDir dir;
    // The folder is the user's: only the file's own protection stands in the way of a rename.
    ASSERT_EQ(::chown(dir.Path().c_str(), user->uid, user->gid), 0);
    const std::vector<BYTE> old(100, 0xEE);
    const bool root = ::geteuid() == 0;
    std::vector<Target> targets = {{"readonly.dia", 0444, true}, {"mine.dia", 0640, true}};
    if (root)
        targets.push_back({"others.dia", 0644, false});
    for (const Target& t : targets) {
        WriteAll(dir.File(t.name), old);
        ASSERT_EQ(::chmod(dir.File(t.name).c_str(), t.mode), 0);
        if (t.ownedByUser) {
            ASSERT_EQ(::chown(dir.File(t.name).c_str(), user->uid, user->gid), 0);
        }
    }
    const auto results = RunUnprivileged([&] {
        CAudioDoc doc;
        std::string out;
        for (const Target& t : targets)
            out += doc.SaveProgram(dir.File(t.name)) == FileError::None ? 'y' : 'n';
        return out;
    });
    if (!results)
        GTEST_SKIP() << "could not drop privileges for the save";
    EXPECT_EQ(*results, root ? "nyn" : "ny");
    CAudioDoc doc;
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        struct stat st{};
        ASSERT_EQ(::stat(dir.File(t.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, t.mode);
        EXPECT_EQ(st.st_uid, t.ownedByUser ? user->uid : 0u);
        EXPECT_EQ(ReadAll(dir.File(t.name)), std::string_view(t.name) == "mine.dia" ? Stored(doc) : old);
    }
    EXPECT_EQ(dir.EntryCount(), targets.size()) << "no temporary file is left behind";
}

TEST(SaveTarget, ALinkIsWrittenThroughToItsTargetWhichKeepsItsMode)
{
    TempDir dir;
    fs::create_directory(dir.File("real"));
    const std::string real = dir.File("real/prog.dia");
    WriteAll(real, std::vector<BYTE>(100, 0xEE));
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    // A relative link, reached through a second link; and one whose file does not exist yet.
    fs::create_symlink("real/prog.dia", dir.File("link.dia"));
    fs::create_symlink("link.dia", dir.File("link2.dia"));
    fs::create_symlink("real/new.dia", dir.File("dangling.dia"));
    CAudioDoc doc;
    ASSERT_EQ(doc.SaveProgram(dir.File("link2.dia")), FileError::None);
    ASSERT_EQ(doc.SaveProgram(dir.File("dangling.dia")), FileError::None);
    EXPECT_TRUE(fs::is_symlink(dir.File("link.dia")));
    EXPECT_TRUE(fs::is_symlink(dir.File("link2.dia")));
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.dia")));
    EXPECT_EQ(ReadAll(real), Stored(doc));
    EXPECT_EQ(ReadAll(dir.File("real/new.dia")), Stored(doc));
    struct stat st{};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::directory_entry(dir.File("real")).is_directory(), true);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("real")), fs::directory_iterator()), 2);

    // A loop of links leads nowhere.
    fs::create_symlink("loop-b.dia", dir.File("loop-a.dia"));
    fs::create_symlink("loop-a.dia", dir.File("loop-b.dia"));
    EXPECT_EQ(doc.SaveProgram(dir.File("loop-a.dia")), FileError::CannotWrite);
}

TEST(SaveTarget, TargetsThatAreNotRegularFilesAreRefused)
{
    TempDir dir;
    const std::string fifo = dir.File("pipe.dia");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_directory(dir.File("folder.dia"));
    fs::create_symlink("pipe.dia", dir.File("to-pipe.dia"));
    CAudioDoc doc;
    const auto presets = g_aPresets; // a preset save forces fields into the table itself
    for (const char* name : {"pipe.dia", "folder.dia", "to-pipe.dia"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(doc.SaveProgram(dir.File(name)), FileError::CannotWrite);
        EXPECT_EQ(doc.SavePresetTable(dir.File(name)), FileError::CannotWrite);
    }
    g_aPresets = presets;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir.File("folder.dia")));
    EXPECT_TRUE(fs::is_symlink(dir.File("to-pipe.dia")));
    EXPECT_EQ(dir.EntryCount(), 3u);
}

} // namespace
