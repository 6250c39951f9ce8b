// The network search: "VAV" to the search port on the directed broadcast address of every local IPv4
// address (except 0.0.0.0 and 127.0.0.1); the senders of replies of 1-99 bytes are the modules found, in
// reply order, once per reply. It runs on the event loop and ends after a silence, a total time or a full list.
#pragma once

#include "platform/LinkSettings.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;
class QUdpSocket;

// g_aFoundIp (platform/LinkSettings.h): the addresses found by the last search, replaced by each search.

struct NetAdapter
{
    QHostAddress address;
    QHostAddress netmask;
};

using AdapterListFn = std::function<QList<NetAdapter>()>;
// Replaces the adapter list (tests); an empty function restores the system's. Returns the previous one.
AdapterListFn SetAdapterList(AdapterListFn fn);
// The IPv4 addresses of this machine with their masks, from QNetworkInterface unless replaced.
QList<NetAdapter> AdapterList();

struct NetSearchSettings
{
    quint16 port = 988;   // the modules listen here
    int silenceMs = 3200; // the search ends this long after the last datagram
    int totalMs = 10000;  // and never runs longer than this
    int maxEntries = 250; // nor lists more than this
    // Null: the datagram goes to every adapter's broadcast address. Otherwise to this one address alone
    // (a module on loopback, such as the simulated processor), and to no adapter.
    QHostAddress target;
};

// "ADDR:PORT" with a loopback ADDR in this environment variable points the search at that address and port
// alone; anything else in it is ignored.
inline constexpr const char* kSearchTargetVariable = "SONAVELT_SEARCH_TARGET";
// The default settings with the environment's search target, when it names one.
NetSearchSettings NetSearchSettingsFromEnvironment();

class CNetSearch : public QObject
{
    Q_OBJECT
public:
    explicit CNetSearch(NetSearchSettings settings = {}, QObject* parent = nullptr);
    ~CNetSearch() override;

    // Empties g_aFoundIp and sends the datagrams; returns at once, finished() follows.
    // A search that still runs is stopped first (and reports finished()).
    void Start();
    // Ends a running search at once (finished() is emitted).
    void Stop();
    bool IsRunning() const { return m_running; }
    // Where the datagrams went in the last Start (for the log and for tests).
    const QList<QHostAddress>& Destinations() const { return m_destinations; }

    // The directed broadcast address of address/netmask.
    static QHostAddress DirectedBroadcast(const QHostAddress& address, const QHostAddress& netmask);

signals:
    // The search ended; g_aFoundIp holds what it found.
    void finished();

private:
    void OnReadable();

    void DropSocket();

    NetSearchSettings m_settings;
    QUdpSocket* m_socket = nullptr; // a child, replaced per search and released with deleteLater
    QTimer* m_silence;              // children of this object
    QTimer* m_total;
    QList<QHostAddress> m_destinations;
    bool m_running = false;
};
