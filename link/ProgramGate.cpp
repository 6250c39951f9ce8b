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

Replaces ReplacedBy(BYTE command, BYTE preset)
{
    switch (command) {
    case CMD_RECALL_PRESET: return Replaces::Program;
    case CMD_READ_PRESET: return preset == 0 ? Replaces::Program : Replaces::Nothing;
    case CMD_EFFECT_PRESET: return Replaces::Effect;
    default: return Replaces::Nothing;
    }
}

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

} // namespace

Replaces ReplacedBy(const CSendData& frame)
{
    const std::vector<BYTE>& f = frame.GetFrame();
    return f.size() > kFrameOffPreset ? ReplacedBy(f[kFrameOffCommand], f[kFrameOffPreset]) : Replaces::Nothing;
}

bool CProgramGate::IsAwaiting() const
{
    if (!m_answers.empty())
        return true;
    bool queued = false;
    m_command.ForEachQueued([&queued](const CSendData& f) { queued = queued || ReplacedBy(f) != Replaces::Nothing; });
    return queued;
}

std::unique_ptr<CSendData> CProgramGate::NextChangeFrame()
{
    return IsAwaiting() ? BuildIdleFrame() : GetNextChangeFrame(m_data);
}

bool CProgramGate::AwaitsRead() const { return m_atRead && m_atRead->serial >= m_replacedBefore; }

void CProgramGate::NoteProgramRead()
{
    const ShownProgram shown = ShownState(m_data);
    m_atRead = AtRead{shown, shown, g_eqLink, m_command.NextSerial()};
}

void CProgramGate::NoteProgramReplaced() { m_replacedBefore = m_command.NextSerial(); }

std::optional<CProgramGate::Picture> CProgramGate::PictureAtRead() const
{
    if (!m_atRead)
        return std::nullopt;
    return Picture{m_atRead->original, m_atRead->links};
}

const DevicePreset* CProgramGate::AcceptedRead() const
{
    if (!m_atRead)
        return nullptr;
    const auto answer = std::find_if(m_answers.begin(), m_answers.end(), [this](const Accepted& a) {
        return IsProgramRead(a.command, a.preset) && a.serial == m_atRead->serial;
    });
    return answer == m_answers.end() ? nullptr : &answer->record;
}

ShownProgram CProgramGate::NoteSaveAsked()
{
    ShownProgram shown = ShownState(m_data);
    if (m_atRead)
        m_atRead->saves.push_back(shown);
    return shown;
}

void CProgramGate::NoteLinkCopy(int output)
{
    if (m_atRead && output >= 0 && output < kOutputCount)
        TakeAsShown(m_atRead->shown, m_data, output);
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
    if (IsObsolete(*answer))
        return {Answer::Obsolete};
    ProgramLoad load{Answer::Loaded};
    if (!atRead) {
        m_data.LoadDevicePreset(answer->record);
        ClearChangeFlags(m_data);
        return load;
    }
    MergeProgram(m_data, atRead->shown, answer->record, atRead->saves);
    for (int b = 0; b < kOutputCount; ++b) {
        const int a = g_eqLink[static_cast<std::size_t>(b)];
        if (a != b && a != atRead->links[static_cast<std::size_t>(b)])
            load.relink.emplace_back(a, b);
    }
    return load;
}

CProgramGate::Answer CProgramGate::LoadEffect()
{
    const std::optional<Accepted> answer = TakeAnswer(true, 0);
    if (!answer)
        return Answer::Stray;
    if (IsObsolete(*answer))
        return Answer::Obsolete;
    // Only the effect block is new: the rest of the received record may be an older program.
    const DevicePreset& record = answer->record;
    std::copy_n(record.begin() + kEffectBlockOffset, kEffectBlockSize,
                m_data.GetDeviceImage().begin() + kEffectBlockOffset);
    CAudio_EffectData* effect = m_data.GetEffectData(0);
    effect->DecodeBlock(record.data() + kEffectBlockOffset);
    effect->UpdateCurve();
    ClearEffectChangeFlags(*effect);
    // An everyday preset also puts input C's effect into its mode, as the processor does; a program loaded
    // while the preset was awaited may have brought another.
    if (const BYTE mode = EverydayEffectMode(answer->preset); mode != 0)
        m_data.GetInData(kInputC)->SetEffectModeBytes(mode);
    return Answer::Loaded;
}
