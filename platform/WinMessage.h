// Window messages between subsystems, carried as Qt events with fixed numeric ids (WM_USER offsets).
#pragma once

#include <QEvent>
#include <QObject>

#include <cstdint>

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr UINT WM_USER = 0x0400;

inline WPARAM MakeWParam(unsigned low, unsigned high) { return (low & 0xFFFFu) | ((high & 0xFFFFu) << 16); }
inline unsigned LoWord(WPARAM w) { return static_cast<unsigned>(w & 0xFFFFu); }
inline unsigned HiWord(WPARAM w) { return static_cast<unsigned>((w >> 16) & 0xFFFFu); }

class WinMessageEvent : public QEvent
{
public:
    WinMessageEvent(UINT msg, WPARAM wParam, LPARAM lParam);

    static QEvent::Type EventType();

    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0; // set by a receiver of a sent message
};

// Queues the message for the target's thread; safe to call from any thread. A message identical to the
// last one posted to the same target (same msg, wParam and lParam), while that one still waits, is not
// queued again: the receiver reads the state behind it when it runs, so a flood of equal messages costs one
// delivery. Any message that differs from the target's last is always queued, so the receiver sees every
// change in the order it was posted and ends on the last. A message counts as waiting until its receiver
// starts on it.
void PostWinMessage(QObject* target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers the message at once on the calling thread and returns the receiver's result.
LRESULT SendWinMessage(QObject* target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
