// Whole-file reads and replacing writes for the program files. A read takes the whole file (bounded)
// before anyone parses it; a write goes to a temporary file in the same folder, which is flushed and
// then renamed over the target, so a failed save never leaves a half-written file in its place.
#pragma once

#include "model/DataDefine.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

enum class FileError {
    None,
    CannotOpen,  // missing, not a regular file, or no permission
    CannotRead,  // a read failed part way
    Malformed,   // too large, too short or not in the expected form
    CannotWrite, // a target we may not replace, or the temporary file could not be made, written, flushed or renamed
};

// Reads the whole regular file into `out`; a file longer than `maxSize` is Malformed and is not read.
FileError ReadFileBytes(const std::string& path, std::size_t maxSize, std::vector<BYTE>& out);

// Writes `bytes` to a temporary file next to `path` and renames it over `path`. An existing target keeps
// its permission bits (and its owner where the system allows); a new one gets 0666 less the umask, as any
// new file. A symbolic link is written through to the file it leads to. A target that exists but is not a
// regular file, or that this user may not write, is refused (CannotWrite) and left as it was.
FileError WriteFileReplacing(const std::string& path, std::span<const BYTE> bytes);
