#include "platform/WinMessage.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <map>
#include <tuple>

namespace {

using PendingKey = std::tuple<UINT, WPARAM, LPARAM>;

// For each target, the last message posted to it while that message still waits, shared by every posting
// thread. Only a repeat of that last message is dropped: one equal to an older waiting message but posted
// after a different one must still arrive after it (a slider back at an earlier position, a list back at an
// earlier row), or the receiver would end on the wrong value.
class PendingMessages
{
public:
    static PendingMessages& Instance()
    {
        static PendingMessages pending;
        return pending;
    }
    // The new message's ticket, or 0 when it repeats the target's last message, still waiting.
    std::uint64_t Add(const QObject* target, const PendingKey& key)
    {
        const std::lock_guard guard(m_lock);
        const auto [it, added] = m_last.try_emplace(target, Last{key, 0});
        if (!added && it->second.key == key)
            return 0;
        it->second = Last{key, ++m_tickets};
        return it->second.ticket;
    }
    // The message stops waiting; when it is still the target's last, a repeat is posted again.
    void Remove(const QObject* target, std::uint64_t ticket)
    {
        const std::lock_guard guard(m_lock);
        const auto it = m_last.find(target);
        if (it != m_last.end() && it->second.ticket == ticket)
            m_last.erase(it);
    }

private:
    struct Last
    {
        PendingKey key;
        std::uint64_t ticket;
    };
    std::mutex m_lock;
    std::uint64_t m_tickets = 0;
    std::map<const QObject*, Last> m_last;
};

// One waiting message: it stops waiting when its delivery starts, or when it is dropped with its target.
class PendingToken
{
public:
    PendingToken(const QObject* target, std::uint64_t ticket) : m_target(target), m_ticket(ticket) {}
    ~PendingToken() { Release(); }
    PendingToken(const PendingToken&) = delete;
    PendingToken& operator=(const PendingToken&) = delete;
    void Release()
    {
        if (!m_released.exchange(true))
            PendingMessages::Instance().Remove(m_target, m_ticket);
    }

private:
    const QObject* m_target;
    std::uint64_t m_ticket;
    std::atomic<bool> m_released{false};
};

} // namespace

WinMessageEvent::WinMessageEvent(UINT m, WPARAM w, LPARAM l) : QEvent(EventType()), msg(m), wParam(w), lParam(l) {}

QEvent::Type WinMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWinMessage(QObject* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return;
    const std::uint64_t ticket = PendingMessages::Instance().Add(target, PendingKey{msg, wParam, lParam});
    if (ticket == 0)
        return;
    // Delivered as a queued call on the target's thread, so the message leaves the waiting set just before
    // the receiver runs: a result that arrives while it runs is queued again, never lost.
    auto token = std::make_shared<PendingToken>(target, ticket);
    QMetaObject::invokeMethod(
        target,
        [target, token, msg, wParam, lParam] {
            token->Release();
            SendWinMessage(target, msg, wParam, lParam);
        },
        Qt::QueuedConnection);
}

LRESULT SendWinMessage(QObject* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return 0;
    WinMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}
