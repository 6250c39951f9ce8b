#include "link/ProgramGate.h"

#include "link/Command.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/ProgramMerge.h"

#include <algorithm>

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
    if (m_answered)
        return true;
    bool queued = false;
    m_command.ForEachQueued([&queued](const CSendData& f) { queued = queued || ReplacedBy(f) != Replaces::Nothing; });
    return queued;
}

std::unique_ptr<CSendData> CProgramGate::NextChangeFrame()
{
    return IsAwaiting() ? BuildIdleFrame() : GetNextChangeFrame(m_data);
}

void CProgramGate::NoteProgramRead()
{
    m_atRead = AtRead{ShownState(m_data), g_eqLink};
    m_answered = false;
}

void CProgramGate::NoteLinkCopy(int output)
{
    if (m_atRead && output >= 0 && output < kOutputCount)
        TakeAsShown(m_atRead->shown, m_data, output);
}

void CProgramGate::OnHeadFinished(const HeadFinished& f)
{
    if (f.end == HeadEnd::Cleared) {
        m_answered = false; // the link went: no answer is awaited any more
        return;
    }
    const Replaces replaced = ReplacedBy(f.command, f.preset);
    if (f.end != HeadEnd::Answered || replaced == Replaces::Nothing)
        return;
    // Everything still queued was queued after the request, and what carries values of the program or effect
    // it replaced was built from the one before.
    m_command.DropUnwritten([replaced](const CSendData& frame) { return CarriesValuesOf(frame, replaced); });
    m_answered = m_loader;
}

std::vector<CProgramGate::LinkedPair> CProgramGate::LoadProgram(const DevicePreset& record, int preset)
{
    m_answered = false;
    std::vector<LinkedPair> linked;
    if (preset != 0 || !m_atRead) {
        m_data.LoadDevicePreset(record);
        ClearChangeFlags(m_data);
        return linked;
    }
    MergeProgram(m_data, m_atRead->shown, record);
    for (int b = 0; b < kOutputCount; ++b) {
        const int a = g_eqLink[static_cast<std::size_t>(b)];
        if (a != b && a != m_atRead->links[static_cast<std::size_t>(b)])
            linked.emplace_back(a, b);
    }
    m_atRead.reset();
    return linked;
}

void CProgramGate::LoadEffect(const DevicePreset& record)
{
    m_answered = false;
    // Only the effect block is new: the rest of the received record may be an older program.
    std::copy_n(record.begin() + kEffectBlockOffset, kEffectBlockSize,
                m_data.GetDeviceImage().begin() + kEffectBlockOffset);
    CAudio_EffectData* effect = m_data.GetEffectData(0);
    effect->DecodeBlock(record.data() + kEffectBlockOffset);
    effect->UpdateCurve();
    ClearEffectChangeFlags(*effect);
}
