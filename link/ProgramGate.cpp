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

// What a request brings in place of what the user edits on.
enum class Replaces { Nothing, Program, Effect };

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

} // namespace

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

void CProgramGate::NoteProgramRead() { m_atRead = AtRead{ShownState(m_data), g_eqLink}; }

void CProgramGate::NoteProgramReplaced() { m_replacedBefore = m_command.NextSerial(); }

void CProgramGate::NoteLinkCopy(int output)
{
    if (m_atRead && output >= 0 && output < kOutputCount)
        TakeAsShown(m_atRead->shown, m_data, output);
}

void CProgramGate::OnHeadFinished(const HeadFinished& f)
{
    if (f.end == HeadEnd::Cleared) {
        m_answers.clear(); // the link went: no answer is awaited any more
        return;
    }
    const Replaces replaced = ReplacedBy(f.command, f.preset);
    if (f.end != HeadEnd::Answered || replaced == Replaces::Nothing)
        return;
    // Everything still queued was queued after the request, and what carries values of the program or effect
    // it replaced was built from the one before - unless a file replaced that program since.
    const bool stale = f.serial < m_replacedBefore;
    const std::uint64_t builtBefore = stale ? m_replacedBefore : UINT64_MAX;
    m_command.DropUnwritten([replaced, builtBefore](const CSendData& frame) {
        return frame.GetSerial() < builtBefore && CarriesValuesOf(frame, replaced);
    });
    if (m_loader)
        m_answers.push_back({f.preset, stale});
}

std::optional<CProgramGate::Answer> CProgramGate::TakeAnswer()
{
    if (m_answers.empty())
        return std::nullopt; // not an answer the gate saw accepted
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::optional<std::vector<CProgramGate::LinkedPair>> CProgramGate::LoadProgram(const DevicePreset& record, int preset)
{
    const std::optional<Answer> answer = TakeAnswer();
    const std::optional<AtRead> atRead = preset == 0 ? std::exchange(m_atRead, std::nullopt) : std::nullopt;
    if (answer && answer->stale)
        return std::nullopt;
    std::vector<LinkedPair> linked;
    if (!atRead) {
        m_data.LoadDevicePreset(record);
        ClearChangeFlags(m_data);
        return linked;
    }
    MergeProgram(m_data, atRead->shown, record);
    for (int b = 0; b < kOutputCount; ++b) {
        const int a = g_eqLink[static_cast<std::size_t>(b)];
        if (a != b && a != atRead->links[static_cast<std::size_t>(b)])
            linked.emplace_back(a, b);
    }
    return linked;
}

bool CProgramGate::LoadEffect(const DevicePreset& record)
{
    const std::optional<Answer> answer = TakeAnswer();
    if (answer && answer->stale)
        return false;
    // Only the effect block is new: the rest of the received record may be an older program.
    std::copy_n(record.begin() + kEffectBlockOffset, kEffectBlockSize,
                m_data.GetDeviceImage().begin() + kEffectBlockOffset);
    CAudio_EffectData* effect = m_data.GetEffectData(0);
    effect->DecodeBlock(record.data() + kEffectBlockOffset);
    effect->UpdateCurve();
    ClearEffectChangeFlags(*effect);
    // An everyday preset also puts input C's effect into its mode, as the processor does; a program loaded
    // while the preset was awaited may have brought another.
    if (const BYTE mode = answer ? EverydayEffectMode(answer->preset) : 0; mode != 0)
        m_data.GetInData(kInputC)->SetEffectModeBytes(mode);
    return true;
}
