// The TCP link to the processor's network module. Arriving bytes are announced to the owner window by a
// posted WM_SOCKET_DATA (WM_USER+600, wParam 0, lParam 0); the owner then drains them with ReceiveToBuffer.
// Connecting never blocks: ConnectAsync reports through its callback, on this object's thread, once.
#pragma once

#include "model/DataDefine.h"
#include "platform/WinMessage.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

inline constexpr UINT WM_SOCKET_DATA = WM_USER + 600;
inline constexpr int kNetReceiveSize = 1500;

// Receive buffer of the TCP link; the parser takes the bytes straight from it, up to the count read.
extern BYTE g_netReceive[kNetReceiveSize];

class CClientSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultConnectTimeoutMs = 2000;

    explicit CClientSocket(QObject* parent = nullptr);
    ~CClientSocket() override;

    void SetOwner(QObject* owner) { m_owner = owner; }
    // Called once when an established connection ends from the far side or fails (never after Close(),
    // nor for a connect that fails: ConnectAsync reports that). Bytes that arrived before it stay readable.
    void SetLostHandler(std::function<void()> lost) { m_lost = std::move(lost); }
    QObject* GetOwner() const { return m_owner; }
    // Time allowed for a connect, counted from the start of the attempt.
    void SetConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // Drops any connection and starts a new one to host:port. done(true) once connected; done(false) on
    // refusal, error or time-out. Never called from inside ConnectAsync itself, nor after Close().
    void ConnectAsync(const QString& host, quint16 port, std::function<void(bool)> done);
    bool IsConnecting() const;
    bool IsConnected() const;

    // Queues len bytes for sending; returns the count taken, or -1 when not connected.
    int Send(const BYTE* data, int len);
    // Moves up to kNetReceiveSize arrived bytes into g_netReceive; returns the count (0 when none), -1 when the
    // link is not connected. Bytes beyond one buffer stay queued: call again until it returns 0.
    int ReceiveToBuffer();
    // Arrived bytes not yet taken.
    qint64 BytesAvailable() const;

    // Drops the connection or a connect in progress (whose callback is then never called).
    void Close();

private:
    void Finish(bool ok);
    void Lost();

    QPointer<QObject> m_owner;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<QTimer> m_timer;
    std::function<void(bool)> m_done;
    std::function<void()> m_lost;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
};
