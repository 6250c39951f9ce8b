/*
 * Finds modules over UDP. Start binds a fresh socket, sends the three-byte probe to the configured
 * target or to each adapter's directed broadcast, and starts both timers. OnReadable appends
 * qualifying senders to g_aFoundIp. Either timer, a full list or a new Start reaches Stop, which
 * releases the socket and emits finished() once per run, guarded by m_running.
 */
#include "link/NetSearch.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

namespace {

// Takes every IPv4 entry of every interface, with no filter on interface flags; Start does the
// filtering.
QList<NetAdapter> SystemAdapters()
{
    QList<NetAdapter> out;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& e : iface.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                out.push_back({e.ip(), e.netmask()});
        }
    }
    return out;
}

AdapterListFn& AdapterSlot()
{
    // This static slot starts as the system list and is shared by every search.
    static AdapterListFn fn = SystemAdapters;
    return fn;
}

constexpr char kProbe[] = "VAV";
constexpr qint64 kMaxReply = 99;

} // namespace

AdapterListFn SetAdapterList(AdapterListFn fn)
{
    if (!fn)
        fn = SystemAdapters;
    // After the swap, fn holds the previous function, which is returned.
    std::swap(AdapterSlot(), fn);
    return fn;
}

QList<NetAdapter> AdapterList() { return AdapterSlot()(); }

NetSearchSettings NetSearchSettingsFromEnvironment()
{
    NetSearchSettings settings;
    const QString text = qEnvironmentVariable(kSearchTargetVariable).trimmed();
    const qsizetype colon = text.lastIndexOf(u':');
    // With no colon, or a colon at position 0, the default settings are kept.
    if (colon <= 0)
        return settings;
    bool ok = false;
    const uint port = QStringView(text).mid(colon + 1).toUInt(&ok);
    QHostAddress address;
    if (!ok || port == 0 || port > 65535 || !address.setAddress(text.left(colon)) || !address.isLoopback() ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return settings;
    settings.target = address;
    settings.port = static_cast<quint16>(port);
    return settings;
}

QHostAddress CNetSearch::DirectedBroadcast(const QHostAddress& address, const QHostAddress& netmask)
{
    return QHostAddress(address.toIPv4Address() | ~netmask.toIPv4Address());
}

CNetSearch::CNetSearch(NetSearchSettings settings, QObject* parent)
        : QObject(parent), m_settings(settings), m_silence(new QTimer(this)), m_total(new QTimer(this))
{
    m_silence->setSingleShot(true);
    m_total->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &CNetSearch::Stop);
    connect(m_total, &QTimer::timeout, this, &CNetSearch::Stop);
}

CNetSearch::~CNetSearch() = default;

void CNetSearch::DropSocket()
{
    if (!m_socket)
        return;
    // Disconnecting first keeps a late readyRead from reaching OnReadable.
    m_socket->disconnect(this);
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void CNetSearch::Start()
{
    // A running search emits its finished() before the new one begins.
    if (m_running)
        Stop();
    g_aFoundIp.clear();
    m_destinations.clear();
    m_running = true;

    DropSocket();
    m_socket = new QUdpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy); // broadcasts never go through a proxy
    connect(m_socket, &QUdpSocket::readyRead, this, &CNetSearch::OnReadable);

    // A socket that cannot bind finds nothing; it still ends through the silence timer.
    // QUdpSocket turns on the broadcast option for IPv4 sockets.
    if (m_socket->bind(QHostAddress::AnyIPv4, 0)) {
        if (!m_settings.target.isNull()) {
            m_destinations.push_back(m_settings.target);
        } else {
            const QHostAddress loopback(QHostAddress::LocalHost);
            for (const NetAdapter& a : AdapterList()) {
                if (a.address.protocol() != QAbstractSocket::IPv4Protocol || a.address.toIPv4Address() == 0 ||
                    a.address == loopback)
                    continue;
                m_destinations.push_back(DirectedBroadcast(a.address, a.netmask));
            }
        }
        for (const QHostAddress& to : m_destinations)
            m_socket->writeDatagram(kProbe, 3, to, m_settings.port); // a failed send only finds nothing
    }
    m_silence->start(m_settings.silenceMs);
    m_total->start(m_settings.totalMs);
}

void CNetSearch::OnReadable()
{
    while (m_running && m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        // Every datagram restarts the silence window, even one rejected below.
        m_silence->start(m_settings.silenceMs);
        const qint64 size = d.data().size();
        // A reply counts only if it is 1 to 99 bytes long, and a sender is listed again for each
        // reply.
        if (!d.isValid() || size < 1 || size > kMaxReply)
            continue;
        g_aFoundIp.push_back(QHostAddress(d.senderAddress().toIPv4Address()).toString());
        // Stop clears m_running and m_socket, which ends this loop.
        if (g_aFoundIp.size() >= m_settings.maxEntries)
            Stop();
    }
}

void CNetSearch::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_silence->stop();
    m_total->stop();
    DropSocket();
    emit finished();
}
