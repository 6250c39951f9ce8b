// The program file (.dia) encoding of a program and its channels: the program name, inputs A-C, outputs
// 1-8 and the effect, each channel's fields in file order followed by its equaliser's filter records.
// No count, class name or version is written, so a file only reads into a program of the same layout.
//
// Storing writes the fields as they are. Loading fills the given objects field by field, holding every
// field to its legal range, and returns false at the first short or malformed field; the objects may then
// be half filled, so callers load into a scratch program and copy it over only after a complete read.
#pragma once

#include "model/Archive.h"

class CAudio_Data;
class CAudio_InData;
class CAudio_OutData;
class CAudio_EffectData;

void Serialize(ArchiveWriter& ar, const CAudio_InData& in);
bool Serialize(ArchiveReader& ar, CAudio_InData& in);
void Serialize(ArchiveWriter& ar, const CAudio_OutData& out);
bool Serialize(ArchiveReader& ar, CAudio_OutData& out);
void Serialize(ArchiveWriter& ar, const CAudio_EffectData& effect);
bool Serialize(ArchiveReader& ar, CAudio_EffectData& effect);

// The whole program: its name, then inputs 0-2, outputs 0-7 and the effect, each route in index order.
// The device image is not part of the file, and loading raises no change flag.
void Serialize(ArchiveWriter& ar, const CAudio_Data& program);
bool Serialize(ArchiveReader& ar, CAudio_Data& program);

// Copies every value a program file carries from `src` into `dst`, object by object; `dst` keeps its
// identity (pages, the graph and the link tables hold pointers into it) and raises no change flag.
void AssignFileValues(CAudio_Data& dst, const CAudio_Data& src);
