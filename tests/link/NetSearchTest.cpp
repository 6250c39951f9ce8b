#include "link/NetSearch.h"
#include "peer/PeerSearchResponder.h"
#include "support/EventWait.h"

#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTimer>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace {

// A network module stand-in on one loopback address: answers each "VAV" with the given datagrams.
class Responder
{
public:
    // No proxy, so the socket binds directly. bound records whether the bind worked, since tests
    // assert on it. Each probe is recorded with its sender, then answered with every canned
    // datagram in order.
    Responder(const QString& address, quint16 port, std::vector<QByteArray> answers) : m_answers(std::move(answers))
    {
        m_socket.setProxy(QNetworkProxy::NoProxy);
        bound = m_socket.bind(QHostAddress(address), port);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = m_socket.receiveDatagram();
                probes.push_back(d.data());
                searcher = d.senderAddress();
                searcherPort = static_cast<quint16>(d.senderPort());
                for (const QByteArray& a : m_answers)
                    m_socket.writeDatagram(a, searcher, searcherPort);
            }
        });
    }
    quint16 Port() const { return m_socket.localPort(); }
    // Sends one more datagram to whoever searched last.
    void SendAgain(const QByteArray& bytes) { m_socket.writeDatagram(bytes, searcher, searcherPort); }

    bool bound = false;
    std::vector<QByteArray> probes;
    QHostAddress searcher;
    quint16 searcherPort = 0;

private:
    QUdpSocket m_socket;
    std::vector<QByteArray> m_answers;
};

// Builds an adapter entry from an address and a mask.
NetAdapter Adapter(const char* address, const char* mask) { return {QHostAddress(address), QHostAddress(mask)}; }

class NetSearchTest : public testing::Test
{
protected:
    void Adapters(QList<NetAdapter> list)
    {
        // SetAdapterList returns the previous function, which TearDown puts back only if it was
        // replaced.
        m_saved = SetAdapterList([list] { return list; });
        m_replaced = true;
    }
    void TearDown() override
    {
        if (m_replaced)
            SetAdapterList(m_saved);
    }
    // Short waits so the tests run quickly; the ports come from the responders.
    static NetSearchSettings Quick(quint16 port)
    {
        NetSearchSettings s;
        s.port = port;
        s.silenceMs = 300;
        return s;
    }
    static bool RunToEnd(CNetSearch& search)
    {
        QSignalSpy done(&search, &CNetSearch::finished);
        search.Start();
        // Start must return before finished, with the search still running; then up to 20 s of
        // real time are allowed for exactly one finished.
        const bool returnedAtOnce = done.count() == 0 && search.IsRunning();
        return returnedAtOnce && PumpUntil([&] { return done.count() == 1; }, 20000) && !search.IsRunning();
    }

private:
    AdapterListFn m_saved;
    bool m_replaced = false;
};

TEST(NetSearch, DirectedBroadcastAndDefaultPort)
{
    EXPECT_EQ(CNetSearch::DirectedBroadcast(QHostAddress("192.168.1.20"), QHostAddress("255.255.255.0")),
              QHostAddress("192.168.1.255"));
    EXPECT_EQ(CNetSearch::DirectedBroadcast(QHostAddress("10.1.2.3"), QHostAddress("255.0.0.0")),
              QHostAddress("10.255.255.255"));
    EXPECT_EQ(CNetSearch::DirectedBroadcast(QHostAddress("127.0.0.2"), QHostAddress("255.255.255.255")),
              QHostAddress("127.0.0.2"));
    EXPECT_EQ(NetSearchSettings{}.port, 988);
    EXPECT_EQ(NetSearchSettings{}.silenceMs, 3200);
}

TEST_F(NetSearchTest, RepliesOfOneTo99BytesListTheirSenderOncePerReply)
{
    Responder a("127.0.0.2", 0, {QByteArray(1, 'x'), QByteArray(99, 'y'), QByteArray(100, 'z')});
    ASSERT_TRUE(a.bound);
    Responder b("127.0.0.3", a.Port(), {QByteArray(), QByteArray(100, 'z'), QByteArray(300, 'w')});
    ASSERT_TRUE(b.bound);
    Adapters({Adapter("127.0.0.2", "255.255.255.255"), Adapter("127.0.0.1", "255.0.0.0"), Adapter("0.0.0.0", "0.0.0.0"),
              Adapter("127.0.0.3", "255.255.255.255")});
    g_aFoundIp = {"stale"};

    CNetSearch search(Quick(a.Port()));
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_EQ(search.Destinations(), QList<QHostAddress>({QHostAddress("127.0.0.2"), QHostAddress("127.0.0.3")}));
    EXPECT_EQ(a.probes, std::vector<QByteArray>{"VAV"});
    EXPECT_EQ(b.probes, std::vector<QByteArray>{"VAV"});
    EXPECT_EQ(g_aFoundIp, QStringList({"127.0.0.2", "127.0.0.2"}));
}

TEST_F(NetSearchTest, NoAdaptersButLoopbackSendsNothingAndEndsEmpty)
{
    Adapters({Adapter("127.0.0.1", "255.0.0.0")});
    g_aFoundIp = {"stale"};
    // Port 4099 has no responder; with only the loopback adapter nothing is sent and the list ends
    // empty.
    CNetSearch search(Quick(4099));
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_TRUE(search.Destinations().isEmpty());
    EXPECT_TRUE(g_aFoundIp.isEmpty());
}

TEST_F(NetSearchTest, EachReplyRestartsTheSilenceSoLateRepliesCount)
{
    Responder a("127.0.0.2", 0, {"1"});
    ASSERT_TRUE(a.bound);
    Adapters({Adapter("127.0.0.2", "255.255.255.255")});
    // Replies keep coming well within the silence: the search waits for them.
    QTimer again;
    int sent = 0;
    // Once the probe has arrived, sends "n" every 100 ms, four times, each well inside the 1000 ms
    // silence. That makes 1 answer plus 4, so 5 entries.
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (a.searcherPort != 0 && sent < 4) {
            a.SendAgain("n");
            ++sent;
        }
    });
    again.start(100);
    NetSearchSettings s = Quick(a.Port());
    s.silenceMs = 1000;
    CNetSearch search(s);
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(g_aFoundIp.size(), 5);
}

TEST_F(NetSearchTest, EndlessRepliesAreCutByTheTotalTime)
{
    Responder a("127.0.0.2", 0, {"1"});
    ASSERT_TRUE(a.bound);
    Adapters({Adapter("127.0.0.2", "255.255.255.255")});
    QTimer again;
    // Replies every 50 ms never leave the 300 ms silence, so only the 600 ms total ends the
    // search.
    QObject::connect(&again, &QTimer::timeout, [&] {
        if (a.searcherPort != 0)
            a.SendAgain("n");
    });
    again.start(50);
    NetSearchSettings s = Quick(a.Port());
    s.totalMs = 600;
    CNetSearch search(s);
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_GT(g_aFoundIp.size(), 1);
    EXPECT_EQ(NetSearchSettings{}.totalMs, 10000);
}

TEST_F(NetSearchTest, TheListStopsAtItsCap)
{
    Responder a("127.0.0.2", 0, std::vector<QByteArray>(30, "r"));
    ASSERT_TRUE(a.bound);
    Adapters({Adapter("127.0.0.2", "255.255.255.255")});
    NetSearchSettings s = Quick(a.Port());
    s.maxEntries = 12;
    // 30 replies arrive at once, and the list stops at 12.
    s.silenceMs = 5000; // only the cap can end it soon
    CNetSearch search(s);
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_EQ(g_aFoundIp.size(), 12);
    EXPECT_EQ(NetSearchSettings{}.maxEntries, 250);
}

TEST_F(NetSearchTest, ASecondSearchReplacesTheList)
{
    Responder a("127.0.0.2", 0, {"1"});
    ASSERT_TRUE(a.bound);
    Adapters({Adapter("127.0.0.2", "255.255.255.255")});
    CNetSearch search(Quick(a.Port()));
    ASSERT_TRUE(RunToEnd(search));
    // The same object searches twice; the second run replaces the list, which holds one entry, not
    // two, while the responder saw two probes.
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_EQ(g_aFoundIp, QStringList{"127.0.0.2"});
    EXPECT_EQ(a.probes.size(), 2u);
}

TEST_F(NetSearchTest, ATargetTakesThePlaceOfEveryAdapter)
{
    // The simulated processor's responder on 127.0.0.1, as the run script starts it; a module on an adapter
    // that must not be searched.
    peer::CPeerSearchResponder simulated;
    ASSERT_TRUE(simulated.Bind(QHostAddress::LocalHost, 0)) << simulated.ErrorText().toStdString();
    // This responder shares the simulated responder's port but sits on the adapter address, so any
    // adapter probe would show up in its probes.
    Responder onAdapter("127.0.0.2", simulated.Port(), {"1"});
    ASSERT_TRUE(onAdapter.bound);
    Adapters({Adapter("127.0.0.2", "255.255.255.255")});

    NetSearchSettings s = Quick(simulated.Port());
    s.target = QHostAddress(QHostAddress::LocalHost);
    CNetSearch search(s);
    ASSERT_TRUE(RunToEnd(search));
    EXPECT_EQ(search.Destinations(), QList<QHostAddress>({QHostAddress("127.0.0.1")}));
    EXPECT_EQ(simulated.SearchesSeen(), 1);
    EXPECT_TRUE(onAdapter.probes.empty());
    EXPECT_EQ(g_aFoundIp, QStringList{"127.0.0.1"});
}

TEST(NetSearch, TheEnvironmentNamesALoopbackTargetOnly)
{
    struct Case
    {
        const char* text;   // null: the variable is not set
        const char* target; // empty: none
        quint16 port;
    };
    // Only "IPv4 loopback address:port" with a port from 1 to 65535 sets a target, and surrounding
    // spaces are trimmed. Every rejected text leaves no target and port 988.
    const Case cases[] = {
        {nullptr, "", 988},
        {"127.0.0.1:40123", "127.0.0.1", 40123},
        {" 127.0.0.2:988 ", "127.0.0.2", 988},
        {"192.168.1.20:988", "", 988},    // a real adapter's address: ignored
        {"255.255.255.255:988", "", 988}, // a broadcast: ignored
        {"::1:988", "", 988},             // IPv4 only
        {"127.0.0.1", "", 988},
        {"127.0.0.1:0", "", 988},
        {"127.0.0.1:65536", "", 988},
        {"127.0.0.1:12x", "", 988},
        {"localhost:988", "", 988},
        {"", "", 988},
    };
    // The variable's value, and whether it was set at all, are restored after the cases.
    const QByteArray saved = qgetenv(kSearchTargetVariable);
    const bool wasSet = qEnvironmentVariableIsSet(kSearchTargetVariable);
    for (const Case& c : cases) {
        if (c.text)
            qputenv(kSearchTargetVariable, c.text);
        else
            qunsetenv(kSearchTargetVariable);
        const char* what = c.text ? c.text : "unset";
        const NetSearchSettings s = NetSearchSettingsFromEnvironment();
        // An empty target string stands for a null address.
        EXPECT_EQ(s.target, *c.target ? QHostAddress(QString::fromLatin1(c.target)) : QHostAddress()) << what;
        EXPECT_EQ(s.port, c.port) << what;
        // The variable changes only the target and port; the silence stays at its default.
        EXPECT_EQ(s.silenceMs, NetSearchSettings{}.silenceMs) << what;
    }
    if (wasSet)
        qputenv(kSearchTargetVariable, saved);
    else
        qunsetenv(kSearchTargetVariable);
}

} // namespace
