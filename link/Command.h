// The command object of the device link: owns the send queue (and, with the link, the reply parser and
// the COM operations).
#pragma once

#include "link/SendDataQueue.h"

#include <memory>

class CCommand
{
public:
    CCommand() = default;
    virtual ~CCommand() = default;

    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // ---- Send queue ----
    // The queue owns the record from here on; a null record (a refused build) is ignored.
    void AddCommand(std::unique_ptr<CSendData> record);
    int GetCount() const;
    // Valid until the head is removed; null when the queue is empty.
    CSendData* GetHead() const;
    // Frees the head and returns the number of frames left; 0 and no change on an empty queue.
    int RemoveHead();
    void ClearQueue();

protected:
    CSendDataQueue m_sendQueue;
};
