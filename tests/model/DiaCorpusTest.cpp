// Replays the .dia fuzz target's seed corpus in every build, so the loader's promises are checked even
// where no fuzzer runs.
#include "fuzz/DiaFuzzCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() { return fs::path(SONAVELT_SOURCE_DIR) / "fuzz" / "corpus" / "dia"; }

std::vector<BYTE> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DiaCorpus, EverySeedKeepsTheLoadersPromises)
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(CorpusDir())) {
        if (!entry.is_regular_file())
            continue;
        ++count;
        EXPECT_EQ(CheckDiaInput(ReadAll(entry.path())), "") << entry.path();
    }
    EXPECT_GE(count, 4u) << CorpusDir();
}

TEST(DiaCorpus, NewProgramSeedIsWhatTheCodeWrites)
{
    // Holds the file format still: a change in field order or width shows up here.
    CAudioDoc doc;
    ArchiveWriter ar;
    doc.Serialize(ar);
    EXPECT_EQ(ReadAll(CorpusDir() / "new_program.dia"), ar.Bytes());

    CAudioDoc edited;
    EXPECT_EQ(edited.LoadProgramBytes(ReadAll(CorpusDir() / "edited.dia")), FileError::None);
    EXPECT_EQ(edited.GetData().GetProgramName(), "Room 7");
    EXPECT_EQ(edited.GetData().GetOutData(3)->GetFilter(CAudio_OutData::kLowPassIndex)->GetSlope(), 2);
    EXPECT_EQ(edited.LoadProgramBytes(ReadAll(CorpusDir() / "wide_name.dia")), FileError::None);
    EXPECT_EQ(edited.GetData().GetInData(0)->GetName(), "AB");
    EXPECT_EQ(edited.LoadProgramBytes(ReadAll(CorpusDir() / "truncated.dia")), FileError::Malformed);
}

} // namespace
