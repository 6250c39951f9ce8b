#include "link/DeviceRequests.h"

#include "link/Command.h"
#include "link/CommandMessages.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "platform/MessageBox.h"
#include "platform/SendLock.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// Output pairs with their two pages: linking a pair leaves its right page without a channel of its own.
struct LinkedPair
{
    int left;
    int right;
    int leftPage;
    int rightPage;
};
constexpr LinkedPair kLinkedPairs[] = {{0, 1, 4, 5}, {4, 5, 8, 9}, {6, 7, 10, 11}};

std::unique_ptr<CSendData> Marked(std::unique_ptr<CSendData> frame, bool longWait, bool lastRead = false,
                                  bool lastWrite = false)
{
    if (frame) {
        frame->SetLongWait(longWait);
        frame->SetLastRead(lastRead);
        frame->SetLastWrite(lastWrite);
    }
    return frame;
}

} // namespace

CDeviceRequests::CDeviceRequests(CCommand& command, CAudio_Data& data, CProgramGate& gate, Hooks hooks)
        : m_command(command), m_data(data), m_hooks(std::move(hooks)), m_gate(gate)
{
    gate.AttachLoader();
}

CDeviceRequests::~CDeviceRequests()
{
    if (m_hooked)
        m_command.SetHeadFinishedHook(std::move(m_previousHook));
}

void CDeviceRequests::AttachHeadHook()
{
    if (m_hooked)
        return;
    m_hooked = true;
    m_previousHook = m_command.GetHeadFinishedHook();
    m_command.SetHeadFinishedHook([this](const HeadFinished& f) {
        if (m_previousHook)
            m_previousHook(f);
        OnHeadFinished(f);
    });
}

void CDeviceRequests::StartBusy() { Call(m_hooks.startBusy); }

CRefusalNotice::Outstanding CDeviceRequests::Outstanding() const
{
    return {m_command.NextSerial(), PendingItems(m_data)};
}

void CDeviceRequests::SendParam(int block, int item, int preset)
{
    if (m_hooks.sendParam)
        m_hooks.sendParam(block, item, preset);
    else
        QueueParam(block, item, preset);
}

// ---- Requests ----

void CDeviceRequests::QueueParam(int block, int item, int preset)
{
    if (!Connected() || (block != BLOCK_NAME && block != BLOCK_SYSTEM))
        return;
    m_command.AddCommand(Marked(BuildNameOrSystemFrame(block, item, block == BLOCK_NAME ? preset : 0), true));
}

void CDeviceRequests::SendDeviceAddress(int id, int)
{
    if (!Connected() || g_nLinkType != kLinkCom || id < kMinDeviceId || id > kMaxDeviceId)
        return;
    auto frame = Marked(BuildDeviceIdFrame(static_cast<BYTE>(id), false), true);
    if (!frame)
        return;
    m_command.AddCommand(std::move(frame));
    m_pendingIds.push_back(id);
}

bool CDeviceRequests::ReadAllPresets()
{
    if (!Connected())
        return false;
    for (int n = 1; n <= kPresetGroups; ++n)
        m_command.AddCommand(Marked(BuildCommandFrame(m_data, CMD_READ_PRESET, BLOCK_PROGRAM, n, 0, ITEM_NONE), true,
                                    n == kPresetGroups));
    m_bReadingAll = true;
    StartBusy();
    return true;
}

void CDeviceRequests::SendCommandA4(int n)
{
    if (!Connected())
        return;
    // The USB worker's fetch must not build or queue meanwhile.
    const std::lock_guard<std::recursive_mutex> lock(g_csSend);
    auto frame = Marked(BuildCommandFrame(m_data, CMD_EFFECT_PRESET, BLOCK_EFFECT, n, 0, ITEM_NONE), true, true);
    if (!frame)
        return;
    m_gate.NoteRequest();
    m_command.AddCommand(std::move(frame));
    StartBusy();
}

bool CDeviceRequests::DownloadAllPresets()
{
    if (!Connected())
        return false;
    for (int n = 1; n <= kPresetGroups; ++n) {
        SendParam(BLOCK_NAME, ITEM_NAME, n);
        m_command.AddCommand(Marked(BuildCommandFrame(m_data, CMD_WRITE_PRESET, BLOCK_PROGRAM, n, 0, 0), true, false,
                                    n == kPresetGroups));
        StartBusy();
    }
    StartBusy();
    return true;
}

void CDeviceRequests::StorePreset(int n)
{
    if (!Connected())
        return;
    // A save during the read, one into a group behind a call still to answer or behind a save that waits,
    // keeps its place until what it stores is known. The download of a program file carries the file, and is
    // built at once.
    const bool held = m_gate.AwaitsRead() || (n != 0 && (m_gate.AwaitsProgram() || m_command.IsHolding()));
    if (held) {
        const CSendDataQueue::Place place = m_command.KeepPlace();
        if (m_gate.AwaitsRead() && !m_heldRead)
            m_heldRead = m_gate.Record();
        m_gate.NoteSaveAsked(place);
        m_heldSaves.Add(place, n);
        return;
    }
    QueueSave(n);
}

void CDeviceRequests::QueueSave(int n)
{
    const std::lock_guard<std::recursive_mutex> lock(g_csSend);
    if (n != 0) {
        // The processor saves what it holds: the edits the pump has still to frame go first. After the read,
        // those it held back come out one per pump tick, for seconds.
        for (auto& frame : TakePendingChangeFrames(m_data))
            m_command.AddCommand(std::move(frame));
        m_command.AddCommand(
            Marked(BuildCommandFrame(m_data, CMD_SAVE_PRESET, BLOCK_PROGRAM, n, 0, 0), false, false, true));
        return;
    }
    // The image carries the program the screen shows. The save's frames are those with the serials from first
    // to end, so nothing else may be queued between.
    const std::uint64_t first = m_command.NextSerial();
    SendParam(BLOCK_SYSTEM, SYS_SOURCE, 0);
    m_command.AddCommand(
        Marked(BuildCommandFrame(m_data, CMD_WRITE_PRESET, BLOCK_PROGRAM, 0, 0, 0), false, false, true));
    if (const std::uint64_t end = m_command.NextSerial(); end > first)
        m_saves.push_back({first, end, false});
}

void CDeviceRequests::ReleaseHeld()
{
    // Not before every answer ahead is loaded: each one changes what the saves stand for.
    if (m_heldSaves.IsEmpty() || m_gate.AwaitsRead() || m_gate.HasUnloadedAnswers())
        return;
    const std::lock_guard<std::recursive_mutex> lock(g_csSend);
    const CHeldSaves::Released released = m_heldSaves.ReleaseHeld(
        m_command, m_data, [this](CSendDataQueue::Place place) { return m_gate.TakeSavePicture(place); });
    for (const auto& [first, end] : released.downloads)
        m_saves.push_back({first, end, false});
    FlagWhatIsNotHeld(released.holds);
}

void CDeviceRequests::FlagWhatIsNotHeld(const CHeldSaves::Holds& holds)
{
    // Behind a call the screen gives up its edits when the called program arrives.
    if (holds.program)
        FlagDifferences(m_data, holds.image, holds.effect);
}

void CDeviceRequests::DropHeldSaves()
{
    m_heldRead.reset();
    for (int n = m_heldSaves.Drop(); n > 0; --n)
        if (m_hooks.saveFinished)
            m_hooks.saveFinished(false, false);
}

// ---- Output pair links ----

void CDeviceRequests::SetLinkGroup(int index, int value)
{
    if (index >= 0 && index < kOutputCount)
        g_eqLink[static_cast<std::size_t>(index)] = value;
}

bool CDeviceRequests::Link(int a, int b)
{
    g_eqLink[static_cast<std::size_t>(b)] = a;
    // b takes its values from the first other member of group a, if the group has one.
    const int source = FirstLinkedOutput(b);
    if (source < 0)
        return false;
    m_gate.NoteLink(source, b, [&] {
        CAudio_OutData* target = m_data.GetOutData(b);
        target->CopyFrom(*m_data.GetOutData(source));
        target->UpdateCurve();
    });
    return true;
}

int CDeviceRequests::LinkOutputs(int a, int b, int currentPage, int)
{
    if (a < 0 || a >= kOutputCount || b < 0 || b >= kOutputCount)
        return -1;
    if (Link(a, b) && Connected())
        m_command.AddCommand(BuildCommandFrame(m_data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, b, ITEM_NONE));
    // Each pair on its own: a right page whose pair is linked now has no channel to show.
    for (const LinkedPair& p : kLinkedPairs)
        if (currentPage == p.rightPage && OutputsLinked(p.left, p.right))
            return p.leftPage;
    return -1;
}

// ---- Answers ----

CDeviceRequests::ProgramReceived CDeviceRequests::LoadReceivedProgram(int preset)
{
    const CProgramGate::ProgramLoad load = m_gate.LoadProgram(preset);
    if (load.answer == CProgramGate::Answer::Stray)
        return {load.answer};
    // The processor holds what the answer brought, whether the screen takes it or a file replaced it since.
    if (!m_heldSaves.IsEmpty())
        m_heldSaves.Known(m_gate.LastRecord());
    if (preset == 0)
        m_heldRead.reset();
    if (load.answer != CProgramGate::Answer::Loaded) {
        ReleaseHeld();
        return {load.answer};
    }
    CAudio_InData* inputC = m_data.GetInData(kInputC);
    SourceSync sync = SourceSync::None;
    if (preset >= 1 && preset <= 10) {
        g_sysSettings[kSysSourceByte] = inputC->GetSourceSelector();
        sync = SourceSync::ToSystem;
    } else if (preset == 0) {
        sync = SourceSync::Unchanged;
        if (inputC->GetSourceSelector() != g_sysSettings[kSysSourceByte]) {
            inputC->SetSourceSelector(g_sysSettings[kSysSourceByte]);
            sync = SourceSync::ToInput;
        }
    }
    m_data.ResetOutputLinks();
    if (load.linked) {
        // What the links copied during the read the processor does not hold yet. The pairs left linked go out
        // whole, once, and their values are not framed again; where a save that waits was pressed after the
        // link, the save's own writes carry them instead.
        DevicePreset holds = ShownImageOf(m_gate.LastRecord());
        for (const auto& [a, b, serial] : load.relink) {
            if (!Link(a, b) || !Connected() || m_heldSaves.HoldsAfter(serial))
                continue;
            m_command.AddCommand(BuildCommandFrame(m_data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, b, ITEM_NONE));
            const OutBlock block = m_data.GetOutData(b)->EncodeBlock();
            std::copy(block.begin(), block.end(), holds.begin() + OutBlockOffset(b));
        }
        FlagDifferences(m_data, holds);
    }
    ReleaseHeld();
    return {load.answer, sync};
}

CProgramGate::Answer CDeviceRequests::OnProgramReceived(int preset)
{
    const ProgramReceived received = LoadReceivedProgram(preset);
    if (received.answer == CProgramGate::Answer::Stray) {
        IgnoreStray();
        return received.answer;
    }
    if (received.sync == SourceSync::ToSystem) {
        Call(m_hooks.sourceChanged);
        SendParam(BLOCK_SYSTEM, SYS_SOURCE, 0);
    }
    Call(m_hooks.programLoaded);
    return received.answer;
}

bool CDeviceRequests::LoadReceivedEffect()
{
    const CProgramGate::Answer answer = m_gate.LoadEffect();
    if (answer == CProgramGate::Answer::Stray)
        return false;
    m_heldSaves.KnownEffect(m_gate.LastRecord(), m_gate.LastPreset());
    ReleaseHeld();
    if (answer == CProgramGate::Answer::Loaded)
        Call(m_hooks.effectLoaded);
    return true;
}

bool CDeviceRequests::IgnoreStray()
{
    ++m_strayTransfers;
    return false;
}

bool CDeviceRequests::OnResultMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DEVICE_PRESET_RECEIVED: return OnProgramReceived(static_cast<int>(wParam)) != CProgramGate::Answer::Stray;
    case WM_ALL_PRESETS_RECEIVED:
        // Only the read the user asked for offers the export; a duplicate or unasked group 20 does not.
        if (m_bReadingAll) {
            m_bReadingAll = false;
            Call(m_hooks.allPresetsRead);
        }
        return true;
    case WM_SYSTEM_VALUES_RECEIVED:
        NormalizeSelector(&g_sysSettings[kSysSourceByte]);
        Call(m_hooks.systemReceived);
        return true;
    case WM_EFFECT_BLOCK_RECEIVED: return LoadReceivedEffect() || IgnoreStray();
    case WM_FORMAT_NUMBER: return true; // nothing sends it
    case WM_TRANSFER_DONE:
        if (m_strayTransfers > 0) {
            --m_strayTransfers;
            return false;
        }
        Call(m_hooks.busyDone);
        return true;
    case WM_DEVICE_LANGUAGE_RECEIVED:
        if (ApplyDeviceLanguage(static_cast<long long>(lParam)))
            Call(m_hooks.languageChanged);
        return true;
    default: return false;
    }
}

bool CDeviceRequests::ApplyDeviceLanguage(long long language)
{
    if (language == g_nLanguage)
        return false;
    g_nLanguage = language != 0 ? 1 : 0;
    g_sysSettings[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
    return true;
}

void CDeviceRequests::OnDeviceIdFinished(const HeadFinished& f)
{
    const bool idFrame = f.command == CMD_WRITE_ITEM && f.block == BLOCK_SYSTEM && f.item == ITEM_DEVICE_ID;
    std::vector<std::pair<bool, int>> results;
    if (idFrame && !m_pendingIds.empty()) {
        const int id = m_pendingIds.front();
        m_pendingIds.pop_front();
        const bool changed = f.end == HeadEnd::Acknowledged;
        if (changed) {
            // The processor answers to the new ID from now on, so what waits in the queue must say so too.
            const std::lock_guard<std::recursive_mutex> lock(g_csSend);
            const int from = g_nDeviceId;
            g_nDeviceId = id;
            m_command.ReaddressQueue(static_cast<BYTE>(from), static_cast<BYTE>(id));
        }
        results.emplace_back(changed, id);
    }
    // A cleared queue took any further change with it.
    if (f.end == HeadEnd::Cleared) {
        for (const int id : m_pendingIds)
            results.emplace_back(false, id);
        m_pendingIds.clear();
    }
    const bool refused = f.end == HeadEnd::Refused;
    for (const auto& [changed, id] : results)
        if (m_hooks.deviceIdFinished)
            m_hooks.deviceIdFinished(changed, id, refused);
}

void CDeviceRequests::OnHeadFinished(const HeadFinished& f)
{
    OnDeviceIdFinished(f);
    // A cleared queue took every frame of every waiting save with it. A save reports its first failure at
    // once and is confirmed only when none of its frames is left and none failed.
    const bool cleared = f.end == HeadEnd::Cleared;
    const bool failed = f.end != HeadEnd::Acknowledged && f.end != HeadEnd::Answered;
    if (failed && f.command == CMD_READ_PRESET && f.lastRead)
        m_bReadingAll = false;
    std::vector<bool> results;
    bool inSave = false;
    std::erase_if(m_saves, [&](SaveBatch& s) {
        const bool own = s.Owns(f.serial);
        inSave = inSave || own;
        if (!own && !cleared)
            return false;
        bool left = false;
        m_command.ForEachQueued([&](const CSendData& q) { left = left || s.Owns(q.GetSerial()); });
        if ((failed || cleared) && !s.failed) {
            s.failed = true;
            results.push_back(false);
        } else if (!left && !s.failed) {
            results.push_back(true);
        }
        return !left;
    });
    for (const bool saved : results)
        if (m_hooks.saveFinished)
            m_hooks.saveFinished(saved, !saved && f.end == HeadEnd::Refused);
    // The frames of a save tell their own failure; any other refused request is told here.
    if (const auto refusal = m_refusals.OnHeadFinished(f, Outstanding(), inSave)) {
        if (m_hooks.refused)
            m_hooks.refused(*refusal);
        else
            RefusalClosed(); // no box to wait for, so nothing was held
    }
    // The saves that waited go with the link. A request whose answer would have told what the processor holds
    // ended unanswered: it holds what the screen showed (the read's picture), and the saves go on from there.
    if (cleared) {
        DropHeldSaves();
        return;
    }
    if (f.end != HeadEnd::Answered && ReplacedBy(f.command, f.preset) != Replaces::Nothing && !m_heldSaves.IsEmpty()) {
        if (f.command == CMD_READ_PRESET && m_heldRead)
            m_heldSaves.Known(std::exchange(m_heldRead, nullptr)->shown.image);
        else if (!m_heldSaves.IsKnown())
            m_heldSaves.Known(ShownState(m_data).image);
    }
    ReleaseHeld();
}
void CDeviceRequests::ShowSaveResult(bool saved)
{
    MessageBox2(nullptr, saved ? kSavedEnglish : kSaveFailedEnglish, saved ? kSavedChinese : kSaveFailedChinese,
                saved ? MbIcon::None : MbIcon::Warning);
}

void CDeviceRequests::ShowRefusal(const CRefusalNotice::Text& text, std::function<void()> closed)
{
    Notice2(nullptr, text.english.c_str(), text.chinese.c_str(), MbIcon::Warning, QMessageBox::Ok, std::move(closed));
}
