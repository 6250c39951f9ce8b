/*
 * Runs the link timers on QTimer: each id lazily gets one precise timer whose timeout calls
 * Fire(id), and one-shot waits are tied to m_context.
 */
#include "link/LinkTimers.h"

#include <QTimer>

CQtLinkTimers::CQtLinkTimers() = default;
CQtLinkTimers::~CQtLinkTimers() = default;

void CQtLinkTimers::Start(int id, int intervalMs)
{
    auto& timer = m_timers[id];
    // The timer is created and connected only on the first Start of an id, so a restart never adds
    // a second connection.
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, &m_context, [this, id] { Fire(id); });
    }
    timer->start(intervalMs);
}

void CQtLinkTimers::Stop(int id)
{
    if (auto it = m_timers.find(id); it != m_timers.end())
        it->second->stop();
}

bool CQtLinkTimers::IsActive(int id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

void CQtLinkTimers::After(int ms, std::function<void()> fn) { QTimer::singleShot(ms, &m_context, std::move(fn)); }
