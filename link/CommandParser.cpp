// The receiver of the command object: frame assembly from byte streams and USB reports, the frame check
// and the dispatch of accepted frames.
#include "link/Command.h"
#include "link/UsbReceive.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"

#include <algorithm>
#include <cstring>
#include <thread>

CCommand* g_pCommand = nullptr;

static_assert(CCommand::kMaxFrameLength <= CCommand::kBufferSize);
static_assert(CCommand::kMaxFrameLength <= static_cast<int>(std::tuple_size_v<decltype(UsbReceiveRecord::frame)>));

CCommand::CCommand()
{
    ResetDeviceIds();
    // Each new instance takes over the global pointer, so it names the one constructed last.
    g_pCommand = this;
}

CCommand::~CCommand()
{
    // Cleared only if it still names this instance, so a later instance that took over stays
    // registered.
    if (g_pCommand == this)
        g_pCommand = nullptr;
}

// Drops any partial frame. The stream receiver then looks for two sync bytes again.
void CCommand::ResetReceiver()
{
    m_receiveIndex = 0;
    m_expectedLength = 0;
    m_synced = false;
    m_armed = false;
    m_syncCount = 0;
}

int CCommand::AssembleFrame(int n)
{
    // The count is clamped to the buffer. A negative n assembles nothing, and n above kBufferSize
    // reads only kBufferSize bytes.
    return AssembleFrame(std::span<const BYTE>(m_raw.data(), static_cast<std::size_t>(std::clamp(n, 0, kBufferSize))));
}

int CCommand::OnNetBytes(const BYTE* data, int n)
{
    if (data && n > 0)
        AssembleFrame(std::span<const BYTE>(data, static_cast<std::size_t>(n)));
    // Returns 1 whatever it is given. A null pointer or a count of zero or less is ignored.
    return 1;
}

// The receiver state lives in members. A frame split across calls continues in the next call where
// the last one stopped, and one call can finish several frames.
int CCommand::AssembleFrame(std::span<const BYTE> bytes)
{
    const BYTE* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // Frame start: two sync bytes (anywhere) arm the receiver; a sync byte right after them, 0xAA bytes
        // allowed in between, starts the frame.
        while (!m_synced && left > 0) {
            const BYTE b = *p++;
            --left;
            if (m_armed) {
                if (b == FRAME_SYNC) {
                    m_synced = true;
                    m_armed = false;
                    m_syncCount = 0;
                    // The sync bytes are put back at the start of the frame, so header offsets and
                    // the frame check see the whole frame.
                    std::fill_n(m_frame.begin(), kFrameSyncCount, FRAME_SYNC);
                    m_receiveIndex = kFrameSyncCount;
                    m_expectedLength = 0;
                } else if (b != FRAME_END) {
                    m_armed = false;
                    m_syncCount = 0;
                }
            } else if (b == FRAME_SYNC && ++m_syncCount == 2) {
                m_armed = true;
            }
        }
        if (!m_synced)
            break;

        // The header comes first because the declared length is in it. A header cut short breaks
        // out here, and m_receiveIndex resumes it on the next call.
        if (m_receiveIndex < kFrameHeaderSize) {
            const std::size_t take =
                std::min<std::size_t>(left, static_cast<std::size_t>(kFrameHeaderSize - m_receiveIndex));
            std::memcpy(m_frame.data() + m_receiveIndex, p, take);
            p += take;
            left -= take;
            m_receiveIndex += static_cast<int>(take);
            if (m_receiveIndex < kFrameHeaderSize)
                break;
            // The declared length covers the whole frame, since it is compared with
            // m_receiveIndex. The bound keeps the copy below inside m_frame.
            m_expectedLength = DeclaredFrameLength(m_frame.data());
            // No reply is longer than a program image: anything longer is noise, so look for the next start.
            if (m_expectedLength > kMaxFrameLength) {
                ResetReceiver();
                // Goes on hunting for sync bytes in the rest of this same chunk.
                continue;
            }
        }

        const std::size_t take =
            std::min<std::size_t>(left, static_cast<std::size_t>(m_expectedLength - m_receiveIndex));
        std::memcpy(m_frame.data() + m_receiveIndex, p, take);
        p += take;
        left -= take;
        m_receiveIndex += static_cast<int>(take);
        // ProcessFrame resets the receiver, so any bytes still left go back to the sync hunt.
        if (m_receiveIndex == m_expectedLength)
            ProcessFrame();
    }
    return 1;
}

void CCommand::ProcessFrame()
{
    // The length is kept before the reset zeroes it. Resetting first means a rejected frame cannot
    // stall the receiver.
    const int length = m_expectedLength;
    ResetReceiver();
    if (length < kFrameOverhead || length > kMaxFrameLength)
        return;
    const BYTE* f = m_frame.data();
    // The last two bytes go to the check apart from the bytes before them.
    if (!FrameCloses(std::span<const BYTE>(f, static_cast<std::size_t>(length - 2)), f[length - 2], f[length - 1]))
        return;
    Dispatch(false);
}

// A separate receiver whose state is g_usbReceive. Returns 1 once a frame ends or is rejected, and
// the rest of the report is skipped. Returns 0 when the report runs out mid-frame.
int CCommand::OnUsbBytes(const BYTE* data, int n)
{
    UsbReceiveRecord& r = g_usbReceive;
    for (int k = 0; data && k < n; ++k) {
        const BYTE b = data[k];
        if (!r.synced) {
            // Non-sync bytes are skipped without resetting the position, so the sync bytes need
            // not be adjacent.
            if (b == FRAME_SYNC) {
                r.frame[r.position++] = b;
                r.synced = r.position == kFrameSyncCount;
            }
            continue;
        }
        if (r.position < kFrameHeaderSize) {
            r.frame[r.position++] = b;
            if (r.position == kFrameHeaderSize && DeclaredFrameLength(r.frame.data()) > kMaxFrameLength) {
                // A length no reply has: the frame is bad, and the receiver starts over.
                r.position = 0;
                r.synced = false;
                r.error = true;
                return 1;
            }
            continue;
        }
        // Body bytes run up to header plus payload. The next byte is the check and the one after
        // it the end. Example: payload 4 makes the check sit at index header+4 and the end at
        // header+5.
        const int payload = GetU16(r.frame.data() + kFrameOffLength);
        if (r.position < payload + kFrameHeaderSize) {
            r.frame[r.position++] = b;
        } else if (r.position == payload + kFrameHeaderSize) {
            r.check = b;
            r.frame[r.position++] = b;
        } else {
            r.end = b;
            r.frame[r.position++] = b;
            const int accepted = ProcessUsbFrame();
            // Start over in any case, so a bad frame cannot leave the receiver stuck past its end.
            r.position = 0;
            r.synced = false;
            r.error = accepted == 0;
            return 1; // the rest of the report is fill
        }
    }
    return 0;
}

int CCommand::ProcessUsbFrame()
{
    const UsbReceiveRecord& r = g_usbReceive;
    if (!UsbFrameIsSound(r))
        return 0;
    // The copy length is bounded, because header lengths above kMaxFrameLength were rejected in
    // OnUsbBytes.
    std::copy_n(r.frame.begin(), DeclaredFrameLength(r.frame.data()), m_frame.begin());
    if (m_frame[kFrameOffCommand] == CMD_NAK) {
        // The USB link writes a refused frame again after reopening the device, so the head stays.
        std::this_thread::sleep_for(m_usbRefusalPause);
        // Returning 0 makes OnUsbBytes set r.error.
        return 0;
    }
    Dispatch(true);
    return 1;
}

// The header fields are stored in members that the handlers read.
void CCommand::Dispatch(bool usb)
{
    const BYTE* f = m_frame.data();
    m_code = f[kFrameOffCommand];
    m_block = f[kFrameOffBlock];
    m_preset = f[kFrameOffPreset];
    m_channel = f[kFrameOffChannel];
    m_item = f[kFrameOffItem];
    m_payloadLength = GetU16(f + kFrameOffLength);

    bool usable = true;
    switch (m_code) {
    case CMD_READ_ITEM:
        // A handler that rejects its payload leaves the head unfinished.
        usable = m_block == BLOCK_NAME ? OnName() : m_block == BLOCK_SYSTEM ? OnDeviceParam() : false;
        break;
    case CMD_EFFECT_PRESET: usable = OnEffectBlock(); break;
    case CMD_RECALL_PRESET: usable = OnRecord(); break;
    case CMD_READ_PRESET: usable = OnRecordOrPreset(); break;
    case CMD_READ_LEVELS: usable = OnMeters(); break;
    case CMD_ACK: break;
    // An ACK is always usable. A NAK counts only on the stream link, since ProcessUsbFrame stops
    // USB NAKs first.
    case CMD_NAK: usable = !usb; break;
    // Codes that are not replies never finish the head.
    default: return; // not a reply
    }

    // ReplyAnswersHead may change end through the pointer. Only a head already written can be
    // finished.
    HeadEnd end = HeadEnd::Answered;
    const CSendData* head = GetHead();
    if (usable && head && HeadIsWritten() &&
        ReplyAnswersHead(std::span<const BYTE>(f, static_cast<std::size_t>(m_payloadLength + kFrameOverhead)), *head,
                         &end))
        FinishHead(end);
}

bool CCommand::HeadIsWritten() const
{
    const CSendData* head = GetHead();
    // The head counts as written when it was the last record written or is no longer pending.
    return head && (head == m_pLastWritten || !head->IsPending());
}

void CCommand::FinishHead(HeadEnd end, bool clearAll)
{
    const CSendData* head = GetHead();
    if (!head)
        return;
    // The head's fields are copied before it is removed. Header bytes are read only when the head
    // is at least kFrameOverhead long, and otherwise keep their defaults.
    HeadFinished done;
    done.end = end;
    done.command = head->GetCommand();
    if (head->GetLength() >= kFrameOverhead) {
        const BYTE* f = head->GetData();
        done.block = f[kFrameOffBlock];
        done.preset = f[kFrameOffPreset];
        done.channel = f[kFrameOffChannel];
        done.item = f[kFrameOffItem];
    }
    done.longWait = head->IsLongWait();
    done.lastRead = head->IsLastRead();
    done.lastWrite = head->IsLastWrite();
    done.serial = head->GetSerial();

    // Cleared so HeadIsWritten never matches a record that was removed.
    m_pLastWritten = nullptr;
    if (clearAll)
        m_sendQueue.Clear();
    else
        m_sendQueue.RemoveHead();
    // The hook runs after removal, so it sees the queue without the head.
    if (m_headFinished)
        m_headFinished(done);
}

void CCommand::PostToOwner(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    PostWinMessage(m_pOwner, msg, wParam, lParam);
}
