/*
 * Reads and writes a program file as one flat sequence: the program name, then each input, each
 * output and the effect, with each channel's fields followed by its equaliser's records. Because
 * nothing marks where a field ends, every reader must take the same fields, in the same order and
 * with the same archive calls, that its writer put down. Each reader fills a copy of the channel's
 * current fields through a chain that stops at the first failed read, and only on success hands
 * that copy to LoadFields and the name to AssignName. AssignFileValues copies a fully loaded
 * scratch program into a live one object by object.
 */
#include "model/ProgramSerialize.h"

#include "model/Audio_Data.h"

#include <string>

namespace {

// Reads four bytes in order and stops at the first that fails; bytes read before that failure stay
// written into v.
bool ReadByte4(ArchiveReader& ar, std::array<BYTE, 4>& v)
{
    for (BYTE& b : v)
        if (!ar.ReadByte(b))
            return false;
    return true;
}

// Writes exactly four bytes with no count, matching ReadByte4.
void WriteByte4(ArchiveWriter& ar, const std::array<BYTE, 4>& v)
{
    for (const BYTE b : v)
        ar.WriteByte(b);
}

} // namespace

// ---- Input ----

void Serialize(ArchiveWriter& ar, const CAudio_InData& in)
{
    // The order and the call used for each field here are the file format; the reader below must
    // name the same fields with the matching Read calls, one for one.
    const InFields& f = in.GetFields();
    ar.WriteString(in.GetName());
    ar.WriteByte(f.storedByte1);
    ar.WriteByte(f.polarity);
    ar.WriteInt(f.delayIndex);
    ar.WriteInt(f.gainIndex);
    ar.WriteByte(f.storedByte2);
    ar.WriteDword(f.storedWord);
    ar.WriteByte(f.storedByte3);
    ar.WriteByte(f.channelIndex);
    ar.WriteByte(f.volume);
    ar.WriteByte(f.level9);
    ar.WriteByte(f.selector);
    ar.WriteBool(f.mute);
    ar.WriteByte(f.fbxMode);
    ar.WriteByte(f.autoDecay);
    WriteByte4(ar, f.effectMode);
    in.GetEQ()->Store(ar);
}

bool Serialize(ArchiveReader& ar, CAudio_InData& in)
{
    // Works on a copy, so a failed read returns before LoadFields and leaves the channel's fields
    // as they were; the equaliser, last in the chain, loads straight into the channel.
    InFields f = in.GetFields();
    std::string name;
    const bool ok = ar.ReadString(name) && ar.ReadByte(f.storedByte1) && ar.ReadByte(f.polarity) &&
        ar.ReadInt(f.delayIndex) && ar.ReadInt(f.gainIndex) && ar.ReadByte(f.storedByte2) &&
        ar.ReadDword(f.storedWord) && ar.ReadByte(f.storedByte3) && ar.ReadByte(f.channelIndex) &&
        ar.ReadByte(f.volume) && ar.ReadByte(f.level9) && ar.ReadByte(f.selector) && ar.ReadBool(f.mute) &&
        ar.ReadByte(f.fbxMode) && ar.ReadByte(f.autoDecay) && ReadByte4(ar, f.effectMode) && in.GetEQ()->Load(ar);
    if (!ok)
        return false;
    // Held to range, selector normalised, channel index kept from the route.
    in.LoadFields(f);
    // The name is set only after a complete read, after the fields.
    in.AssignName(name);
    return true;
}

// ---- Output ----

void Serialize(ArchiveWriter& ar, const CAudio_OutData& out)
{
    const OutFields& f = out.GetFields();
    ar.WriteString(out.GetName());
    ar.WriteDword(f.storedWord);
    ar.WriteByte(f.storedByte1);
    ar.WriteByte(f.storedByte2);
    ar.WriteInt(f.gainIndex);
    ar.WriteByte(f.polarity);
    ar.WriteByte(f.optionBits);
    ar.WriteInt(f.delayIndex);
    ar.WriteByte(f.storedByte3);
    ar.WriteInt(f.eqMode);
    ar.WriteInt(f.limitThreshold);
    ar.WriteInt(f.limitAttack);
    ar.WriteInt(f.limitRelease);
    ar.WriteByte(f.storedByte4);
    ar.WriteByte(f.channelIndex);
    ar.WriteByte(f.storedByte5);
    WriteByte4(ar, f.mixLevels);
    for (const bool on : f.mixOn)
        ar.WriteBool(on);
    out.GetEQ()->Store(ar);
}

bool Serialize(ArchiveReader& ar, CAudio_OutData& out)
{
    // Same pattern as the input, but the equaliser is read only after the fields and the mix
    // switches all succeed.
    OutFields f = out.GetFields();
    std::string name;
    bool ok = ar.ReadString(name) && ar.ReadDword(f.storedWord) && ar.ReadByte(f.storedByte1) &&
        ar.ReadByte(f.storedByte2) && ar.ReadInt(f.gainIndex) && ar.ReadByte(f.polarity) && ar.ReadByte(f.optionBits) &&
        ar.ReadInt(f.delayIndex) && ar.ReadByte(f.storedByte3) && ar.ReadInt(f.eqMode) &&
        ar.ReadInt(f.limitThreshold) && ar.ReadInt(f.limitAttack) && ar.ReadInt(f.limitRelease) &&
        ar.ReadByte(f.storedByte4) && ar.ReadByte(f.channelIndex) && ar.ReadByte(f.storedByte5) &&
        ReadByte4(ar, f.mixLevels);
    // Each switch is read only while every earlier read has succeeded; after a failure the
    // remaining switches are skipped, not read.
    for (bool& on : f.mixOn)
        ok = ok && ar.ReadBool(on);
    if (!ok || !out.GetEQ()->Load(ar))
        return false;
    // Held to range; the channel index (and with it the mix side) stays the route's.
    out.LoadFields(f);
    out.AssignName(name);
    return true;
}

// ---- Effect ----

void Serialize(ArchiveWriter& ar, const CAudio_EffectData& effect)
{
    const EffectFields& f = effect.GetFields();
    // Mute sits between parameters 6 and 7 and the mode after parameter 7, so the parameters go
    // out in three runs; the reader walks the same runs.
    for (int i = 0; i < 7; ++i)
        ar.WriteByte(f.params[static_cast<std::size_t>(i)]);
    ar.WriteBool(f.mute);
    ar.WriteByte(f.params[7]);
    ar.WriteByte(f.mode);
    for (int i = 8; i < kEffectParamCount; ++i)
        ar.WriteByte(f.params[static_cast<std::size_t>(i)]);
    effect.GetEQ()->Store(ar);
}

bool Serialize(ArchiveReader& ar, CAudio_EffectData& effect)
{
    EffectFields f = effect.GetFields();
    bool ok = true;
    for (int i = 0; i < 7; ++i)
        ok = ok && ar.ReadByte(f.params[static_cast<std::size_t>(i)]);
    ok = ok && ar.ReadBool(f.mute) && ar.ReadByte(f.params[7]) && ar.ReadByte(f.mode);
    for (int i = 8; i < kEffectParamCount; ++i)
        ok = ok && ar.ReadByte(f.params[static_cast<std::size_t>(i)]);
    if (!ok || !effect.GetEQ()->Load(ar))
        return false;
    effect.LoadFields(f);
    return true;
}

// ---- Program ----

void Serialize(ArchiveWriter& ar, const CAudio_Data& program)
{
    ar.WriteString(program.GetProgramName());
    // Inputs, then outputs, then the effect; the reader expects that order.
    for (int i = 0; i < kInputCount; ++i)
        Serialize(ar, *program.GetInData(i));
    for (int j = 0; j < kOutputCount; ++j)
        Serialize(ar, *program.GetOutData(j));
    Serialize(ar, *program.GetEffectData(0));
}

bool Serialize(ArchiveReader& ar, CAudio_Data& program)
{
    std::string name;
    if (!ar.ReadString(name))
        return false;
    for (int i = 0; i < kInputCount; ++i)
        if (!Serialize(ar, *program.GetInData(i)))
            return false;
    for (int j = 0; j < kOutputCount; ++j)
        if (!Serialize(ar, *program.GetOutData(j)))
            return false;
    if (!Serialize(ar, *program.GetEffectData(0)))
        return false;
    // The name changes only once every channel has read; channels that read before a failure keep
    // what they loaded.
    program.SetProgramName(std::move(name));
    return true;
}

// ---- Copying a complete read into the live program ----

namespace {

// Filter records are copied through their own encoding, which carries every value a file holds (id, GEQ
// frequency and sent frequency included, which the filter's assignment leaves out) and recomputes each
// filter's geometry and response. The records come from a filter that has just loaded, so they read back.
void AssignEQ(CEQ& dst, const CEQ& src)
{
    // Writes the source's records into an in-memory archive and reads them straight back into dst.
    ArchiveWriter w;
    src.Store(w);
    ArchiveReader r(w.Bytes());
    dst.Load(r);
}

} // namespace

void AssignFileValues(CAudio_Data& dst, const CAudio_Data& src)
{
    // For each input and output: fields, then name, then equaliser; the effect carries no name.
    dst.SetProgramName(src.GetProgramName());
    for (int i = 0; i < kInputCount; ++i) {
        CAudio_InData& d = *dst.GetInData(i);
        const CAudio_InData& s = *src.GetInData(i);
        d.LoadFields(s.GetFields());
        d.AssignName(s.GetName());
        AssignEQ(*d.GetEQ(), *s.GetEQ());
    }
    for (int j = 0; j < kOutputCount; ++j) {
        CAudio_OutData& d = *dst.GetOutData(j);
        const CAudio_OutData& s = *src.GetOutData(j);
        d.LoadFields(s.GetFields());
        d.AssignName(s.GetName());
        AssignEQ(*d.GetEQ(), *s.GetEQ());
    }
    CAudio_EffectData& d = *dst.GetEffectData(0);
    const CAudio_EffectData& s = *src.GetEffectData(0);
    d.LoadFields(s.GetFields());
    AssignEQ(*d.GetEQ(), *s.GetEQ());
}
