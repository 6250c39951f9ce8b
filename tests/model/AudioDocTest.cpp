/*
 * Tests CAudioDoc's .dia program files and its .diaAll preset tables. Stored turns a document into
 * its file bytes through Serialize, and the tests compare document state by these bytes. Edit
 * moves a value off its default in every kind of field. The offset helpers locate the input,
 * output and effect blocks and the filter records of a new-program file, so tests can patch raw
 * bytes before LoadProgramBytes. Loads must hold fields to their ranges, fail on any truncation
 * without changing anything, and keep existing objects, change flags and the device image. Saves
 * must replace the target through a new file, follow links, keep the mode and refuse other
 * targets.
 */
#include "model/AudioDoc.h"
#include "model/ProgramSerialize.h"
#include "support/TempFiles.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every test compares documents through this byte image rather than field by field.
std::vector<BYTE> Stored(const CAudioDoc& doc)
{
    ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.Bytes();
}

// Overwrites four bytes at at, low byte first, so bytes must already reach at + 4. For example,
// 3000 = 0x0BB8 is written as B8 0B 00 00.
void PutDword(std::vector<BYTE>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// Copies the double's bit pattern and writes the low half at at and the high half at at + 4,
// matching how the archive lays out a double.
void PutDouble(std::vector<BYTE>& bytes, std::size_t at, double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutDword(bytes, at, static_cast<std::uint32_t>(bits));
    PutDword(bytes, at + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Offsets in the file of a new program ("NewProgram", inputs "A"-"C", outputs "1"-"8").
constexpr std::size_t kRecord = 60;
// An input block is its one-character name with its one-byte prefix, 30 field bytes and 18 filter
// records: 2 + 30 + 18 × 60 = 1112.
constexpr std::size_t kInputSize = 1111 + 1;
// An output block is its name with prefix, 56 field bytes and 9 filter records: 2 + 56 + 9 × 60 =
// 598.
constexpr std::size_t kOutputSize = 597 + 1;
// The first input starts after "NewProgram" and its one-byte prefix, 11 bytes.
constexpr std::size_t InputAt(int i) { return 11 + kInputSize * static_cast<std::size_t>(i); }
constexpr std::size_t OutputAt(int j) { return InputAt(3) + kOutputSize * static_cast<std::size_t>(j); }
// 11 + 3 × 1112 + 8 × 598 = 8131.
constexpr std::size_t kEffectAt = OutputAt(8);
constexpr std::size_t InputFilterAt(int i, int k)
{
    return InputAt(i) + 2 + 30 + kRecord * static_cast<std::size_t>(k);
}
constexpr std::size_t OutputFilterAt(int j, int k)
{
    return OutputAt(j) + 2 + 56 + kRecord * static_cast<std::size_t>(k);
}
constexpr std::size_t EffectFilterAt(int k) { return kEffectAt + 21 + kRecord * static_cast<std::size_t>(k); }
// The effect block has 21 field bytes and 5 filter records, 21 + 300 = 321, which brings a new
// program to 8452 bytes.
static_assert(kEffectAt + 321 == 8452);

// A program with a value off its default in every kind of field a file carries.
void Edit(CAudio_Data& p)
{
    // The last two name bytes lie above 0x7F, so the round trip also carries bytes outside ASCII.
    p.SetProgramName("Karaoke \xB7\xBF");
    for (int i = 0; i < kInputCount; ++i) {
        CAudio_InData& in = *p.GetInData(i);
        InFields f = in.GetFields();
        f.storedByte1 = static_cast<BYTE>(7 + i);
        f.polarity = 0;
        f.delayIndex = 300 + i;
        f.gainIndex = 35;
        f.storedByte2 = 0xA5;
        f.storedWord = 0xCAFEF00Du;
        f.storedByte3 = 3;
        f.volume = 44;
        f.level9 = 12;
        f.selector = 0x21;
        f.mute = true;
        f.fbxMode = 3;
        f.autoDecay = 17;
        f.effectMode = {1, 2, 3, 4};
        in.LoadFields(f);
        // "Mic 1234" is eight characters, the most a name holds (see NamePrefixes).
        in.AssignName(i == 2 ? "Mic 1234" : "Music");
        CFilter& band = *in.GetFilter(5);
        // Low shelves at 150 to 152 Hz lie on the side of 2000 Hz that a load keeps (see
        // ShelvesAreHeldOnTheirSideOf2000Hz).
        band.SetType(FilterLowShelf);
        band.SetFreq(150 + i);
        band.SetGainIndex(230);
        band.SetSlope(1);
        in.GetFilter(0)->SetWidthIndex(149);
        in.GetHighPass()->SetFreq(80);
        in.GetLowPass()->SetFreq(16000);
    }
    for (int j = 0; j < kOutputCount; ++j) {
        CAudio_OutData& out = *p.GetOutData(j);
        OutFields f = out.GetFields();
        f.storedByte1 = 9;
        // A different value in each output makes a load that mixes up outputs fail the
        // comparisons.
        f.storedWord = 123456u + static_cast<unsigned>(j);
        f.storedByte2 = 0;
        f.gainIndex = 10 + j;
        f.polarity = 0;
        f.optionBits = 5;
        f.delayIndex = 500 + j;
        f.storedByte3 = 0;
        f.eqMode = 1;
        f.limitThreshold = 60;
        f.limitAttack = 100;
        f.limitRelease = 4;
        f.storedByte4 = 8;
        f.storedByte5 = 77;
        f.mixLevels = {10, 20, 30, static_cast<BYTE>(40 + j)};
        f.mixOn = {false, true, false, true};
        out.LoadFields(f);
        out.AssignName("Out" + std::to_string(j));
        out.GetFilter(6)->SetType(FilterHighShelf);
        out.GetFilter(6)->SetFreq(9000);
        out.GetFilter(2)->SetGainIndex(150 + j);
        out.GetFilter(3)->SetGeqFreq(777);
        out.GetHighPass()->SetXoverKind(1);
        out.GetHighPass()->SetSlope(2);
        out.GetHighPass()->SetFreq(120);
    }
    CAudio_EffectData& fx = *p.GetEffectData(0);
    EffectFields f = fx.GetFields();
    for (std::size_t k = 0; k < f.params.size(); ++k)
        f.params[k] = static_cast<BYTE>(k + 1);
    f.mute = false;
    f.mode = 6;
    fx.LoadFields(f);
    fx.GetFilter(1)->SetGainIndex(250);
    fx.GetHighPass()->SetFreq(80);
}

// ---- .dia ----

TEST(ProgramFile, NewProgramIs8452BytesAndReadsBackIdentical)
{
    CAudioDoc fresh;
    const auto bytes = Stored(fresh);
    ASSERT_EQ(bytes.size(), 8452u);
    // Prefix byte 10 followed by the ten characters of the default name.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 11),
              (std::vector<BYTE>{10, 'N', 'e', 'w', 'P', 'r', 'o', 'g', 'r', 'a', 'm'}));
    // Input B's block opens with the prefix 1 and its name 'B'. Output 8's name byte follows its
    // prefix at + 1.
    EXPECT_EQ(bytes[InputAt(1)], 1);
    EXPECT_EQ(bytes[InputAt(1) + 1], 'B');
    EXPECT_EQ(bytes[OutputAt(7) + 1], '8');

    CAudioDoc doc;
    Edit(doc.GetData());
    // Edit first, so the load has to overwrite every edited field. The ASSERT_NE shows the edits
    // reach the bytes.
    ASSERT_NE(Stored(doc), bytes);
    ASSERT_EQ(doc.LoadProgramBytes(bytes), FileError::None);
    // A new input's selector 0xFF is no valid selector; loading normalises it to 0x00 and nothing else.
    auto expected = bytes;
    for (int i = 0; i < kInputCount; ++i) {
        // The selector is field byte 19, after the two-byte name. Checking that it holds 0xFF
        // first guards the offset before it is rewritten.
        ASSERT_EQ(expected[InputAt(i) + 2 + 19], 0xFF);
        expected[InputAt(i) + 2 + 19] = 0x00;
    }
    EXPECT_EQ(Stored(doc), expected);
    CAudioDoc again;
    // Loading the normalised bytes and storing them again gives the same bytes, so the
    // normalisation is stable.
    ASSERT_EQ(again.LoadProgramBytes(expected), FileError::None);
    EXPECT_EQ(Stored(again), expected);
    EXPECT_EQ(doc.GetData().GetProgramName(), "NewProgram");
    EXPECT_EQ(doc.GetData().GetInData(2)->GetName(), "C");
    EXPECT_EQ(doc.GetData().GetOutData(3)->GetFields(), fresh.GetData().GetOutData(3)->GetFields());
}

TEST(ProgramFile, EditedProgramRoundTripsThroughAFile)
{
    TempDir dir;
    CAudioDoc source;
    Edit(source.GetData());
    const std::string path = dir.File("edited.dia");
    ASSERT_EQ(source.SaveProgram(path), FileError::None);
    const auto onDisk = ReadAll(path);
    EXPECT_EQ(onDisk, Stored(source));
    // Only edited.dia may remain in the folder after the save.
    EXPECT_EQ(dir.EntryCount(), 1u) << "no temporary file is left behind";

    CAudioDoc target;
    ASSERT_EQ(target.LoadProgram(path), FileError::None);
    EXPECT_EQ(Stored(target), onDisk);
    const CAudio_Data& a = source.GetData();
    const CAudio_Data& b = target.GetData();
    EXPECT_EQ(b.GetProgramName(), a.GetProgramName());
    for (int i = 0; i < kInputCount; ++i) {
        EXPECT_EQ(b.GetInData(i)->GetFields(), a.GetInData(i)->GetFields()) << i;
        EXPECT_EQ(b.GetInData(i)->GetNameBytes(), a.GetInData(i)->GetNameBytes()) << i;
    }
    for (int j = 0; j < kOutputCount; ++j)
        EXPECT_EQ(b.GetOutData(j)->GetFields(), a.GetOutData(j)->GetFields()) << j;
    EXPECT_EQ(b.GetEffectData(0)->GetFields(), a.GetEffectData(0)->GetFields());
    const CFilter& shelf = *b.GetInData(1)->GetFilter(5);
    EXPECT_EQ(shelf.GetType(), FilterLowShelf);
    EXPECT_EQ(shelf.GetFreq(), 151);
    EXPECT_EQ(shelf.GetGainIndex(), 230);
    EXPECT_EQ(shelf.GetSlope(), 1);
    // This is output 4's GEQ frequency and crossover kind as Edit set them for every output.
    EXPECT_EQ(b.GetOutData(4)->GetFilter(3)->GetGeqFreq(), 777);
    EXPECT_EQ(b.GetOutData(4)->GetFilter(CAudio_OutData::kHighPassIndex)->GetXoverKind(), 1);
    // Set while nothing was sent, the crossover comes back at its set frequency: that is what goes out.
    EXPECT_EQ(b.GetOutData(4)->GetFilter(CAudio_OutData::kHighPassIndex)->GetSentFreq(),
              a.GetOutData(4)->GetFilter(CAudio_OutData::kHighPassIndex)->GetFreq());
}

TEST(ProgramFile, NamePrefixes)
{
    CAudioDoc doc;
    CAudio_Data& p = doc.GetData();
    p.GetInData(0)->AssignName("AB");
    p.GetInData(1)->AssignName("ABCDEFGHIJ"); // held as its first 8 characters
    auto bytes = Stored(doc);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 11, bytes.begin() + 14), (std::vector<BYTE>{0x02, 0x41, 0x42}));
    // Input B starts after the 11-byte program name, input A's three-byte name "AB", 30 field
    // bytes and 18 filter records.
    const std::size_t b = 11 + 3 + 30 + 18 * kRecord;
    EXPECT_EQ(bytes[b], 8);
    EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(b) + 1,
                          bytes.begin() + static_cast<std::ptrdiff_t>(b) + 9),
              "ABCDEFGH");

    // 255 characters no longer fit the one-byte prefix, so the prefix becomes FF then 00FF low
    // byte first.
    p.SetProgramName(std::string(255, 'P'));
    bytes = Stored(doc);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), (std::vector<BYTE>{0xFF, 0xFF, 0x00, 'P'}));
    // The name grows from 11 to 3 + 255 bytes. Input A's "AB" adds 1 byte, and input B's eight
    // characters with prefix take 9 bytes instead of 2, adding 7.
    EXPECT_EQ(bytes.size(), 8452u - 11 + 3 + 255 + 1 + 7);

    CAudioDoc back;
    ASSERT_EQ(back.LoadProgramBytes(bytes), FileError::None);
    EXPECT_EQ(back.GetData().GetProgramName(), std::string(255, 'P'));
    EXPECT_EQ(back.GetData().GetInData(1)->GetName(), "ABCDEFGH");
}

TEST(ProgramFile, ReadsNamesInSixteenBitCharacters)
{
    CAudioDoc doc;
    auto bytes = Stored(doc);
    // Input A's name "A" (01 41) becomes the 16-bit-character form of "AB".
    const std::vector<BYTE> wide = {0xFF, 0xFE, 0xFF, 0x02, 'A', 0, 'B', 0};
    // A's two bytes 01 41 are replaced by the eight-byte wide form, so everything after shifts by
    // 6. The load still succeeds because each name is read by its own prefix.
    bytes.erase(bytes.begin() + InputAt(0), bytes.begin() + InputAt(0) + 2);
    bytes.insert(bytes.begin() + InputAt(0), wide.begin(), wide.end());
    ASSERT_EQ(doc.LoadProgramBytes(bytes), FileError::None);
    EXPECT_EQ(doc.GetData().GetInData(0)->GetName(), "AB");
}

TEST(ProgramFile, ShelvesAreHeldOnTheirSideOf2000Hz)
{
    CAudioDoc doc;
    auto bytes = Stored(doc);
    // A filter record holds its type DWORD at + 0 and its frequency at + 4. The patch makes input
    // A band 3 a low shelf at 3000 Hz, input C band 4 a high shelf at 500 Hz and output 6 band 0 a
    // low shelf at 1500 Hz.
    PutDword(bytes, InputFilterAt(0, 3), FilterLowShelf);
    PutDword(bytes, InputFilterAt(0, 3) + 4, 3000);
    PutDword(bytes, InputFilterAt(2, 4), FilterHighShelf);
    PutDword(bytes, InputFilterAt(2, 4) + 4, 500);
    PutDword(bytes, OutputFilterAt(5, 0), FilterLowShelf);
    PutDword(bytes, OutputFilterAt(5, 0) + 4, 1500);
    ASSERT_EQ(doc.LoadProgramBytes(bytes), FileError::None);
    // The low shelf above 2000 and the high shelf below 2000 are both brought to 2000, while the
    // low shelf at 1500 already lies on its side and stays.
    EXPECT_EQ(doc.GetData().GetInData(0)->GetFilter(3)->GetFreq(), 2000);
    EXPECT_EQ(doc.GetData().GetInData(2)->GetFilter(4)->GetFreq(), 2000);
    EXPECT_EQ(doc.GetData().GetOutData(5)->GetFilter(0)->GetFreq(), 1500);
}

TEST(ProgramFile, LoadedFieldsAreHeldToTheirRanges)
{
    CAudioDoc doc;
    auto bytes = Stored(doc);
    // Input B: channel index 0 in the file; the route fixes it at 1. Volume 200, selector 0x4F, FBX 9.
    const std::size_t inB = InputAt(1) + 2;
    bytes[inB + 16] = 0;
    // Input field bytes + 16, + 17, + 19 and + 24 are the channel index, volume, selector and FBX
    // mode.
    bytes[inB + 17] = 200;
    bytes[inB + 19] = 0x4F;
    bytes[inB + 24] = 9;
    // Output 0: gain index 999, delay -5, channel index 7.
    const std::size_t out0 = OutputAt(0) + 2;
    // Output field offsets: gain index DWORD at + 6, delay DWORD at + 12, channel index byte at +
    // 34.
    PutDword(bytes, out0 + 6, 999);
    // -5 goes into the file as its 32-bit two's complement.
    PutDword(bytes, out0 + 12, static_cast<std::uint32_t>(-5));
    bytes[out0 + 34] = 7;
    // Filters: a band of type 7, frequency 99999 Hz and a NaN gain; an infinite width.
    PutDword(bytes, InputFilterAt(0, 0), 7);
    PutDword(bytes, InputFilterAt(0, 0) + 4, 99999);
    // The band gain double lies at + 16 in the record, and the width double at + 32.
    PutDouble(bytes, InputFilterAt(0, 0) + 16, std::nan(""));
    PutDouble(bytes, InputFilterAt(0, 1) + 32, std::numeric_limits<double>::infinity());
    // 3 Hz in effect record 3 lies below kFreqMin.
    PutDword(bytes, EffectFilterAt(3) + 4, 3);

    ASSERT_EQ(doc.LoadProgramBytes(bytes), FileError::None);
    const CAudio_Data& p = doc.GetData();
    // Volume and FBX mode are only checked to be in range. The gain index 999 comes back as
    // kChannelGainMax, and the delay -5 as 0.
    EXPECT_EQ(p.GetInData(1)->GetChannelIndex(), 1);
    EXPECT_LE(p.GetInData(1)->GetVolume(), kInputVolumeMax);
    EXPECT_EQ(p.GetInData(1)->GetSourceSelector(), 0x00);
    EXPECT_LE(p.GetInData(1)->GetFbxMode(), kFbxModeMax);
    EXPECT_EQ(p.GetOutData(0)->GetGain(), kChannelGainMax);
    EXPECT_EQ(p.GetOutData(0)->GetDelay(), 0);
    EXPECT_EQ(p.GetOutData(0)->GetChannelIndex(), 0);
    const CFilter& band = *p.GetInData(0)->GetFilter(0);
    EXPECT_GE(band.GetType(), FilterPeq);
    EXPECT_LE(band.GetType(), FilterHighShelf);
    // 99999 Hz is brought down to kFreqMax.
    EXPECT_EQ(band.GetFreq(), kFreqMax);
    EXPECT_TRUE(std::isfinite(band.GetGain()));
    EXPECT_TRUE(std::isfinite(p.GetInData(0)->GetFilter(1)->GetWidth()));
    EXPECT_EQ(p.GetEffectData(0)->GetFilter(CAudio_EffectData::kHighPassIndex)->GetFreq(), kFreqMin);
}

TEST(ProgramFile, EveryTruncationIsAnErrorAndChangesNothing)
{
    CAudioDoc source;
    Edit(source.GetData());
    const auto file = Stored(source);

    CAudioDoc doc;
    CAudio_Data& p = doc.GetData();
    p.SetProgramName("Kept");
    p.GetOutData(2)->AssignName("Kept");
    const auto before = Stored(doc);
    const auto image = p.GetDeviceImage();
    // The loop tries every length from 0 to one byte short of the file. Each must give Malformed
    // and leave the stored bytes as they were, so a load may change the document only after the
    // whole file has been read.
    for (std::size_t n = 0; n < file.size(); ++n) {
        ASSERT_EQ(doc.LoadProgramBytes(std::span(file.data(), n)), FileError::Malformed) << n;
        ASSERT_EQ(Stored(doc), before) << n;
    }
    // The device image also stays unchanged through every failed load.
    EXPECT_EQ(p.GetDeviceImage(), image);
    ASSERT_EQ(doc.LoadProgramBytes(file), FileError::None);
    // The full file still loads afterwards, so the failures left no state that blocks a good load.
    EXPECT_EQ(Stored(doc), file);
}

TEST(ProgramFile, LoadKeepsObjectsFlagsAndImage)
{
    CAudioDoc source;
    Edit(source.GetData());
    const auto file = Stored(source);

    CAudioDoc doc;
    CAudio_Data& p = doc.GetData();
    p.ResetOutputLinks();
    CAudio_InData* inA = p.GetInData(0);
    CAudio_OutData* out5 = p.GetOutData(5);
    CFilter* band = p.GetOutData(5)->GetFilter(0);
    for (int i = 0; i < kInputCount; ++i) {
        p.GetInData(i)->SetItem0Changed(false);
        p.GetInData(i)->SetItem1Changed(false);
    }
    for (int j = 0; j < kOutputCount; ++j)
        p.GetOutData(j)->SetItem0Changed(false);
    const auto image = p.GetDeviceImage();

    // The load must write into the existing input, output and filter objects. Pointers taken
    // before it, and g_apOutData[5], still point at the objects in use afterwards.
    ASSERT_EQ(doc.LoadProgramBytes(file), FileError::None);
    EXPECT_EQ(p.GetInData(0), inA);
    EXPECT_EQ(p.GetOutData(5), out5);
    EXPECT_EQ(p.GetOutData(5)->GetFilter(0), band);
    EXPECT_EQ(g_apOutData[5], out5);
    EXPECT_EQ(p.GetDeviceImage(), image);
    // Input A's name comes from the file while the object stays the same.
    EXPECT_EQ(inA->GetName(), "Music");
    // Change flags cleared before the load stay cleared, and no filter is marked changed.
    for (int i = 0; i < kInputCount; ++i) {
        EXPECT_FALSE(p.GetInData(i)->IsItem0Changed());
        EXPECT_FALSE(p.GetInData(i)->IsItem1Changed());
        for (int k = 0; k < p.GetInData(i)->GetFilterCount(); ++k)
            EXPECT_FALSE(p.GetInData(i)->GetFilter(k)->IsChanged()) << i << ' ' << k;
    }
    for (int j = 0; j < kOutputCount; ++j)
        EXPECT_FALSE(p.GetOutData(j)->IsItem0Changed());
}

TEST(ProgramFile, FileErrors)
{
    TempDir dir;
    CAudioDoc doc;
    Edit(doc.GetData());
    const auto before = Stored(doc);

    EXPECT_EQ(doc.LoadProgram(dir.File("missing.dia")), FileError::CannotOpen);
    fs::create_directory(dir.File("folder.dia"));
    // A folder cannot be opened as a program, which gives CannotOpen rather than Malformed.
    EXPECT_EQ(doc.LoadProgram(dir.File("folder.dia")), FileError::CannotOpen);
    // One byte over kProgramFileMaxSize is refused as Malformed.
    WriteAll(dir.File("big.dia"), std::vector<BYTE>(kProgramFileMaxSize + 1, 0));
    EXPECT_EQ(doc.LoadProgram(dir.File("big.dia")), FileError::Malformed);
    WriteAll(dir.File("empty.dia"), {});
    // An empty file has not even a name prefix, so it is Malformed. None of the failed loads
    // change the document.
    EXPECT_EQ(doc.LoadProgram(dir.File("empty.dia")), FileError::Malformed);
    EXPECT_EQ(Stored(doc), before);

    EXPECT_EQ(doc.SaveProgram(dir.File("no-such-folder/x.dia")), FileError::CannotWrite);
    // A save over a folder is refused, and the folder stays a folder.
    EXPECT_EQ(doc.SaveProgram(dir.File("folder.dia")), FileError::CannotWrite);
    EXPECT_TRUE(fs::is_directory(dir.File("folder.dia")));
    // The three entries are folder.dia, big.dia and empty.dia.
    EXPECT_EQ(dir.EntryCount(), 3u) << "no temporary file is left behind";
}

TEST(ProgramFile, SaveReplacesTheTargetAndKeepsItsMode)
{
    TempDir dir;
    const std::string path = dir.File("prog.dia");
    // The old file is longer than a program, so a save that left its tail would not match
    // Stored(doc).
    WriteAll(path, std::vector<BYTE>(20000, 0xEE));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CAudioDoc doc;
    ASSERT_EQ(doc.SaveProgram(path), FileError::None);
    EXPECT_EQ(ReadAll(path), Stored(doc));
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file is replaced, yet its 0640 mode carries over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ProgramFile, SaveNeverWritesIntoTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("prog.dia");
    const std::vector<BYTE> old(20000, 0xEE);
    WriteAll(path, old);
    // A second name for the old file: a save written in place would change it as well.
    fs::create_hard_link(path, dir.File("old.dia"));
    CAudioDoc doc;
    ASSERT_EQ(doc.SaveProgram(path), FileError::None);
    EXPECT_EQ(ReadAll(path), Stored(doc));
    // The other name still reads the old bytes, so the save put a new file at path instead of
    // writing into the old one.
    EXPECT_EQ(ReadAll(dir.File("old.dia")), old);
}

// ---- Saves over targets the user may not replace (the permission cases run as an ordinary user) ----

struct Target
{
    // File name inside the temporary folder.
    const char* name;
    // Permission bits set on the file before the save, and expected to be unchanged after it.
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
    // readonly.dia is the user's but read-only, and mine.dia is the user's and writable. When
    // running as root, others.dia is added, owned by root and readable only by the user.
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
    // RunUnprivileged gives no value when dropping privileges fails, and the test then skips
    // rather than fails.
    if (!results)
        GTEST_SKIP() << "could not drop privileges for the save";
    EXPECT_EQ(*results, root ? "nyn" : "ny");
    CAudioDoc doc;
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        struct stat st
        {};
        ASSERT_EQ(::stat(dir.File(t.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, t.mode);
        // Owner and mode stay as set, and only mine.dia takes the new program. The refused files
        // keep their old bytes.
        EXPECT_EQ(st.st_uid, t.ownedByUser ? user->uid : 0u);
        EXPECT_EQ(ReadAll(dir.File(t.name)), std::string_view(t.name) == "mine.dia" ? Stored(doc) : old);
    }
    // A refused save leaves no temporary file behind.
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
    // dangling.dia names real/new.dia, which does not exist yet, so the save must create it
    // through the link.
    fs::create_symlink("real/new.dia", dir.File("dangling.dia"));
    CAudioDoc doc;
    ASSERT_EQ(doc.SaveProgram(dir.File("link2.dia")), FileError::None);
    ASSERT_EQ(doc.SaveProgram(dir.File("dangling.dia")), FileError::None);
    // After both saves the links are still links, so the data went to their targets.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.dia")));
    EXPECT_TRUE(fs::is_symlink(dir.File("link2.dia")));
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.dia")));
    EXPECT_EQ(ReadAll(real), Stored(doc));
    EXPECT_EQ(ReadAll(dir.File("real/new.dia")), Stored(doc));
    struct stat st
    {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::directory_entry(dir.File("real")).is_directory(), true);
    // real holds only prog.dia and new.dia, so no temporary file remains beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("real")), fs::directory_iterator()), 2);

    // A loop of links leads nowhere.
    fs::create_symlink("loop-b.dia", dir.File("loop-a.dia"));
    fs::create_symlink("loop-a.dia", dir.File("loop-b.dia"));
    // Links that point at each other resolve to no file and give CannotWrite.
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
    // Both the program save and the preset save refuse a FIFO, a folder, and a link that leads to
    // the FIFO.
    for (const char* name : {"pipe.dia", "folder.dia", "to-pipe.dia"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(doc.SaveProgram(dir.File(name)), FileError::CannotWrite);
        EXPECT_EQ(doc.SavePresetTable(dir.File(name)), FileError::CannotWrite);
    }
    g_aPresets = presets;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir.File("folder.dia")));
    EXPECT_TRUE(fs::is_symlink(dir.File("to-pipe.dia")));
    // The three entries are pipe.dia, folder.dia and to-pipe.dia, and each keeps its kind.
    EXPECT_EQ(dir.EntryCount(), 3u);
}

TEST(ProgramFile, NewDocumentHasAnEmptyTitle)
{
    CAudioDoc doc;
    // A new document starts with an empty title.
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "");
}

// ---- .diaAll ----

class PresetFile : public ::testing::Test
{
protected:
    // Tests here change the global table, so it is saved before each test and put back after.
    void SetUp() override { m_saved = g_aPresets; }
    void TearDown() override { g_aPresets = m_saved; }

    // Arbitrary bytes, as a table may hold them before a store.
    static void Fill()
    {
        for (std::size_t n = 0; n < g_aPresets.size(); ++n)
            for (std::size_t b = 0; b < kDevicePresetSize; ++b)
                g_aPresets[n][b] = static_cast<BYTE>(n * 31 + b * 7);
    }

    // Records a processor would hold: encoded programs, each a little different, with a name.
    static void FillWithPrograms()
    {
        for (std::size_t n = 0; n < g_aPresets.size(); ++n) {
            CAudio_Data p;
            Edit(p);
            // Each record gets a different output frequency and input gain, so records can't be
            // confused.
            p.GetOutData(static_cast<int>(n % 8))->GetFilter(1)->SetFreq(100 + static_cast<int>(n));
            p.GetInData(0)->GetFilter(static_cast<int>(n % 16))->SetGainIndex(static_cast<int>(n * 10));
            // The image is gathered from the edited program. From kPresetNameOffset on, it is
            // zeroed and then takes "Group n+1".
            p.GatherDevicePreset();
            DevicePreset& r = g_aPresets[n];
            r = p.GetDeviceImage();
            const std::string name = "Group " + std::to_string(n + 1);
            std::fill(r.begin() + kPresetNameOffset, r.end(), BYTE{0});
            std::copy(name.begin(), name.end(), r.begin() + kPresetNameOffset);
        }
    }

    PresetTable m_saved{};
    CAudioDoc m_doc;
};

TEST_F(PresetFile, StoreForcesCrossoverFieldsInTheTableToo)
{
    Fill();
    PresetTable expected = g_aPresets;
    for (auto& record : expected)
        for (const std::size_t block : {std::size_t{0}, std::size_t{152}, std::size_t{304}, std::size_t{456}}) {
            record[block + 18] = 2;
            record[block + 19] = 3;
            record[block + 22] = 2;
            record[block + 23] = 3;
        }
    ArchiveWriter ar;
    m_doc.SerializePresetTable(ar);
    // 24480 = 20 × 1224: the records follow each other with no header, record n at 1224 × n.
    ASSERT_EQ(ar.Bytes().size(), 24480u);
    // The store forces the values in g_aPresets itself, not only in the bytes it writes.
    EXPECT_EQ(g_aPresets, expected);
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_TRUE(std::equal(expected[n].begin(), expected[n].end(), ar.Bytes().begin() + 1224 * n)) << n;
    // Output blocks keep their own kinds and slopes.
    EXPECT_EQ(g_aPresets[0][OutBlockOffset(0) + 18], static_cast<BYTE>((OutBlockOffset(0) + 18) * 7));
}

TEST_F(PresetFile, RoundTripResetsInputCrossoverFrequenciesOnly)
{
    FillWithPrograms();
    for (auto& record : g_aPresets) {
        // Input field + 16 holds the high-pass frequency and output field + 20 a 16-bit frequency.
        // Each is set away from any value the load resets to.
        PutU16(record.data() + 16, 80);                      // input A high-pass
        PutU16(record.data() + kEffectBlockOffset + 16, 80); // effect high-pass
        PutU16(record.data() + OutBlockOffset(3) + 20, 5000);
    }
    TempDir dir;
    const std::string path = dir.File("all.diaAll");
    ASSERT_EQ(m_doc.SavePresetTable(path), FileError::None);
    const auto file = ReadAll(path);
    ASSERT_EQ(file.size(), kPresetFileSize);
    // The copy is taken after the save because the save itself forces fields in the table.
    PresetTable written = g_aPresets;

    // Clearing the table makes the load supply every record.
    g_aPresets = {};
    ASSERT_EQ(m_doc.LoadPresetTable(path), FileError::None);
    for (std::size_t n = 0; n < g_aPresets.size(); ++n) {
        const DevicePreset& r = g_aPresets[n];
        for (int i = 0; i < kInputCount; ++i) {
            // The load sets each input's + 16 to 20 and + 20 to 20000. The effect's 80 and output
            // 3's 5000 come back as written.
            EXPECT_EQ(GetU16(r.data() + InBlockOffset(i) + 16), 20) << n;
            EXPECT_EQ(GetU16(r.data() + InBlockOffset(i) + 20), 20000) << n;
            // The expected record gets the same input resets, so the whole-record comparison
            // checks that nothing else changed.
            PutU16(written[n].data() + InBlockOffset(i) + 16, 20);
            PutU16(written[n].data() + InBlockOffset(i) + 20, 20000);
        }
        EXPECT_EQ(GetU16(r.data() + kEffectBlockOffset + 16), 80) << n;
        EXPECT_EQ(GetU16(r.data() + OutBlockOffset(3) + 20), 5000) << n;
        EXPECT_EQ(r, written[n]) << n;
    }
}

TEST_F(PresetFile, LoadForcesKindAndSlopeAndHoldsFieldsToRanges)
{
    FillWithPrograms();
    ArchiveWriter ar;
    m_doc.SerializePresetTable(ar);
    std::vector<BYTE> file = ar.Bytes();
    // r points at record 19, the last one, inside the file bytes.
    BYTE* r = file.data() + 19 * kDevicePresetSize;
    r[kEffectBlockOffset + 18] = 0;                // effect high-pass kind
    r[InBlockOffset(1) + 23] = 1;                  // input B low-pass slope
    r[OutBlockOffset(2) + 14] = 200;               // output 3 gain index, 0-50
    PutU16(r + OutBlockOffset(2) + 8, 500);        // output 3 limiter threshold, 0-80
    PutU16(r + OutBlockOffset(4) + 32 + 4, 30000); // output 5 band 0 frequency
    r[kEffectBlockOffset + 1] = 200;               // reverb time, 0-60
    r[InBlockOffset(0) + 10] = 0x4F;               // input A selector

    ASSERT_EQ(m_doc.LoadPresetTableBytes(file), FileError::None);
    const DevicePreset& got = g_aPresets[19];
    for (const std::size_t block : {std::size_t{0}, std::size_t{152}, std::size_t{304}, std::size_t{456}}) {
        EXPECT_EQ(got[block + 18], 2);
        EXPECT_EQ(got[block + 19], 3);
        EXPECT_EQ(got[block + 22], 2);
        EXPECT_EQ(got[block + 23], 3);
    }
    // The gain index 200 comes back as kChannelGainMax, the threshold 500 as kLimitThresholdMax
    // and the 30000 Hz frequency as kFreqMax.
    EXPECT_EQ(got[OutBlockOffset(2) + 14], kChannelGainMax);
    EXPECT_EQ(GetU16(got.data() + OutBlockOffset(2) + 8), kLimitThresholdMax);
    EXPECT_EQ(GetU16(got.data() + OutBlockOffset(4) + 32 + 4), kFreqMax);
    EXPECT_EQ(got[kEffectBlockOffset + 1], kEffectParamMax[1]);
    // 0x4F is not a valid selector and loads as 0x00, as in program files.
    EXPECT_EQ(got[InBlockOffset(0) + 10], 0x00);
    // Everything else in the record, the name included, is as written.
    DevicePreset expected{};
    std::copy_n(file.begin() + 19 * kDevicePresetSize, kDevicePresetSize, expected.begin());
    // Both bytes of each 16-bit field that was patched, and every forced byte, are taken from what
    // was loaded. Every other byte must equal the file.
    for (const std::size_t at : {InBlockOffset(0) + 10, OutBlockOffset(2) + 14, OutBlockOffset(2) + 8,
                                 OutBlockOffset(2) + 9, OutBlockOffset(4) + 36, OutBlockOffset(4) + 37,
                                 kEffectBlockOffset + 1, kEffectBlockOffset + 18, InBlockOffset(1) + 23})
        expected[at] = got[at];
    // Input crossover frequencies are reset on load, as
    // RoundTripResetsInputCrossoverFrequenciesOnly shows.
    for (int i = 0; i < kInputCount; ++i) {
        PutU16(expected.data() + InBlockOffset(i) + 16, 20);
        PutU16(expected.data() + InBlockOffset(i) + 20, 20000);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(PresetFile, ShortFileIsMalformedAndChangesNothing)
{
    Fill();
    const PresetTable before = g_aPresets;
    const std::vector<BYTE> file(kPresetFileSize, 0x42);
    // Empty, one byte, exactly one record and one byte short of a full file are all Malformed, and
    // none of them changes any record.
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{1224}, kPresetFileSize - 1}) {
        EXPECT_EQ(m_doc.LoadPresetTableBytes(std::span(file.data(), n)), FileError::Malformed) << n;
        EXPECT_EQ(g_aPresets, before) << n;
    }
    TempDir dir;
    // The same rule holds through the file path, with a file one byte short.
    WriteAll(dir.File("short.diaAll"), std::vector<BYTE>(kPresetFileSize - 1, 0));
    EXPECT_EQ(m_doc.LoadPresetTable(dir.File("short.diaAll")), FileError::Malformed);
    EXPECT_EQ(g_aPresets, before);
}

} // namespace
