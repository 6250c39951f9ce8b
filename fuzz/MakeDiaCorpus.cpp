// Writes the seed corpus of the .dia fuzz target into the folder named on the command line.
#include "model/AudioDoc.h"

#include <cstdio>
#include <string>

namespace {

// The document's serialized bytes, as a saved .dia file holds them.
std::vector<BYTE> Stored(const CAudioDoc& doc)
{
    ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.Bytes();
}

// Replaces any file of that name in the folder; on failure it prints the path and returns false.
bool Write(const std::string& folder, const char* name, const std::vector<BYTE>& bytes)
{
    const std::string path = folder + "/" + name;
    if (WriteFileReplacing(path, bytes) != FileError::None) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 unless exactly one argument, the target folder, is given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    CAudioDoc fresh;
    // The default document is one seed and also the base for the wide-name and truncated seeds.
    const auto newProgram = Stored(fresh);

    // Names, filters, high and low pass, crossover and effect values moved off their defaults.
    CAudioDoc edited;
    CAudio_Data& p = edited.GetData();
    p.SetProgramName("Room 7");
    p.GetInData(0)->AssignName("Music L");
    p.GetInData(0)->SetSourceSelector(0x21);
    p.GetInData(2)->GetFilter(3)->SetType(FilterLowShelf);
    p.GetInData(2)->GetFilter(3)->SetFreq(150);
    p.GetInData(2)->GetFilter(3)->SetGainIndex(240);
    p.GetInData(2)->GetHighPass()->SetFreq(80);
    p.GetOutData(3)->GetFilter(6)->SetType(FilterHighShelf);
    p.GetOutData(3)->GetFilter(6)->SetFreq(8000);
    p.GetOutData(3)->GetLowPass()->SetXoverKind(1);
    p.GetOutData(3)->GetLowPass()->SetSlope(2);
    p.GetOutData(3)->GetLowPass()->SetFreq(120);
    p.GetEffectData(0)->SetEchoDelayL(200);
    p.GetEffectData(0)->GetFilter(1)->SetWidthIndex(149);

    // Input A's name in the 16-bit-character form that other writers may use.
    auto wide = newProgram;
    const std::vector<BYTE> wideName = {0xFF, 0xFE, 0xFF, 0x02, 'A', 0, 'B', 0};
    // The two bytes at offsets 11 and 12 give way to the eight-byte sequence, so every later byte
    // moves six places on.
    wide.erase(wide.begin() + 11, wide.begin() + 13);
    wide.insert(wide.begin() + 11, wideName.begin(), wideName.end());

    // Keeps only the first 700 bytes, so the fresh program must be at least that long.
    const std::vector<BYTE> truncated(newProgram.begin(), newProgram.begin() + 700);

    // && stops at the first write that fails and leaves the later seeds unwritten; the exit code
    // is then 1.
    const bool ok = Write(folder, "new_program.dia", newProgram) && Write(folder, "edited.dia", Stored(edited)) &&
        Write(folder, "wide_name.dia", wide) && Write(folder, "truncated.dia", truncated);
    return ok ? 0 : 1;
}
