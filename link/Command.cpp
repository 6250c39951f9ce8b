/*
 * Send-queue operations of CCommand, each handed to m_sendQueue; taking out the head goes through
 * FinishHead so the hook hears of it, while unwritten frames dropped here go silently.
 */
#include "link/Command.h"

#include "model/DeviceFrame.h"

#include <utility>

void CCommand::AddCommand(std::unique_ptr<CSendData> record) { m_sendQueue.Append(std::move(record)); }

// AppendNow rather than Append, so a pump frame does not wait behind a kept save place.
void CCommand::AddPumpFrame(std::unique_ptr<CSendData> record) { m_sendQueue.AppendNow(std::move(record)); }

int CCommand::GetCount() const { return m_sendQueue.GetCount(); }

CSendData* CCommand::GetHead() const { return m_sendQueue.GetHead(); }

int CCommand::RemoveHead()
{
    if (GetHead())
        FinishHead(HeadEnd::Dropped);
    return GetCount();
}

void CCommand::ClearQueue()
{
    // With a head, FinishHead empties the whole queue and reports that head as cleared; with no
    // head there is nothing to report.
    if (GetHead())
        FinishHead(HeadEnd::Cleared, true);
    else
        m_sendQueue.Clear();
}

int CCommand::DropUnwritten(const std::function<bool(const CSendData&)>& drop)
{
    return m_sendQueue.RemoveIf(
        [&](const CSendData& record) { return &record != m_pLastWritten && record.IsPending() && drop(record); });
}

void CCommand::ReaddressQueue(BYTE from, BYTE to)
{
    m_sendQueue.ForEach([from, to](CSendData& record) {
        std::vector<BYTE> frame = record.GetFrame();
        if (frame.size() < static_cast<std::size_t>(kFrameOverhead) || frame[kFrameOffDeviceId] != from)
            return;
        // A device-ID read of the system block keeps the ID it asks for.
        const bool probe = frame[kFrameOffCommand] == CMD_READ_ITEM && frame[kFrameOffBlock] == BLOCK_SYSTEM &&
            frame[kFrameOffItem] == ITEM_DEVICE_ID;
        if (probe)
            return;
        frame[kFrameOffDeviceId] = to;
        RecheckFrame(frame);
        record.SetData(std::move(frame));
    });
}
