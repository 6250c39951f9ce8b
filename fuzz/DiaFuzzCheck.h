// What the .dia loader promises for any input, checked by the fuzz target and by the corpus replay test:
// a failed load changes nothing; a successful one leaves a program whose file reads back to itself.
#pragma once

#include "model/AudioDoc.h"

#include <span>
#include <string>

// Empty when every promise holds, else what broke.
inline std::string CheckDiaInput(std::span<const BYTE> input)
{
    CAudioDoc doc;
    ArchiveWriter before;
    doc.Serialize(before);

    if (doc.LoadProgramBytes(input) != FileError::None) {
        ArchiveWriter after;
        doc.Serialize(after);
        return after.Bytes() == before.Bytes() ? std::string() : "a failed load changed the program";
    }

    ArchiveWriter stored;
    doc.Serialize(stored);
    CAudioDoc again;
    if (again.LoadProgramBytes(stored.Bytes()) != FileError::None)
        return "a stored program does not load";
    ArchiveWriter restored;
    again.Serialize(restored);
    if (restored.Bytes() != stored.Bytes())
        return "a stored program does not read back to itself";
    return {};
}
