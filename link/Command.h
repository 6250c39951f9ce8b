// The command object of the device link: owns the send queue (and, with the link, the reply parser and
// the COM operations).
#pragma once

#include "link/ReplyMatch.h"
#include "link/SendDataQueue.h"
#include "model/DeviceImage.h"
#include "model/SystemTables.h"
#include "platform/SerialCWnd.h"
#include "platform/WinMessage.h"

#include <array>
#include <bitset>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class CCommand
{
public:
    // Fills g_aDeviceIds with 1-250 and becomes g_pCommand.
    CCommand();
    virtual ~CCommand();

    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // ---- Send queue ----
    // Every request enters here. The queue owns the record from here on; a null record (a refused build) is
    // ignored. While a save keeps its place (KeepPlace), the request waits behind it in the order asked.
    void AddCommand(std::unique_ptr<CSendData> record);
    // The pumps' own frames (the change scan's, the level request) go straight into the queue: the scan frames
    // nothing that must wait behind a save (the program gate holds it back while the program is read).
    void AddPumpFrame(std::unique_ptr<CSendData> record);
    // A place in the order for a save's frames, given at ReleaseHeld; see CSendDataQueue.
    CSendDataQueue::Place KeepPlace() { return m_sendQueue.Keep(); }
    bool IsHolding() const { return m_sendQueue.IsHolding(); }
    void ReleaseHeld(const CSendDataQueue::Fill& fill, const std::function<void(const CSendData&)>& seen)
    {
        m_sendQueue.ReleaseHeld(fill, seen);
    }
    int GetCount() const;
    // The serial the next frame queued will get (CSendData::GetSerial).
    std::uint64_t NextSerial() const { return m_sendQueue.NextSerial(); }
    // Valid until the head is removed; null when the queue is empty.
    CSendData* GetHead() const;
    // Frees the head and returns the number of frames left; 0 and no change on an empty queue.
    // A head removed here is reported as dropped, one cleared with the queue as cleared.
    int RemoveHead();
    void ClearQueue();
    // Every queued frame, head first, then those that wait behind a kept place.
    void ForEachQueued(const std::function<void(const CSendData&)>& visit) const { m_sendQueue.ForEach(visit); }
    // Takes out the frames not yet written for which `drop` holds, waiting ones included; returns how many
    // went. Nothing is reported of them: they never reached the processor.
    int DropUnwritten(const std::function<bool(const CSendData&)>& drop);
    // Frames still queued for the device ID `from` go to `to` instead (ID probes keep the ID they ask for).
    void ReaddressQueue(BYTE from, BYTE to);

    // ---- Reply parser (CommandParser.cpp, CommandReplies.cpp) ----
    static constexpr int kBufferSize = 2000;
    // The largest frame the processor sends: a whole program image.
    static constexpr int kMaxFrameLength = static_cast<int>(kDevicePresetSize) + 14;
    static constexpr int kLevelCount = 11;

    // Result messages are posted to the owner, from whichever thread parses. The end of an ID search is sent
    // to the search window (posted instead when that window lives on another thread).
    void SetOwner(QObject* owner) { m_pOwner = owner; }
    QObject* GetOwner() const { return m_pOwner; }
    void SetSearchWnd(QObject* wnd) { m_pSearchWnd = wnd; }

    // Called on the parsing thread whenever the head frame ends, after it left the queue.
    using HeadFinishedHook = std::function<void(const HeadFinished&)>;
    void SetHeadFinishedHook(HeadFinishedHook hook) { m_headFinished = std::move(hook); }
    // So a second listener can chain itself behind the one installed.
    const HeadFinishedHook& GetHeadFinishedHook() const { return m_headFinished; }
    // A link calls this when it writes the head; a reply can only end a head that was written (so marked,
    // or with its pending mark cleared by a pump).
    void MarkHeadWritten() { m_pLastWritten = GetHead(); }
    // Whether the head marked written is still queued, waiting for its answer.
    bool WrittenHeadWaits() const { return m_pLastWritten != nullptr && m_pLastWritten == GetHead(); }

    // Byte-stream intake (COM, TCP): any chunking; bytes after a complete frame are parsed too.
    int AssembleFrame(std::span<const BYTE> bytes);
    // Over the first n bytes of the raw buffer, where the COM read puts what it read.
    int AssembleFrame(int n);
    BYTE* GetRawBuffer() { return m_raw.data(); }
    int OnNetBytes(const BYTE* data, int n);
    // Back to looking for a frame start.
    void ResetReceiver();

    // USB intake, one input report's data bytes at a time; 1 when a frame was completed (g_usbReceive.error
    // then tells a bad or refused frame), 0 when more bytes are needed.
    int OnUsbBytes(const BYTE* data, int n);
    void SetUsbRefusalPause(std::chrono::milliseconds pause) { m_usbRefusalPause = pause; }

    // The read of the system values was queued: their answers keep what the user changes after this (the
    // writes carrying the change are queued behind the reads) and bring the processor's values for the rest.
    void NoteSystemRead();
    // System byte `offset` was replaced whole since then (the source selector of a program file imported, a
    // volume applied in the settings dialog): its answer keeps it, both halves of a selector alike, even where
    // it equals what the record held when the read was queued.
    void NoteSystemReplaced(std::size_t offset);
    // Holds each current and start volume of the system record to its maximum (HoldVolumes). A value the
    // user left alone since NoteSystemRead stays left alone when the rule lowers it: its answer brings the
    // processor's value, which the rule holds again.
    void HoldSystemVolumes();

    // The last program or effect block received.
    const DevicePreset& GetReceivedRecord() const { return m_received; }
    // Forces the crossover kind and slope the processor's records leave undefined; returns the record.
    const DevicePreset& SetRecordDefaults();
    const std::array<int, kLevelCount>& GetLevels() const { return m_levels; }

    // ---- COM link (CommandCom.cpp) ----
    // Opens the serial device path at 57600 8N1 without handshaking; port events go to window, results to
    // it as owner. A port that cannot be opened or set up is left closed and reported with a stop box.
    bool OpenComm(const QString& port, QObject* window);
    // TRUE when a port was open and is now closed (the owner is then cleared).
    bool CloseComm();
    bool IsCommOpen() const { return m_serial.IsOpen(); }
    // Writes the head frame (callers make sure there is one); the head stays queued. Returns 1.
    int SendHead(int unused = 0);
    // Reads what arrived (up to the read size of the head's command) into the receiver; 0 when the queue is
    // empty (nothing is read then), else 1.
    int ReadComm();
    // Back to looking for a frame start, with both buffers blanked; on a COM link the port is purged too.
    void ResetReceive();
    // Bytes one read asks for while the head frame carries this command.
    static int ComReadSize(BYTE command);
    CSerialCWnd& SerialPort() { return m_serial; }

protected:
    CSendDataQueue m_sendQueue;

private:
    void ProcessFrame();
    int ProcessUsbFrame();
    // Stores what the checked frame in m_frame carries and ends the head it answers.
    void Dispatch(bool usb);
    bool HeadIsWritten() const;
    // Takes the head out (the whole queue with clearAll) and reports it to the hook.
    void FinishHead(HeadEnd end, bool clearAll = false);
    void PostToOwner(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // The reply handlers return false when the reply carried nothing they could store.
    std::span<const BYTE> Payload() const;
    bool OnName();
    bool OnDeviceParam();
    bool OnEffectBlock();
    bool OnRecordOrPreset();
    bool OnRecord();
    bool StorePreset();
    bool OnMeters();
    // Stores a system value's answer in the bytes the user left alone since NoteSystemRead; of the source
    // selector, in the half the user left alone, unless the user replaced it whole.
    void MergeSystemAnswer(std::size_t offset, std::size_t size, std::span<const BYTE> answer);
    // Queued writes of system value `item` that are not on the wire take the value it has now: they were
    // built before the answer, with the program's older value of what the user left alone. firstByte, when
    // given, stands for the record's first byte of the value (the language, which the record takes only
    // when the view applies it).
    void RefreshSystemWrites(int item, std::optional<BYTE> firstByte = std::nullopt);

    QObject* m_pOwner = nullptr;
    QObject* m_pSearchWnd = nullptr;
    std::optional<SysSettings> m_sysAtRead;      // what the system values were when their read was queued
    std::bitset<kSysSettingsSize> m_sysReplaced; // bytes the user replaced whole since then
    HeadFinishedHook m_headFinished;
    CSendData* m_pLastWritten = nullptr; // cleared whenever the head leaves the queue
    std::chrono::milliseconds m_usbRefusalPause{1000};

    std::array<BYTE, kBufferSize> m_frame{};
    std::array<BYTE, kBufferSize> m_raw{};
    int m_expectedLength = 0;
    int m_receiveIndex = 0;
    int m_syncCount = 0;
    bool m_synced = false;
    bool m_armed = false;

    // Header of the last accepted frame.
    int m_payloadLength = 0;
    int m_code = 0;
    int m_preset = 0;
    int m_block = 0;
    int m_channel = 0;
    int m_item = 0;

    std::array<int, kLevelCount> m_levels{};
    DevicePreset m_received{};

    CSerialCWnd m_serial;
};

// The one command object; the USB worker reaches the parser through it.
extern CCommand* g_pCommand;
