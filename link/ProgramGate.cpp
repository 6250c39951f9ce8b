#include "link/ProgramGate.h"

#include "link/Command.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/ProgramMerge.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Whether a frame carries values of what `replaced` covers.
bool CarriesValuesOf(const CSendData& frame, Replaces replaced)
{
    const std::vector<BYTE>& f = frame.GetFrame();
    if (f.size() <= kFrameOffBlock)
        return false;
    const BYTE command = f[kFrameOffCommand];
    const BYTE block = f[kFrameOffBlock];
    if (replaced == Replaces::Effect)
        return command == CMD_WRITE_ITEM && block == BLOCK_EFFECT;
    const bool channelBlock = block >= BLOCK_IN_AB && block <= BLOCK_OUTPUT;
    return (command == CMD_WRITE_ITEM && channelBlock) || (command == CMD_WRITE_BLOCK && block == BLOCK_OUTPUT);
}

bool IsProgramRead(BYTE command, BYTE preset) { return command == CMD_READ_PRESET && preset == 0; }

// `shown` with the effect channel, its block and its bands, of `effect`.
ShownProgram WithEffectOf(ShownProgram shown, const ShownProgram& effect)
{
    std::copy_n(effect.image.begin() + kEffectBlockOffset, kEffectBlockSize, shown.image.begin() + kEffectBlockOffset);
    const auto first = static_cast<std::ptrdiff_t>(kInputCount * CAudio_InData::kBandCount);
    std::copy_n(effect.bands.begin() + first, CAudio_EffectData::kBandCount, shown.bands.begin() + first);
    return shown;
}

} // namespace

Replaces ReplacedBy(BYTE command, BYTE preset)
{
    switch (command) {
    case CMD_RECALL_PRESET: return Replaces::Program;
    case CMD_READ_PRESET: return preset == 0 ? Replaces::Program : Replaces::Nothing;
    case CMD_EFFECT_PRESET: return Replaces::Effect;
    default: return Replaces::Nothing;
    }
}

Replaces ReplacedBy(const CSendData& frame)
{
    const std::vector<BYTE>& f = frame.GetFrame();
    return f.size() > kFrameOffPreset ? ReplacedBy(f[kFrameOffCommand], f[kFrameOffPreset]) : Replaces::Nothing;
}

bool CProgramGate::Awaits(bool programOnly) const
{
    const auto awaited = [programOnly](Replaces r) {
        return programOnly ? r == Replaces::Program : r != Replaces::Nothing;
    };
    if (std::any_of(m_answers.begin(), m_answers.end(),
                    [&](const Accepted& a) { return awaited(ReplacedBy(a.command, a.preset)); }))
        return true;
    bool queued = false;
    m_command.ForEachQueued([&](const CSendData& f) { queued = queued || awaited(ReplacedBy(f)); });
    return queued;
}

std::unique_ptr<CSendData> CProgramGate::NextChangeFrame()
{
    return IsAwaiting() ? BuildIdleFrame() : GetNextChangeFrame(m_data);
}

std::vector<ShownProgram> ReadRecord::SavesBetween(std::uint64_t from, std::uint64_t to) const
{
    std::vector<ShownProgram> out;
    for (const Save& s : saves)
        if (s.serial >= from && s.serial < to)
            out.push_back(s.shown);
    return out;
}

bool ReadRecord::Replay(CAudio_Data& program, const DevicePreset& received, const ShownProgram& now,
                        std::uint64_t until) const
{
    DevicePreset over = received;
    const ShownProgram* before = &shown;
    std::uint64_t from = serial;
    for (const Link& l : linked) {
        if (l.serial >= until)
            break;
        MergeShown(program, *before, l.before, over, SavesBetween(from, l.serial));
        program.GetOutData(l.b)->CopyFrom(*program.GetOutData(l.a));
        over = ShownState(program).image;
        before = &l.after;
        from = l.serial;
    }
    return MergeShown(program, *before, now, over, SavesBetween(from, until));
}

bool CProgramGate::AwaitsRead() const { return m_atRead && m_atRead->record->serial >= m_replacedBefore; }

void CProgramGate::NoteProgramRead()
{
    auto record = std::make_shared<ReadRecord>();
    record->shown = ShownState(m_data);
    record->serial = m_command.NextSerial();
    m_atRead = AtRead{std::move(record)};
}

void CProgramGate::NoteProgramReplaced() { m_replacedBefore = m_command.NextSerial(); }

void CProgramGate::NoteSaveAsked(std::uint64_t serial)
{
    ShownProgram shown = ShownState(m_data);
    if (AwaitsRead())
        m_atRead->record->saves.push_back({serial, shown});
    m_marks.push_back({serial, std::move(shown)});
}

ShownProgram CProgramGate::TakeSavePicture(std::uint64_t serial)
{
    std::optional<Mark> mark = TakeMark(serial);
    return mark ? std::move(mark->shown) : ShownState(m_data);
}

void CProgramGate::NoteLink(int a, int b, const std::function<void()>& copy)
{
    if (!AwaitsRead()) {
        copy();
        return;
    }
    ReadRecord::Link link{m_command.NextSerial(), a, b, ShownState(m_data), {}};
    copy();
    link.after = ShownState(m_data);
    m_atRead->record->linked.push_back(std::move(link));
}

void CProgramGate::NoteRequest() { m_marks.push_back({m_command.NextSerial(), ShownState(m_data)}); }

std::optional<CProgramGate::Mark> CProgramGate::TakeMark(std::uint64_t serial)
{
    const auto it =
        std::find_if(m_marks.begin(), m_marks.end(), [serial](const Mark& m) { return m.serial == serial; });
    if (it == m_marks.end())
        return std::nullopt;
    Mark m = std::move(*it);
    m_marks.erase(it);
    return m;
}

void CProgramGate::RebaseMarks(
    std::uint64_t answer, std::uint64_t upTo,
    const std::function<ShownProgram(const ShownProgram& atPress, std::uint64_t serial)>& rebase)
{
    for (Mark& m : m_marks)
        if (m.serial > answer && m.serial < upTo)
            m.shown = rebase(m.shown, m.serial);
}

void CProgramGate::OnHeadFinished(const HeadFinished& f)
{
    // A read that ends unanswered, or goes with its link, brings nothing to merge: the edits on screen are
    // framed from what it shows. Answers accepted before a link went are still loaded.
    if (m_atRead && !m_atRead->answered) {
        const bool read = IsProgramRead(f.command, f.preset);
        if (read && f.end == HeadEnd::Answered)
            m_atRead->answered = true;
        else if (read || f.end == HeadEnd::Cleared)
            m_atRead.reset();
    }
    const Replaces replaced = ReplacedBy(f.command, f.preset);
    if (f.end == HeadEnd::Cleared)
        m_marks.clear();
    else if (f.end != HeadEnd::Answered)
        TakeMark(f.serial); // nothing comes to keep the edits over
    if (f.end != HeadEnd::Answered || replaced == Replaces::Nothing)
        return;
    // Everything still queued was queued after the request, and what carries values of the program or effect
    // it replaced was built from the one before - unless a file replaced that program since.
    const std::uint64_t builtBefore = f.serial < m_replacedBefore ? m_replacedBefore : UINT64_MAX;
    m_command.DropUnwritten([replaced, builtBefore](const CSendData& frame) {
        return frame.GetSerial() < builtBefore && CarriesValuesOf(frame, replaced);
    });
    if (!m_loader)
        return;
    // The record as this reply left it: a later copy or stray reply may overwrite the command object's.
    m_answers.push_back({f.command, f.preset, f.serial, m_command.SetRecordDefaults()});
}

std::optional<CProgramGate::Accepted> CProgramGate::TakeAnswer(bool effect, int preset)
{
    const auto it = std::find_if(m_answers.begin(), m_answers.end(), [&](const Accepted& a) {
        const Replaces replaced = ReplacedBy(a.command, a.preset);
        return effect ? replaced == Replaces::Effect : replaced == Replaces::Program && a.preset == preset;
    });
    if (it == m_answers.end())
        return std::nullopt;
    Accepted a = *it;
    m_answers.erase(it);
    return a;
}

CProgramGate::ProgramLoad CProgramGate::LoadProgram(int preset)
{
    const std::optional<Accepted> answer = TakeAnswer(false, preset);
    if (!answer)
        return {};
    // Only the read's own answer is merged with the edits made while it was awaited.
    const std::optional<AtRead> atRead =
        IsProgramRead(answer->command, answer->preset) ? std::exchange(m_atRead, std::nullopt) : std::nullopt;
    const std::optional<Mark> mark = TakeMark(answer->serial);
    const DevicePreset& record = answer->record;
    m_last = {record, answer->preset};
    // A file imported since replaced the program on screen; what waits from before it still takes the answer.
    const bool obsolete = IsObsolete(*answer);
    const std::uint64_t upTo = obsolete ? m_replacedBefore : UINT64_MAX;
    if (atRead) {
        const ReadRecord& r = *atRead->record;
        RebaseMarks(answer->serial, upTo, [&](const ShownProgram& atPress, std::uint64_t serial) {
            const auto scratch = std::make_unique<CAudio_Data>();
            r.Replay(*scratch, record, atPress, serial);
            return ShownState(*scratch);
        });
    } else if (mark) {
        RebaseMarks(answer->serial, upTo, [&](const ShownProgram& atPress, std::uint64_t) {
            const auto scratch = std::make_unique<CAudio_Data>();
            MergeShown(*scratch, mark->shown, atPress, record);
            return ShownState(*scratch);
        });
    }
    if (obsolete)
        return {Answer::Obsolete};
    ProgramLoad load{Answer::Loaded};
    if (atRead) {
        const ReadRecord& r = *atRead->record;
        r.Replay(m_data, record, ShownState(m_data));
        load.linked = !r.linked.empty();
        for (const ReadRecord::Link& l : r.linked) {
            if (!OutputsLinked(l.a, l.b))
                continue;
            const auto same = std::find_if(load.relink.begin(), load.relink.end(),
                                           [&l](const LinkedPair& p) { return p.a == l.a && p.b == l.b; });
            if (same == load.relink.end())
                load.relink.push_back({l.a, l.b, l.serial});
            else
                same->serial = l.serial;
        }
        return load;
    }
    if (!mark) {
        m_data.LoadDevicePreset(record);
        ClearChangeFlags(m_data);
        return load;
    }
    // What the user edited since the call was pressed stays over the program it brought.
    MergeProgram(m_data, mark->shown, record);
    return load;
}

CProgramGate::Answer CProgramGate::LoadEffect()
{
    const std::optional<Accepted> answer = TakeAnswer(true, 0);
    if (!answer)
        return Answer::Stray;
    const std::optional<Mark> mark = TakeMark(answer->serial);
    // Only the effect block is new: the rest of the received record may be an older program.
    const DevicePreset& record = answer->record;
    m_last = {record, answer->preset};
    const auto withEffect = [&record](DevicePreset image) {
        std::copy_n(record.begin() + kEffectBlockOffset, kEffectBlockSize, image.begin() + kEffectBlockOffset);
        return image;
    };
    const bool obsolete = IsObsolete(*answer);
    if (mark) {
        // What the user edited on the effect since the preset was pressed stays over it.
        RebaseMarks(answer->serial, obsolete ? m_replacedBefore : UINT64_MAX,
                    [&](const ShownProgram& atPress, std::uint64_t) {
                        const auto scratch = std::make_unique<CAudio_Data>();
                        scratch->LoadDevicePreset(atPress.image);
                        MergeEffect(*scratch, mark->shown, withEffect(atPress.image));
                        return WithEffectOf(atPress, ShownState(*scratch));
                    });
    }
    if (obsolete)
        return Answer::Obsolete;
    CAudio_EffectData* effect = m_data.GetEffectData(0);
    if (mark) {
        MergeEffect(m_data, mark->shown, withEffect(ShownState(m_data).image));
    } else {
        std::copy_n(record.begin() + kEffectBlockOffset, kEffectBlockSize,
                    m_data.GetDeviceImage().begin() + kEffectBlockOffset);
        effect->DecodeBlock(record.data() + kEffectBlockOffset);
        effect->UpdateCurve();
        ClearEffectChangeFlags(*effect);
    }
    // An everyday preset also puts input C's effect into its mode, as the processor does; a program loaded
    // while the preset was awaited may have brought another.
    if (const BYTE mode = EverydayEffectMode(answer->preset); mode != 0)
        m_data.GetInData(kInputC)->SetEffectModeBytes(mode);
    return Answer::Loaded;
}
