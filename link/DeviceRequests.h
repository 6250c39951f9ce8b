// The view's explicit requests to the processor (device address, preset groups, effect presets, output
// links) and what the processor's answers do to the program model. No widget in here: the view supplies its
// connected state, its busy period, its parameter sender and its message boxes through the hooks.
//
// Busy periods: a read-all, an effect preset or a download-all starts one (startBusy); the link control ends
// it when the batch's last frame leaves the queue, however it left.
//
// A device-ID change takes effect when the processor acknowledged it; a refusal, a drop or a cleared queue
// leaves the ID as it was.
//
// Saving the edited program (StorePreset (0)) is confirmed only once the processor took every frame of it;
// the first of its frames refused or lost reports a failure instead, and nothing more. A save knows its
// frames by their serials, so frames that others take out of the queue cannot shift it. Any other request
// the processor refuses is told through the refused hook (see CRefusalNotice).
//
// A save into a group asked while the read of the current program or a call is awaited stores what the screen
// stood for at the press (see CHeldSaves): it keeps its place in the send queue, and every request asked after
// it waits behind it there, in the order asked, until every answer asked before it is loaded (or its request
// ended unanswered); edits made after it wait in their change flags and go out after it. What a released save
// sent does not go out again. A link that goes takes them all along.
//
// A reply's message that finds no answer the gate accepted (a duplicated, late or unasked copy) does nothing:
// it loads nothing, redraws nothing and ends no busy period.
#pragma once

#include "link/HeldSaves.h"
#include "link/ProgramGate.h"
#include "link/RefusalNotice.h"
#include "link/ReplyMatch.h"
#include "model/DataDefine.h"
#include "platform/WinMessage.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CAudio_Data;
class CCommand;

class CDeviceRequests
{
public:
    static constexpr int kPresetGroups = 20;
    static constexpr int kMinDeviceId = 1;
    static constexpr int kMaxDeviceId = 250;

    static constexpr const char* kSavedEnglish = "You have saved data according to the download!";
    static constexpr const char* kSavedChinese = "您已把数据下载到机器!";
    static constexpr const char* kSaveFailedEnglish = "The data was not saved to the device!";
    static constexpr const char* kSaveFailedChinese = "数据没有下载到机器!";
    static constexpr const char* kIdKeptEnglish = "The device ID was not changed!";
    static constexpr const char* kIdKeptChinese = "设备ID号没有更改!";

    struct Hooks
    {
        std::function<bool()> connected{};
        std::function<void()> startBusy{}; // busy flag := 1, show the notice
        std::function<void()> busyDone{};  // the transfer-done message: busy flag := 0
        // One name (block 5) or system value (block 6) to the processor, as the view sends it; without it
        // QueueParam.
        std::function<void(int block, int item, int preset)> sendParam{};
        // The end of a StorePreset (0): true when the processor took every frame of it; refused: the processor
        // refused one (read in the reply just parsed, where the hook runs).
        std::function<void(bool saved, bool refused)> saveFinished{};
        // What the view redraws after an answer.
        std::function<void()> sourceChanged{};  // system byte 6 changed: the source combos
        std::function<void()> programLoaded{};  // link buttons, FBX button, the page shown
        std::function<void()> effectLoaded{};   // the page shown and an open dialog show the new effect
        std::function<void()> allPresetsRead{}; // offer the table just read for export
        std::function<void()> systemReceived{}; // source combos and volume bar
        std::function<void()> languageChanged{};
        // A device-ID change ended: true when the processor took the new ID and the link now uses it; refused:
        // the processor refused it (as for saveFinished).
        std::function<void(bool changed, int id, bool refused)> deviceIdFinished{};
        // The processor refused a request: what to tell the user. Called inside the reply parser; no other
        // refusal is told until RefusalClosed says the box is gone, and what it returns is told next.
        std::function<void(const CRefusalNotice::Text&)> refused{};
    };

    // Answers are loaded through `gate`, the link control's, which holds the change scan back while they are
    // awaited.
    CDeviceRequests(CCommand& command, CAudio_Data& data, CProgramGate& gate, Hooks hooks);
    // Gives the command object back the head-finished hook it had before AttachHeadHook.
    ~CDeviceRequests();
    CDeviceRequests(const CDeviceRequests&) = delete;
    CDeviceRequests& operator=(const CDeviceRequests&) = delete;

    // Listens to the command object's head-finished hook behind whoever listens already (the link control).
    void AttachHeadHook();

    // ---- Requests (each does nothing while no link is open) ----
    // The frame of one name or system value, long-wait, queued; block 5 or 6 only.
    void QueueParam(int block, int item, int preset);
    // A new device ID for a processor on a COM link; IDs outside 1-250 are refused. The link switches to the
    // new ID only when the processor acknowledges it; then the frames still queued follow.
    void SendDeviceAddress(int id, int unused = 0);
    bool IsDeviceIdPending() const { return !m_pendingIds.empty(); }
    bool ReadAllPresets();
    void SendCommandA4(int n);
    bool DownloadAllPresets();
    void StorePreset(int n);

    // ---- Output pair links ----
    static void SetLinkGroup(int index, int value);
    // Links output b to a; returns the page to move to (the left page of a pair just linked while its right
    // page is shown), or -1 to stay.
    int LinkOutputs(int a, int b, int currentPage, int unused = 0);

    // ---- Answers ----
    // How a received program left the source selector.
    enum class SourceSync {
        None,      // a system group: nothing
        ToSystem,  // a user group: system byte 6 took input C's selector (send it, redraw the combos)
        ToInput,   // the current program: input C took system byte 6 (its change flag is up)
        Unchanged, // the current program already agreed with system byte 6
    };
    // The record the answer for `preset` brought becomes the program; output links start over, but for the
    // pairs the user linked while the current program was read. A program imported from a file after the
    // request stays, and the answer changes nothing (Obsolete). Stray: no accepted answer was there to load.
    struct ProgramReceived
    {
        CProgramGate::Answer answer = CProgramGate::Answer::Stray;
        SourceSync sync = SourceSync::None;
    };
    ProgramReceived LoadReceivedProgram(int preset);
    // The program message (WM_DEVICE_PRESET_RECEIVED) for `preset`: loads the answer and redraws.
    CProgramGate::Answer OnProgramReceived(int preset);
    // The effect block that the answer to an effect preset brought becomes the effect channel; false when no
    // accepted answer was there to load.
    bool LoadReceivedEffect();
    // The processor reported its language; true when g_nLanguage changed and the screens must follow.
    static bool ApplyDeviceLanguage(long long language);

    // The parser's result messages (WM_USER+110 ... +123); false for any other message, and for the program,
    // effect and transfer-done messages of a reply that answered nothing.
    bool OnResultMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // The parser's head-finished hook.
    void OnHeadFinished(const HeadFinished& finished);
    // The box that ends a save, with the application title, in the language of the moment. Not to be shown
    // from inside the hook (a modal box there would run the event loop inside the parser).
    static void ShowSaveResult(bool saved);
    // The box that tells of a refused request, in the language of the moment; its caller goes on at once, so
    // it may be asked for inside the hook. `closed` hears when the user closed it.
    static void ShowRefusal(const CRefusalNotice::Text& text, std::function<void()> closed = {});
    // The refusal box was closed. Returns the refusals held while it was open, to be shown next, if any.
    std::optional<CRefusalNotice::Text> RefusalClosed() { return m_refusals.OnBoxClosed(Outstanding()); }
    // Whether a save is still waiting: for the read of the current program, or for its frames to be answered.
    bool IsSavePending() const { return !m_saves.empty() || !m_heldSaves.IsEmpty(); }

private:
    struct SaveBatch
    {
        std::uint64_t first = 0; // the serials of its frames: first to end, end excluded
        std::uint64_t end = 0;
        bool failed = false;
        bool Owns(std::uint64_t serial) const { return serial >= first && serial < end; }
    };

    bool Connected() const { return m_hooks.connected && m_hooks.connected(); }
    static void Call(const std::function<void()>& hook)
    {
        if (hook)
            hook();
    }
    void StartBusy();
    CRefusalNotice::Outstanding Outstanding() const;
    void SendParam(int block, int item, int preset);
    // Queues the save's frames; a group's behind the edits still to be framed.
    void QueueSave(int n);
    // Output b joins a's group and takes the values of its first other member, if it has one (then true).
    bool Link(int a, int b);
    // What waits for the held saves joins the queue, as far as what they store is known.
    void ReleaseHeld();
    // Of the screen's change flags, only those of what the processor does not hold stay raised.
    void FlagWhatIsNotHeld(const CHeldSaves::Holds& holds);
    // The link went: the saves that waited go with it.
    void DropHeldSaves();
    // The message of a reply that answered nothing: its transfer-done, which follows it, ends nothing.
    bool IgnoreStray();

    CCommand& m_command;
    CAudio_Data& m_data;
    Hooks m_hooks;
    void OnDeviceIdFinished(const HeadFinished& f);

    CProgramGate& m_gate;
    std::vector<SaveBatch> m_saves;
    CHeldSaves m_heldSaves;
    // What the user did during the read the held saves wait for: a read that ends unanswered leaves the
    // processor holding what the screen showed at it.
    std::shared_ptr<const ReadRecord> m_heldRead;
    int m_strayTransfers = 0; // transfer-done messages still to come from replies that answered nothing
    CRefusalNotice m_refusals;
    std::deque<int> m_pendingIds; // device-ID changes queued, oldest first
    std::function<void(const HeadFinished&)> m_previousHook;
    bool m_hooked = false;
    bool m_bReadingAll = false; // a read of all twenty groups waits for its last group
};
