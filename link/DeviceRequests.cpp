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

bool CDeviceRequests::IsSavePending() const
{
    return !m_saves.empty() || std::any_of(m_held.begin(), m_held.end(), [](const Held& h) { return h.group >= 0; });
}

bool CDeviceRequests::Behind(const std::function<void()>& request)
{
    if (m_releasing || m_held.empty() || !Connected())
        return false;
    m_held.push_back({-1, std::nullopt, request});
    return true;
}

bool CDeviceRequests::ReadAllPresets()
{
    if (!Connected())
        return false;
    if (Behind([this] { ReadAllPresets(); }))
        return true;
    for (int n = 1; n <= kPresetGroups; ++n)
        m_command.AddCommand(Marked(BuildCommandFrame(m_data, CMD_READ_PRESET, BLOCK_PROGRAM, n, 0, ITEM_NONE), true,
                                    n == kPresetGroups));
    m_bReadingAll = true;
    StartBusy();
    return true;
}

void CDeviceRequests::SendCommandA4(int n)
{
    if (!Connected() || Behind([this, n] { SendCommandA4(n); }))
        return;
    // The USB worker's fetch must not build or queue meanwhile.
    const std::lock_guard<std::recursive_mutex> lock(g_csSend);
    auto frame = Marked(BuildCommandFrame(m_data, CMD_EFFECT_PRESET, BLOCK_EFFECT, n, 0, ITEM_NONE), true, true);
    if (!frame)
        return;
    m_command.AddCommand(std::move(frame));
    StartBusy();
}

bool CDeviceRequests::DownloadAllPresets()
{
    if (!Connected())
        return false;
    if (Behind([this] { DownloadAllPresets(); }))
        return true;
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
    if (!m_releasing && (m_gate.AwaitsRead() || !m_held.empty())) {
        Held save{n, std::nullopt, {}};
        // Only a save with nothing but saves before it stores what the screen shows now: behind a call or a
        // file it stores what they brought.
        const bool savesOnly =
            std::all_of(m_held.begin(), m_held.end(), [](const Held& h) { return h.group > 0 && h.shown; });
        if (n != 0 && savesOnly && m_gate.AwaitsRead())
            save.shown = m_gate.NoteSaveAsked();
        m_held.push_back(std::move(save));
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
        QueueGroupSave(n, TakePendingChangeFrames(m_data));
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

void CDeviceRequests::QueueGroupSave(int n, std::vector<std::unique_ptr<CSendData>> edits)
{
    for (auto& frame : edits)
        m_command.AddCommand(std::move(frame));
    m_command.AddCommand(
        Marked(BuildCommandFrame(m_data, CMD_SAVE_PRESET, BLOCK_PROGRAM, n, 0, 0), false, false, true));
}

void CDeviceRequests::ReleaseAnswered()
{
    const std::lock_guard<std::recursive_mutex> lock(g_csSend);
    m_releasing = true;
    while (!m_held.empty() && (m_held.front().shown || m_held.front().group < 0)) {
        const Held held = std::move(m_held.front());
        m_held.pop_front();
        if (!held.shown) {
            held.request();
            continue;
        }
        QueueGroupSave(held.group, m_gate.FramesToSaved(*held.shown));
    }
    m_releasing = false;
}

void CDeviceRequests::ReleaseHeldSaves()
{
    if (m_held.empty() || m_gate.ReadPending())
        return;
    if (!Connected()) {
        DropHeldSaves();
        return;
    }
    m_releasing = true;
    for (const Held& held : std::exchange(m_held, {})) {
        if (held.group >= 0)
            QueueSave(held.group);
        else
            held.request();
    }
    m_releasing = false;
}

void CDeviceRequests::DropHeldSaves()
{
    for (const Held& held : std::exchange(m_held, {}))
        if (held.group == 0 && m_hooks.saveFinished)
            m_hooks.saveFinished(false, false);
}

// ---- Output pair links ----

void CDeviceRequests::SetLinkGroup(int index, int value)
{
    if (index >= 0 && index < kOutputCount)
        g_eqLink[static_cast<std::size_t>(index)] = value;
}

int CDeviceRequests::LinkOutputs(int a, int b, int currentPage, int)
{
    if (a < 0 || a >= kOutputCount || b < 0 || b >= kOutputCount)
        return -1;
    g_eqLink[static_cast<std::size_t>(b)] = a;
    // b takes its values from the first other member of group a, if the group has one.
    if (const int source = FirstLinkedOutput(b); source >= 0) {
        CAudio_OutData* target = m_data.GetOutData(b);
        target->CopyFrom(*m_data.GetOutData(source));
        target->UpdateCurve();
        m_gate.NoteLinkCopy(b);
        if (Connected())
            m_command.AddCommand(BuildCommandFrame(m_data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, b, ITEM_NONE));
    }
    // Each pair on its own: a right page whose pair is linked now has no channel to show.
    for (const LinkedPair& p : kLinkedPairs)
        if (currentPage == p.rightPage && OutputsLinked(p.left, p.right))
            return p.leftPage;
    return -1;
}

// ---- Answers ----

std::optional<CDeviceRequests::SourceSync> CDeviceRequests::LoadReceivedProgram(int preset)
{
    const CProgramGate::ProgramLoad load = m_gate.LoadProgram(preset);
    m_lastLoad = load.answer;
    if (load.answer == CProgramGate::Answer::Stray)
        return std::nullopt;
    if (load.answer == CProgramGate::Answer::Obsolete)
        return SourceSync::None;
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
    for (const auto& [a, b] : load.relink)
        LinkOutputs(a, b, -1);
    return sync;
}

bool CDeviceRequests::LoadReceivedEffect() { return m_gate.LoadEffect() != CProgramGate::Answer::Stray; }

bool CDeviceRequests::IgnoreStray()
{
    ++m_strayTransfers;
    return false;
}

bool CDeviceRequests::OnResultMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DEVICE_PRESET_RECEIVED: {
        const auto sync = LoadReceivedProgram(static_cast<int>(wParam));
        if (!sync)
            return IgnoreStray();
        if (*sync == SourceSync::ToSystem) {
            Call(m_hooks.sourceChanged);
            SendParam(BLOCK_SYSTEM, SYS_SOURCE, 0);
        }
        Call(m_hooks.programLoaded);
        ReleaseHeldSaves();
        return true;
    }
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
        const bool own = s.Holds(f.serial);
        inSave = inSave || own;
        if (!own && !cleared)
            return false;
        bool left = false;
        m_command.ForEachQueued([&](const CSendData& q) { left = left || s.Holds(q.GetSerial()); });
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
    // The read's answer lets the saves into groups go that waited for it; a read that ended unanswered lets
    // everything go that waited, as its merged answer would.
    if (cleared)
        DropHeldSaves();
    else if (f.end == HeadEnd::Answered && f.command == CMD_READ_PRESET && f.preset == 0)
        ReleaseAnswered();
    else
        ReleaseHeldSaves();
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
