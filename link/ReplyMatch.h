// Which queued frame a reply answers. A reply may only end the frame it answers: a late or duplicate reply
// must never take away the next frame before it was even written.
#pragma once

#include "model/SendData.h"

#include <cstdint>
#include <span>

enum class HeadEnd {
    Acknowledged, // 0xAA for a write
    Answered,     // the data reply to a read
    Refused,      // 0xAB
    Dropped,      // a link gave up on it
    Cleared,      // the queue was cleared with it at the head
};

// How the head frame ended, with the marks the view's busy periods depend on.
struct HeadFinished
{
    HeadEnd end = HeadEnd::Dropped;
    BYTE command = 0;
    BYTE block = 0;
    BYTE preset = 0;
    BYTE channel = 0;
    BYTE item = 0;
    bool longWait = false;
    bool lastRead = false;
    bool lastWrite = false;
    std::uint64_t serial = 0; // its place in the order of queueing
};

// How the reply (a complete, checked frame) ends the written head, or false when it does not answer it:
// 0xAB ends any head; 0xAA a write (0xA1, 0xA3, 0xA5, 0xA7); a data reply a request of the same command
// whose promised echo fields agree.
bool ReplyAnswersHead(std::span<const BYTE> reply, const CSendData& head, HeadEnd* how = nullptr);
