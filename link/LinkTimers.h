// The clock of the link control: its periodic pump timers and one-shot waits. The default runs on QTimer;
// tests drive a manual one and so measure the pumps' times without waiting for them.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QTimer;

class CLinkTimers
{
public:
    virtual ~CLinkTimers() = default;

    // Called with the timer id each time a periodic timer is due.
    void SetHandler(std::function<void(int)> onTimer) { m_onTimer = std::move(onTimer); }

    // Starts (or restarts) the periodic timer id.
    virtual void Start(int id, int intervalMs) = 0;
    virtual void Stop(int id) = 0;
    virtual bool IsActive(int id) const = 0;
    // Runs fn once after ms; the caller guards against a state that changed meanwhile.
    virtual void After(int ms, std::function<void()> fn) = 0;

protected:
    void Fire(int id)
    {
        if (m_onTimer)
            m_onTimer(id);
    }

private:
    std::function<void(int)> m_onTimer;
};

class CQtLinkTimers final : public CLinkTimers
{
public:
    CQtLinkTimers();
    ~CQtLinkTimers() override;

    void Start(int id, int intervalMs) override;
    void Stop(int id) override;
    bool IsActive(int id) const override;
    void After(int ms, std::function<void()> fn) override;

private:
    QObject m_context; // one-shot waits die with it
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};
