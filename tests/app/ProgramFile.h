// A program file (.dia) written for a test to import: a new program named "From file", set apart by `set`.
#pragma once

#include "model/Archive.h"
#include "model/Audio_Data.h"
#include "model/FileBytes.h"
#include "model/ProgramSerialize.h"
#include "platform/FileName.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

inline QString WriteProgramFile(const QTemporaryDir& dir, const std::function<void(CAudio_Data&)>& set)
{
    CAudio_Data program;
    program.SetProgramName("From file");
    set(program);
    ArchiveWriter ar;
    Serialize(ar, program);
    const QString path = dir.filePath(QStringLiteral("file.dia"));
    EXPECT_EQ(WriteFileReplacing(LocalFileName(path), ar.Bytes()), FileError::None);
    return path;
}
