// Program (.dia) and preset (.diaAll) files through the view: round trips in temporary folders with the
// file-dialog stand-in, the question before an overwrite, and bad files that change nothing.
#include "BarViewFixture.h"

#include "app/DisplayDlg.h"
#include "model/Archive.h"
#include "model/AudioDoc.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ProgramSerialize.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Dialogs are answered in order from seams.dialogs->answers, and message boxes are recorded by
// notifier, so each test reads what was shown and what was written in its own temporary folder.
class ProgramFilesTest : public BarViewTest
{
protected:
    void SetUp() override
    {
        BarViewTest::SetUp();
        // Tests start disconnected, so import and export touch only files and the document. The
        // tests that need a link set m_nConnected themselves.
        view.m_nConnected = 0;
        ASSERT_TRUE(dir.isValid());
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that can't be opened reads as an empty array, so a missing file compares as
        // empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // Truncate, so a shorter write leaves no tail of an earlier file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The program as a file would carry it.
    Bytes ProgramBytes()
    {
        // The file export writes the same bytes as this, so comparing these bytes shows whether an
        // import restored every field.
        ArchiveWriter ar;
        Serialize(ar, doc.GetData());
        return ar.Bytes();
    }

    // A program that differs from a new one in places the view reads after an import.
    void EditProgram()
    {
        CAudio_Data& data = doc.GetData();
        data.SetProgramName("Room 7");
        // Inputs 0 and 1 are cleared so that only input 2 carries a source (0x21), along with FBX
        // mode 3; after an import the view is expected to take both up.
        data.GetInData(0)->SetSourceSelector(0x00);
        data.GetInData(1)->SetSourceSelector(0x00);
        data.GetInData(2)->SetFbxMode(3);
        data.GetInData(2)->SetSourceSelector(0x21);
        data.GetOutData(4)->SetGain(45);
    }

    SeamGuard seams;
    QTemporaryDir dir;
};

TEST_F(ProgramFilesTest, AnExportedProgramImportsBackIntoTheSameObjects)
{
    EditProgram();
    const Bytes saved = ProgramBytes();
    CAudio_OutData* const output = doc.GetData().GetOutData(4);

    // The answer "room" has no extension; the export must write room.dia and no file named room.
    seams.dialogs->answers = {Path("room")};
    view.ExportPreset();
    ASSERT_TRUE(QFile::exists(Path("room.dia")));
    EXPECT_FALSE(QFile::exists(Path("room")));
    EXPECT_EQ(seams.dialogs->shown.back().filter, "All files (*.dia)");

    // Back to a new program, then import the file.
    CAudio_Data fresh;
    // The document is reset in place from a new program rather than replaced, so the identity
    // check on output 4 after the import means something.
    AssignFileValues(doc.GetData(), fresh);
    ASSERT_NE(ProgramBytes(), saved);
    // Cleared, so the value the import sets can be seen.
    g_sysSettings[kSysSourceByte] = 0;
    seams.dialogs->answers = {Path("room.dia")};
    view.ImportPreset();

    // The import restores every byte, keeps the same objects, and leaves the view with FBX mode 3,
    // source byte 0x21, m_bySource 1 and m_byHdmi 2.
    EXPECT_EQ(ProgramBytes(), saved);
    EXPECT_EQ(doc.GetData().GetOutData(4), output) << "the objects keep their identity";
    EXPECT_EQ(view.m_nFbxMode, 3);
    EXPECT_EQ(g_sysSettings[kSysSourceByte], 0x21);
    EXPECT_EQ(view.m_bySource, 1);
    EXPECT_EQ(view.m_byHdmi, 2);
    EXPECT_TRUE(notifier.rec->boxes.empty());
    EXPECT_EQ(view.GetCommand()->GetCount(), 0) << "nothing is sent without a link";
}

// Qt's dialogs show stray bytes of a name as U+FFFD; the file chosen is still the one read and written.
TEST_F(ProgramFilesTest, FilesWhoseNamesAreNotUtf8AreImportedAndExported)
{
    EditProgram();
    const Bytes saved = ProgramBytes();
    // The name is raw bytes: the folder's local encoding, then "room", byte 0xFF and ".dia". That
    // is not valid UTF-8.
    const std::string bytes = QFile::encodeName(dir.path()).toStdString() + "/room\xFF.dia";
    WriteAll(bytes, saved);
    // This is the string a dialog would return; the stray byte shows as U+FFFD, yet import and
    // export must reach the file with the raw name.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(bytes));
    CAudio_Data fresh;
    AssignFileValues(doc.GetData(), fresh);
    seams.dialogs->answers = {shown};
    view.ImportPreset();
    EXPECT_TRUE(notifier.rec->boxes.empty());
    EXPECT_EQ(ProgramBytes(), saved);

    // Exporting over it asks first, then replaces that same file.
    doc.GetData().GetOutData(4)->SetGain(12);
    // The file exists, so the export asks first, and Yes replaces it.
    notifier.rec->answer = QMessageBox::Yes;
    seams.dialogs->answers = {shown};
    view.ExportPreset();
    EXPECT_EQ(notifier.rec->boxes.size(), 1u) << "the replace question";
    EXPECT_EQ(ReadAll(bytes), ProgramBytes());
}

TEST_F(ProgramFilesTest, TheExtensionIsAddedUnlessTheNameEndsInItInAnyCase)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    // The check ignores case but needs ".dia" at the very end: "room.dia.bak" gains another
    // ".dia", while "show.Dia" is kept as it is.
    const Case cases[] = {
        {"room", "room.dia"},
        {"ROOM.DIA", "ROOM.DIA"},
        {"room.dia.bak", "room.dia.bak.dia"},
        {"show.Dia", "show.Dia"},
    };
    for (const Case& c : cases) {
        seams.dialogs->answers = {Path(c.chosen)};
        view.ExportPreset();
        EXPECT_TRUE(QFile::exists(Path(c.written))) << c.chosen;
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(ProgramFilesTest, ExportAsksBeforeReplacingAFileAndKeepsItOnNo)
{
    Write(Path("room.dia"), "old contents");
    EditProgram();

    // "room" becomes room.dia before the check, so the question comes although "room" does not exist.
    notifier.rec->answer = QMessageBox::No;
    seams.dialogs->answers = {Path("room")};
    view.ExportPreset();
    ASSERT_EQ(notifier.rec->boxes.size(), 1u);
    EXPECT_TRUE(notifier.rec->boxes[0].text.contains("room.dia"));
    // No keeps the old contents byte for byte.
    EXPECT_EQ(Read(Path("room.dia")), "old contents");

    notifier.rec->answer = QMessageBox::Yes;
    seams.dialogs->answers = {Path("room")};
    view.ExportPreset();
    const QByteArray written = Read(Path("room.dia"));
    EXPECT_EQ(Bytes(written.begin(), written.end()), ProgramBytes());
    // After Yes, only room.dia is left in the folder, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"room.dia"}) << "no temporary left behind";
}

TEST_F(ProgramFilesTest, ACancelledDialogDoesNothing)
{
    // An empty answer stands for a cancelled dialog: neither call writes a file or shows a box.
    seams.dialogs->answers = {QString()};
    view.ExportPreset();
    seams.dialogs->answers = {QString()};
    view.ImportPreset();
    EXPECT_TRUE(notifier.rec->boxes.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ProgramFilesTest, ABadImportChangesNothingAndSaysSo)
{
    EditProgram();
    seams.dialogs->answers = {Path("room")};
    view.ExportPreset();
    const QByteArray whole = Read(Path("room.dia"));
    // A file cut in half, an empty file and a missing file must each fail the read.
    Write(Path("cut.dia"), whole.left(whole.size() / 2));
    Write(Path("empty.dia"), QByteArray());

    CAudio_Data fresh;
    AssignFileValues(doc.GetData(), fresh);
    const Bytes before = ProgramBytes();
    // A source byte and a link are set so that a partial import would show, either as a changed
    // byte or as a queued frame.
    g_sysSettings[kSysSourceByte] = 0x13;
    view.m_nConnected = 1;

    for (const char* name : {"cut.dia", "empty.dia", "missing.dia"}) {
        notifier.rec->boxes.clear();
        seams.dialogs->answers = {Path(name)};
        view.ImportPreset();
        // Each bad file gives exactly the one read-error box and leaves the program bytes
        // unchanged.
        EXPECT_EQ(notifier.rec->Texts(), QStringList{"File read Error"}) << name;
        EXPECT_EQ(ProgramBytes(), before) << name;
    }
    EXPECT_EQ(g_sysSettings[kSysSourceByte], 0x13);
    EXPECT_EQ(view.m_nFbxMode, 0);
    EXPECT_EQ(view.GetCommand()->GetCount(), 0);
}

TEST_F(ProgramFilesTest, AnUnwritableTargetReportsTheWriteError)
{
    // The folder doesn't exist, so the write fails. The program export and the preset-table export
    // each add one box with the same text.
    seams.dialogs->answers = {Path("no/such/folder/room")};
    view.ExportPreset();
    EXPECT_EQ(notifier.rec->Texts(), QStringList{"MusicFile Write Error"});
    seams.dialogs->answers = {Path("no/such/folder/all")};
    view.ExportAllPresets();
    EXPECT_EQ(notifier.rec->Texts(), (QStringList{"MusicFile Write Error", "MusicFile Write Error"}));
}

TEST_F(ProgramFilesTest, AnImportWhileConnectedWritesTheProgramAsTheCurrentOne)
{
    EditProgram();
    seams.dialogs->answers = {Path("room")};
    view.ExportPreset();
    // English, so the notice compares with the English text.
    g_nLanguage = 0;
    view.m_nConnected = 1;
    seams.dialogs->answers = {Path("room.dia")};
    view.ImportPreset();

    // Queued is not saved: the confirmation waits for the processor.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifier.rec->Texts().isEmpty());
    const auto frames = TakeFrames();
    // Two frames are queued: first the system source frame carrying 0x21, then the program write,
    // with command 0xA7 at offset 5 and preset 0 at offset 7.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], SystemFrame(SYS_SOURCE, {0x21, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames[1][5], 0xA7);
    EXPECT_EQ(frames[1][7], 0) << "preset 0: the current program";
    // Taken off the queue unanswered, as a link that gives up does: the save failed.
    QCoreApplication::processEvents();
    EXPECT_EQ(notifier.rec->Texts(), QStringList{"The data was not saved to the device!"});
}

// ---- Preset tables ----

void NamePreset(int n, const char* name)
{
    // The whole field is zero-filled first, so a name shorter than kPresetNameSize ends in a zero
    // and leaves no tail of an earlier name.
    BYTE* bytes = PresetNameBytes(n);
    std::memset(bytes, 0, kPresetNameSize);
    std::memcpy(bytes, name, std::strlen(name));
}

TEST_F(ProgramFilesTest, APresetTableRoundTripsThroughItsFile)
{
    // Records as a program encodes them, so every field is within its range.
    CAudio_Data program;
    for (int i = 0; i < 3; ++i)
        program.GetInData(i)->SetSourceSelector(0x12);
    program.GetOutData(2)->SetGain(12);
    program.GatherDevicePreset();
    // Every preset slot gets the same valid image, then two of them are renamed.
    g_aPresets.fill(program.GetDeviceImage());
    NamePreset(4, "Party");
    NamePreset(20, "Late");
    seams.dialogs->answers = {Path("club")};
    view.ExportAllPresets();
    EXPECT_EQ(seams.dialogs->shown.back().filter, "*.diaAll");
    const QByteArray first = Read(Path("club.diaAll"));
    // A table file always has the fixed size kPresetFileSize.
    ASSERT_EQ(first.size(), static_cast<qsizetype>(kPresetFileSize));

    // Cleared, so the names that come back can only come from the file.
    g_aPresets = {};
    seams.dialogs->answers = {Path("club.diaAll")};
    view.ImportAllPresets();
    EXPECT_STREQ(reinterpret_cast<const char*>(PresetNameBytes(4)), "Party");
    EXPECT_STREQ(reinterpret_cast<const char*>(PresetNameBytes(20)), "Late");
    EXPECT_TRUE(notifier.rec->boxes.empty());
    EXPECT_EQ(view.GetCommand()->GetCount(), 0);

    // Exporting the imported table again must give the same bytes, so the import lost nothing the
    // file holds.
    seams.dialogs->answers = {Path("again.diaAll")};
    view.ExportAllPresets();
    EXPECT_EQ(Read(Path("again.diaAll")), first);
}

TEST_F(ProgramFilesTest, ATruncatedPresetTableChangesNothing)
{
    seams.dialogs->answers = {Path("club")};
    view.ExportAllPresets();
    const QByteArray whole = Read(Path("club.diaAll"));
    // One byte short of a whole table.
    Write(Path("cut.diaAll"), whole.left(whole.size() - 1));

    NamePreset(1, "Keep");
    const auto before = g_aPresets;
    // Connected, so an import that went on despite the error would queue frames.
    view.m_nConnected = 1;
    seams.dialogs->answers = {Path("cut.diaAll")};
    view.ImportAllPresets();
    EXPECT_EQ(g_aPresets, before);
    EXPECT_EQ(notifier.rec->Texts(), QStringList{"File read Error"});
    EXPECT_EQ(view.GetCommand()->GetCount(), 0);
}

TEST_F(ProgramFilesTest, APresetImportWhileConnectedQueuesFortyFramesAndShowsTheNotice)
{
    NamePreset(7, "Seven");
    seams.dialogs->answers = {Path("club")};
    view.ExportAllPresets();
    view.m_nConnected = 1;
    // Busy starts at 0, so the 1 the import sets can be seen.
    view.m_nBusy = 0;
    seams.dialogs->answers = {Path("club.diaAll")};
    view.ImportAllPresets();

    CCommand* command = view.GetCommand();
    // Each preset takes two frames, a name frame and then an image write, so 40 frames means
    // kPresetCount is 20.
    ASSERT_EQ(command->GetCount(), 40);
    EXPECT_EQ(view.m_nBusy, 1);
    EXPECT_EQ(view.BusyNotice()->m_pBusy, &view.m_nBusy);
    EXPECT_TRUE(view.BusyNotice()->isVisible());
    for (int n = 1; n <= kPresetCount; ++n) {
        // The name frame has 0xA1 at byte 5, 5 at byte 6 and the preset number at byte 7, and
        // carries the name from byte 12.
        const Bytes name = command->GetHead()->GetFrame();
        EXPECT_EQ(name[5], 0xA1);
        EXPECT_EQ(name[6], 5);
        EXPECT_EQ(name[7], n);
        command->RemoveHead();
        const CSendData* image = command->GetHead();
        // The image write goes to the same preset and waits long. Only the twentieth is marked as
        // the batch's last write.
        EXPECT_EQ(image->GetCommand(), 0xA7);
        EXPECT_EQ(image->GetFrame()[7], n);
        EXPECT_TRUE(image->IsLongWait());
        EXPECT_EQ(image->IsLastWrite(), n == kPresetCount);
        if (n == 7) {
            EXPECT_EQ(std::memcmp(name.data() + 12, "Seven", 5), 0);
        }
        command->RemoveHead();
    }
    // The batch's last frame left the queue (dropped here): the busy period is over.
    EXPECT_EQ(view.m_nBusy, 0);
}

} // namespace
