// Link timers on a virtual clock: Advance fires every due timer and wait in time order and lets the event loop
// carry the bytes in between, so the pumps' times are measured without waiting for them.
#pragma once

#include "link/LinkTimers.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class ManualLinkTimers final : public CLinkTimers
{
public:
    void Start(int id, int intervalMs) override { m_periodic[id] = {intervalMs, m_now + intervalMs, true}; }
    void Stop(int id) override
    {
        if (auto it = m_periodic.find(id); it != m_periodic.end())
            it->second.active = false;
    }
    bool IsActive(int id) const override
    {
        const auto it = m_periodic.find(id);
        return it != m_periodic.end() && it->second.active;
    }
    int Interval(int id) const { return m_periodic.count(id) ? m_periodic.at(id).interval : 0; }
    void After(int ms, std::function<void()> fn) override
    {
        m_once.emplace(std::make_pair(m_now + ms, m_seq++), std::move(fn));
    }
    bool HasWaits() const { return !m_once.empty(); }

    long long Now() const { return m_now; }

    // Moves the clock on by ms, firing what falls due; after each firing the event loop runs briefly. What
    // runs meanwhile may advance the clock itself (a modal box's event loop); the clock never goes back.
    void Advance(long long ms)
    {
        const long long target = m_now + ms;
        for (;;) {
            std::optional<long long> due;
            int dueId = -1;
            for (const auto& [id, t] : m_periodic)
                if (t.active && t.due <= target && (!due || t.due < *due)) {
                    due = t.due;
                    dueId = id;
                }
            const bool onceFirst = !m_once.empty() && m_once.begin()->first.first <= target &&
                (!due || m_once.begin()->first.first <= *due);
            if (onceFirst) {
                auto node = m_once.extract(m_once.begin());
                m_now = std::max(m_now, node.key().first);
                node.mapped()();
            } else if (due) {
                m_now = std::max(m_now, *due);
                m_periodic[dueId].due += m_periodic[dueId].interval;
                Fire(dueId);
            } else {
                break;
            }
            Settle();
        }
        m_now = std::max(m_now, target);
    }

    // Runs the event loop a little, so bytes written reach the other end and its answer comes back.
    static void Settle(int rounds = 4)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::usleep(150);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    struct Periodic
    {
        int interval = 0;
        long long due = 0;
        bool active = false;
    };
    long long m_now = 0;
    unsigned long long m_seq = 0;
    std::map<int, Periodic> m_periodic;
    std::multimap<std::pair<long long, unsigned long long>, std::function<void()>> m_once;
};
