// One queued outgoing frame: the frame bytes plus the send state the pumps and links keep for it.
#pragma once

#include "model/DataDefine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSendData
{
public:
    CSendData() = default;
    virtual ~CSendData() = default;

    CSendData(const CSendData&) = delete;
    CSendData& operator=(const CSendData&) = delete;

    // Takes the complete frame; its length is the buffer's size and byte 5 is the record's command.
    void SetData(std::vector<BYTE> frame);
    const BYTE* GetData() const { return m_frame.empty() ? nullptr : m_frame.data(); }
    const std::vector<BYTE>& GetFrame() const { return m_frame; }
    int GetLength() const { return static_cast<int>(m_frame.size()); }
    BYTE GetCommand() const { return m_command; }

    void SetTicks(int ticks) { m_ticks = ticks; }
    int GetTicks() const { return m_ticks; }
    void SetPending(bool pending) { m_pending = pending; }
    bool IsPending() const { return m_pending; }
    void SetLongWait(bool longWait) { m_longWait = longWait; }
    bool IsLongWait() const { return m_longWait; }
    void SetLastRead(bool lastRead) { m_lastRead = lastRead; }
    bool IsLastRead() const { return m_lastRead; }
    void SetLastWrite(bool lastWrite) { m_lastWrite = lastWrite; }
    bool IsLastWrite() const { return m_lastWrite; }
    void SetSearchId(int id) { m_searchId = id; }
    int GetSearchId() const { return m_searchId; }
    // The queue numbers its records in the order they were queued, from 1.
    void SetSerial(std::uint64_t serial) { m_serial = serial; }
    std::uint64_t GetSerial() const { return m_serial; }

private:
    std::vector<BYTE> m_frame;
    int m_ticks = 0;          // pump ticks since the frame was last written
    bool m_pending = true;    // still to be written (again)
    bool m_longWait = false;  // queued by an explicit request: more time and retries
    bool m_lastRead = false;  // last frame of a read batch
    bool m_lastWrite = false; // last frame of a write batch
    int m_searchId = 0;       // the device ID an ID probe asks for
    std::uint64_t m_serial = 0;
    BYTE m_command = 0;
};
