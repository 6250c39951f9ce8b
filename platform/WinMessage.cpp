#include "platform/WinMessage.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

namespace {

using PendingKey = std::tuple<const QObject*, UINT, WPARAM, LPARAM>;

// The posted messages not yet delivered, shared by every posting thread.
class PendingMessages
{
public:
    static PendingMessages& Instance()
    {
        static PendingMessages pending;
        return pending;
    }
    // False when an identical message is waiting already.
    bool Add(const PendingKey& key)
    {
        const std::lock_guard guard(m_lock);
        return m_keys.insert(key).second;
    }
    void Remove(const PendingKey& key)
    {
        const std::lock_guard guard(m_lock);
        m_keys.erase(key);
    }

private:
    std::mutex m_lock;
    std::set<PendingKey> m_keys;
};

// One waiting message: it stops waiting when its delivery starts, or when it is dropped with its target.
class PendingToken
{
public:
    explicit PendingToken(const PendingKey& key) : m_key(key) {}
    ~PendingToken() { Release(); }
    PendingToken(const PendingToken&) = delete;
    PendingToken& operator=(const PendingToken&) = delete;
    void Release()
    {
        if (!m_released.exchange(true))
            PendingMessages::Instance().Remove(m_key);
    }

private:
    PendingKey m_key;
    std::atomic<bool> m_released{false};
};

} // namespace

WinMessageEvent::WinMessageEvent(UINT m, WPARAM w, LPARAM l)
    : QEvent(EventType()), msg(m), wParam(w), lParam(l)
{
}

QEvent::Type WinMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWinMessage(QObject* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return;
    const PendingKey key{target, msg, wParam, lParam};
    if (!PendingMessages::Instance().Add(key))
        return;
    // Delivered as a queued call on the target's thread, so the message leaves the waiting set just before
    // the receiver runs: a result that arrives while it runs is queued again, never lost.
    auto token = std::make_shared<PendingToken>(key);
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
