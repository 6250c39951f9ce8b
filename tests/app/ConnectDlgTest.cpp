#include "app/ConnectDlg.h"
#include "app/IpAddressEdit.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "link/EnumComPorts.h"
#include "link/NetSearch.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "support/RecordingNotifier.h"
#include "support/ListedPorts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace {

// The second field is the path with its first five characters dropped, so "/dev/ttyUSB0" gives
// "ttyUSB0"; the last field is a fixed label.
ComPortInfo Port(const QString& path, bool usb) { return {path, path.mid(5), path, usb, QStringLiteral("port")}; }

// Every link setting the dialog may touch, to compare before and after.
struct Settings
{
    // The default member initializers read the globals when the object is built, so "Settings{}"
    // is a snapshot of the link settings at that moment, and two snapshots compare the dialog's
    // effect before and after.
    int linkType = g_nLinkType;
    QString comPort = g_strComPort;
    QString netIp = g_strNetIp;
    QString wifiIp = g_strWifiIp;
    int netPort = g_nNetPort;
    int deviceId = g_nDeviceId;
    QStringList foundIp = g_aFoundIp;
    std::array<std::uint16_t, kDeviceIdCount> deviceIds = g_aDeviceIds;

    // The defaulted comparison checks all eight fields memberwise, the string lists and the device
    // ID array included.
    bool operator==(const Settings&) const = default;
    // Writes all eight fields back. TearDown uses it, and the port test uses it to undo an
    // accepted click before the next case.
    void Restore() const
    {
        g_nLinkType = linkType;
        g_strComPort = comPort;
        g_strNetIp = netIp;
        g_strWifiIp = wifiIp;
        g_nNetPort = netPort;
        g_nDeviceId = deviceId;
        g_aFoundIp = foundIp;
        g_aDeviceIds = deviceIds;
    }
};

// A network module stand-in on one loopback address: answers every "VAV".
class Module
{
public:
    // Port 0 lets the system pick a free port, which PortNumber reads back so a second module can
    // bind the same number on another loopback address.
    explicit Module(const QString& address, quint16 port = 0)
    {
        // Without a proxy the socket binds and sends directly on the loopback address.
        m_socket.setProxy(QNetworkProxy::NoProxy);
        // Tests assert on this flag before using the module, so a failed bind stops the test early
        // instead of timing out in a search.
        bound = m_socket.bind(QHostAddress(address), port);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
            // Reads until nothing is pending, so datagrams that arrive together are each answered.
            // Only an exact "VAV" payload gets the reply, sent back to the sender's own address
            // and port.
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = m_socket.receiveDatagram();
                if (d.data() == "VAV")
                    m_socket.writeDatagram(QByteArrayLiteral("module"), d.senderAddress(),
                                           static_cast<quint16>(d.senderPort()));
            }
        });
    }
    quint16 PortNumber() const { return m_socket.localPort(); }
    bool bound = false;

private:
    QUdpSocket m_socket;
};

class ConnectDlgTest : public testing::Test
{
protected:
    // The port list holds one non-USB and one USB port, so the dialog preselects "/dev/ttyUSB0";
    // the link tests rely on that.
    void SetUp() override
    {
        m_savedLanguage = g_nLanguage;
        m_savedPorts = SetPortListSource(
            std::make_unique<ListedPorts>(QList<ComPortInfo>{Port("/dev/ttyS0", false), Port("/dev/ttyUSB0", true)}));
        // Nothing in these tests may search a real adapter.
        m_savedAdapters = SetAdapterList([] { return QList<NetAdapter>{}; });
        // Known starting values: both addresses differ so a test can tell which one a button
        // wrote, and 8080 shows in both port edits.
        g_nLinkType = kLinkNone;
        g_strComPort.clear();
        g_strNetIp = QStringLiteral("10.0.0.9");
        g_strWifiIp = QStringLiteral("10.0.0.8");
        g_nNetPort = 8080;
        g_nDeviceId = 0;
        g_aFoundIp.clear();
        ResetDeviceIds();
    }
    // The Settings snapshot taken at construction restores the link globals. The port source and
    // adapter list saved in SetUp go back last.
    void TearDown() override
    {
        m_saved.Restore();
        g_nLanguage = m_savedLanguage;
        SetPortListSource(std::move(m_savedPorts));
        SetAdapterList(m_savedAdapters);
    }

    // The replaced source is not kept; TearDown still restores the one saved in SetUp, so tests
    // may call this any number of times.
    void UsePorts(QList<ComPortInfo> ports) { SetPortListSource(std::make_unique<ListedPorts>(std::move(ports))); }

    // Showing the dialog lets simulated clicks and keys reach it, and makes isVisible report
    // whether a button ended it.
    static std::unique_ptr<CConnectDlg> Open()
    {
        auto dlg = std::make_unique<CConnectDlg>();
        dlg->show();
        return dlg;
    }
    // Unlike the shared helper, this adds an expectation, so a missing control is reported with
    // its id; the null pointer is still returned.
    template <typename T>
    static T* Ctl(CConnectDlg& dlg, int id)
    {
        T* w = dlg.findChild<T*>(QStringLiteral("id%1").arg(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static void Click(CConnectDlg& dlg, int id) { QTest::mouseClick(Ctl<QPushButton>(dlg, id), Qt::LeftButton); }
    static QStringList Items(QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    // Replaces the whole text: select all and Delete empty the field, then each character is sent
    // as a key, so the edit's input filtering sees it as typing.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    NotifierGuard m_boxes;

private:
    // Built with the fixture before SetUp runs, so it holds the globals as they were before SetUp
    // overwrote them.
    Settings m_saved;
    int m_savedLanguage = 1;
    std::unique_ptr<CPortListSource> m_savedPorts;
    AdapterListFn m_savedAdapters;
};

// ---- Texts and layout ----

TEST_F(ConnectDlgTest, TextsOfBothLanguages)
{
    // One control id with the text expected in English and in Chinese.
    struct Row
    {
        int id;
        const char* english;
        const char* chinese;
    };
    const Row rows[] = {
        {CConnectDlg::IDC_NETWORK, "Network", "网络"},
        {CConnectDlg::IDC_SEARCH_IP, "Search_IP", "搜索IP"},
        {CConnectDlg::IDC_FOUND_IP_LABEL, "IP", "IP"},
        {CConnectDlg::IDC_NET_PORT_LABEL, "Port", "端口"},
        {CConnectDlg::IDC_WIFI, "Wifi", "Wifi"},
        {CConnectDlg::IDC_WIFI_IP_LABEL, "IP", "IP"},
        {CConnectDlg::IDC_WIFI_PORT_LABEL, "Port", "端口"},
        {CConnectDlg::IDC_USB, "USB", "USB"},
        {CConnectDlg::IDC_COM, "COM", "COM"},
        {CConnectDlg::IDC_COM_LABEL, "Port", "端口"},
        {CConnectDlg::IDC_ID_LABEL, "ID", "ID"},
        {CConnectDlg::IDC_SEARCH_ID, "Search ID", "搜索 ID"},
    };
    // Language 0 expects the English column, while 1 and 2 both expect the Chinese texts and
    // title.
    for (const int language : {0, 1, 2}) {
        g_nLanguage = language;
        auto dlg = Open();
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(language == 0 ? "Connecting" : "连接"));
        for (const Row& r : rows) {
            const QString want = QString::fromUtf8(language == 0 ? r.english : r.chinese);
            QWidget* w = Ctl<QWidget>(*dlg, r.id);
            // Every row names either a push button, read through text(), or a CFontStatic label,
            // read through Text().
            const QString got = qobject_cast<QPushButton*>(w) ? qobject_cast<QPushButton*>(w)->text()
                                                              : qobject_cast<CFontStatic*>(w)->Text();
            EXPECT_EQ(got, want) << "language " << language << " id " << r.id;
        }
    }
}

// Sizes are in dialog units converted by DluX, DluY and DluRect, so the expected rectangles follow
// the font the conversion uses.
TEST_F(ConnectDlgTest, LayoutFollowsTheTemplateAndNothingOverlapsOrClips)
{
    for (const int language : {0, 1}) {
        g_nLanguage = language;
        auto dlg = Open();
        EXPECT_EQ(dlg->size(), QSize(DluX(231, DluFont::Other), DluY(202, DluFont::Other)));
        EXPECT_EQ(Ctl<QWidget>(*dlg, CConnectDlg::IDC_NETWORK)->geometry(), DluRect(10, 14, 50, 12, DluFont::Other));
        EXPECT_EQ(Ctl<QWidget>(*dlg, CConnectDlg::IDC_SEARCH_ID)->geometry(), DluRect(78, 170, 64, 14, DluFont::Other));
        EXPECT_EQ(Ctl<QWidget>(*dlg, CConnectDlg::IDC_WIFI_IP)->geometry(), DluRect(105, 49, 100, 12, DluFont::Other));
        EXPECT_EQ(Ctl<QWidget>(*dlg, CConnectDlg::IDC_SCAN_PROGRESS)->geometry(),
                  DluRect(9, 155, 211, 9, DluFont::Other));

        // Only widgets named "id" plus digits count, so the 19 are the dialog's own controls.
        const QList<QWidget*> controls =
            dlg->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^id\\d+$")), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(controls.size(), 19);
        // Every control must lie inside the dialog and overlap no other; the ordered-pair loop
        // reports an overlap once for each of the two controls.
        for (QWidget* a : controls) {
            EXPECT_TRUE(dlg->rect().contains(a->geometry())) << a->objectName().toStdString();
            for (QWidget* b : controls) {
                if (a != b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " " << b->objectName().toStdString();
                }
            }
            // Buttons draw in the dialog's font, the labels in their own Arial of their text height.
            QString text;
            QFontMetrics metrics = a->fontMetrics();
            if (auto* button = qobject_cast<QPushButton*>(a)) {
                text = button->text();
            } else if (auto* label = qobject_cast<CFontStatic*>(a)) {
                text = label->Text();
                // A label is measured in UiFont at its own TextHeight rather than the widget font,
                // and must fit in height as well as width.
                metrics = QFontMetrics(UiFont(label->TextHeight()));
                EXPECT_LE(metrics.height(), label->height()) << a->objectName().toStdString();
            }
            EXPECT_LE(metrics.horizontalAdvance(text), a->width())
                << "language " << language << " " << a->objectName().toStdString();
        }
    }
}

// ---- Lists at start ----

TEST_F(ConnectDlgTest, ComListPreselection)
{
    struct Case
    {
        const char* what;
        QList<ComPortInfo> ports;
        QString saved;
        QStringList wantList;
        QString wantChosen;
    };
    // The cases trace one rule. A saved name that matches a port exactly, case included, wins.
    // Otherwise the first port flagged USB wins ("/dev/ttyACM0" before "/dev/ttyUSB0"), and with
    // none flagged the first in list order does. An empty list shows "NULL". The flag decides, not
    // the name: a flagged "/dev/ttyS0" beats an unflagged "/dev/ttyUSB1".
    const Case cases[] = {
        {"no port", {}, "", {"NULL"}, "NULL"},
        {"first USB port",
         {Port("/dev/ttyS0", false), Port("/dev/ttyS1", false), Port("/dev/ttyACM0", true), Port("/dev/ttyUSB0", true)},
         "",
         {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB0"},
         "/dev/ttyACM0"},
        {"no USB port: the first",
         {Port("/dev/ttyS3", false), Port("/dev/ttyS0", false)},
         "",
         {"/dev/ttyS3", "/dev/ttyS0"},
         "/dev/ttyS3"},
        {"saved port by whole name",
         {Port("/dev/ttyUSB10", true), Port("/dev/ttyUSB1", true)},
         "/dev/ttyUSB1",
         {"/dev/ttyUSB10", "/dev/ttyUSB1"},
         "/dev/ttyUSB1"},
        {"USB port by whole name",
         {Port("/dev/ttyUSB10", false), Port("/dev/ttyUSB1", true)},
         "",
         {"/dev/ttyUSB10", "/dev/ttyUSB1"},
         "/dev/ttyUSB1"},
        {"a prefix of a saved name is not it",
         {Port("/dev/ttyUSB1", false), Port("/dev/ttyS0", true)},
         "/dev/ttyUSB",
         {"/dev/ttyUSB1", "/dev/ttyS0"},
         "/dev/ttyS0"},
        {"case counts",
         {Port("/dev/ttyS0", false), Port("/dev/ttys0", false)},
         "/dev/ttys0",
         {"/dev/ttyS0", "/dev/ttys0"},
         "/dev/ttys0"},
    };
    for (const Case& c : cases) {
        UsePorts(c.ports);
        g_strComPort = c.saved;
        auto dlg = Open();
        auto* list = Ctl<QComboBox>(*dlg, CConnectDlg::IDC_COM_LIST);
        EXPECT_EQ(Items(list), c.wantList) << c.what;
        EXPECT_EQ(list->currentText(), c.wantChosen) << c.what;
        EXPECT_EQ(dlg->GetComPort(), c.wantChosen) << c.what;
        EXPECT_EQ(g_strComPort, c.saved) << c.what; // only the view writes the setting
    }
}

TEST_F(ConnectDlgTest, ComAndIdChoicesByKeyboard)
{
    UsePorts({Port("/dev/ttyUSB0", true), Port("/dev/ttyUSB1", true)});
    // Only nonzero entries are listed, in array order, so indices 2, 6 and 249 give "3", "7" and
    // "250", and the first is chosen.
    g_aDeviceIds.fill(0);
    g_aDeviceIds[2] = 3;
    g_aDeviceIds[6] = 7;
    g_aDeviceIds[249] = 250;
    auto dlg = Open();
    auto* ids = Ctl<QComboBox>(*dlg, CConnectDlg::IDC_ID_LIST);
    EXPECT_EQ(Items(ids), QStringList({"3", "7", "250"}));
    EXPECT_EQ(dlg->GetDeviceId(), 3);

    ids->setFocus();
    // Down moves to the next entry and End to the last, and GetDeviceId follows the current entry.
    QTest::keyClick(ids, Qt::Key_Down);
    EXPECT_EQ(dlg->GetDeviceId(), 7);
    QTest::keyClick(ids, Qt::Key_End);
    EXPECT_EQ(dlg->GetDeviceId(), 250);

    auto* com = Ctl<QComboBox>(*dlg, CConnectDlg::IDC_COM_LIST);
    com->setFocus();
    QTest::keyClick(com, Qt::Key_Down);
    EXPECT_EQ(dlg->GetComPort(), "/dev/ttyUSB1");

    g_aDeviceIds.fill(0);
    // With every entry zero the list stays empty and GetDeviceId gives 0.
    auto none = Open();
    EXPECT_EQ(Ctl<QComboBox>(*none, CConnectDlg::IDC_ID_LIST)->count(), 0);
    EXPECT_EQ(none->GetDeviceId(), 0);
}

// ---- Link buttons ----

TEST_F(ConnectDlgTest, ComAndUsbEndTheDialogWithTheirLinkType)
{
    for (const auto& [button, type] : {std::pair{CConnectDlg::IDC_COM, kLinkCom}, {CConnectDlg::IDC_USB, kLinkUsb}}) {
        g_nLinkType = kLinkNone;
        // The snapshot is taken after the link type is reset, so the link type is the only
        // expected difference after the click.
        const Settings before;
        auto dlg = Open();
        Click(*dlg, button);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(g_nLinkType, type);
        Settings expected = before;
        expected.linkType = type;
        EXPECT_TRUE(Settings{} == expected) << "only the link type changes for " << button;
        // Ending the dialog leaves its COM choice at the preselected USB port and its ID at 1.
        EXPECT_EQ(dlg->GetComPort(), "/dev/ttyUSB0");
        EXPECT_EQ(dlg->GetDeviceId(), 1);
    }
    EXPECT_TRUE(m_boxes.rec->boxes.empty());
}

TEST_F(ConnectDlgTest, WifiTakesTheTypedAddressAndPort)
{
    auto dlg = Open();
    // The Wi-Fi address starts from g_strWifiIp and both port edits from g_nNetPort.
    EXPECT_EQ(Ctl<CIpAddressEdit>(*dlg, CConnectDlg::IDC_WIFI_IP)->text(), "10.0.0.8");
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_WIFI_PORT)->text(), "8080");
    EXPECT_EQ(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_NET_PORT)->text(), "8080");
    Type(Ctl<CIpAddressEdit>(*dlg, CConnectDlg::IDC_WIFI_IP), "192.168.4.1");
    Type(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_WIFI_PORT), "5000");
    Click(*dlg, CConnectDlg::IDC_WIFI);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Wi-Fi writes the one address to both g_strNetIp and g_strWifiIp, and the port to g_nNetPort.
    EXPECT_EQ(g_nLinkType, kLinkNet);
    EXPECT_EQ(g_strNetIp, "192.168.4.1");
    EXPECT_EQ(g_strWifiIp, "192.168.4.1");
    EXPECT_EQ(g_nNetPort, 5000);

    // Untouched, the field gives what it was given.
    g_strWifiIp = QStringLiteral("172.16.0.5");
    auto again = Open();
    Click(*again, CConnectDlg::IDC_WIFI);
    EXPECT_EQ(g_strNetIp, "172.16.0.5");
    // The second dialog's edits start from 5000, the port the first accept stored.
    EXPECT_EQ(g_nNetPort, 5000); // both edits start from the port in use
}

TEST_F(ConnectDlgTest, IpAddressFieldTakesOnlyAddressText)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* address;
    };
    const Case cases[] = {
        {"10.1.2.3", "10.1.2.3", "10.1.2.3"},
        {"192.168", "192.168", "192.168.0.0"},
        {"", "", "0.0.0.0"},
        {"256.1.1.1", "25.1.1.1", "25.1.1.1"},
        {"1a.2.3.4.5", "1.2.3.45", "1.2.3.45"},
        {"255.255.255.255", "255.255.255.255", "255.255.255.255"},
    };
    auto dlg = Open();
    auto* field = Ctl<CIpAddressEdit>(*dlg, CConnectDlg::IDC_WIFI_IP);
    for (const Case& c : cases) {
        Type(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(field->Address(), QString::fromLatin1(c.address)) << c.typed;
    }
}

TEST_F(ConnectDlgTest, PortsOutsideOneTo65535AreRefusedAndNothingChanges)
{
    struct Case
    {
        const char* text;
        int port; // 0: refused
    };
    // Only 1 to 65535 is taken. Surrounding spaces (" 502 ") and leading zeros ("00080") are
    // accepted. Signs, hex, inner spaces and any value past the range, however long, give 0.
    const Case cases[] = {
        {"0", 0},    {"65536", 0}, {"", 0},      {"abc", 0}, {"99999999999", 0}, {"-80", 0},     {"+80", 0},
        {"0x50", 0}, {"8 0", 0},   {"70000", 0}, {"1", 1},   {"65535", 65535},   {" 502 ", 502}, {"00080", 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConnectDlg::ParsePort(QString::fromLatin1(c.text)), c.port) << c.text;

    // Through the dialog: the Wi-Fi edit takes any text, the network edit digits only.
    for (const int language : {0, 1}) {
        g_nLanguage = language;
        // A found address gives Network something to connect to, so the refusal seen comes from
        // the port.
        g_aFoundIp = {QStringLiteral("127.0.0.2")};
        for (const auto& [button, edit, text] :
             {std::tuple{CConnectDlg::IDC_WIFI, CConnectDlg::IDC_WIFI_PORT, "abc"},
              std::tuple{CConnectDlg::IDC_WIFI, CConnectDlg::IDC_WIFI_PORT, "65536"},
              std::tuple{CConnectDlg::IDC_NETWORK, CConnectDlg::IDC_NET_PORT, "0"},
              std::tuple{CConnectDlg::IDC_NETWORK, CConnectDlg::IDC_NET_PORT, "4294967376"}}) {
            m_boxes.rec->boxes.clear();
            // A refused click leaves the dialog open, the globals unchanged, one message box shown
            // and focus on the offending edit.
            const Settings before;
            auto dlg = Open();
            Type(Ctl<QLineEdit>(*dlg, edit), QString::fromLatin1(text));
            Click(*dlg, button);
            EXPECT_TRUE(dlg->isVisible()) << text;
            EXPECT_TRUE(Settings{} == before) << text;
            ASSERT_EQ(m_boxes.rec->Texts().size(), 1) << text;
            EXPECT_EQ(m_boxes.rec->Texts()[0],
                      QString::fromUtf8(language == 0 ? "Please enter a port number from 1 to 65535."
                                                      : "请输入 1 到 65535 之间的端口号。"));
            EXPECT_EQ(dlg->focusWidget(), Ctl<QLineEdit>(*dlg, edit));

            // Mended, the same button goes through.
            Type(Ctl<QLineEdit>(*dlg, edit), QStringLiteral("65535"));
            Click(*dlg, button);
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_EQ(g_nNetPort, 65535);
            // Undoes the accepted click so the next case starts from the same settings.
            before.Restore();
        }
    }
    // The network port edit takes digits only.
    auto dlg = Open();
    auto* netPort = Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_NET_PORT);
    // Letters and the minus sign are dropped as typed, leaving "809".
    Type(netPort, QStringLiteral("8a0-9"));
    EXPECT_EQ(netPort->text(), "809");
}

TEST_F(ConnectDlgTest, CancelEscapeAndCloseLeaveEverySettingAndEnterEndsNothing)
{
    const Settings before;
    {
        auto dlg = Open();
        Type(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_NET_PORT), QStringLiteral("9000"));
        // Return in an edit ends nothing, so the dialog is still shown.
        QTest::keyClick(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_NET_PORT), Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        QTest::keyClick(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_NET_PORT), Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    {
        auto dlg = Open();
        Type(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_WIFI_PORT), QStringLiteral("9000"));
        // close() reports true and the dialog ends rejected, keeping no typed port.
        EXPECT_TRUE(dlg->close());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
    {
        // Enter on a focused link button chooses it.
        auto dlg = Open();
        Ctl<QPushButton>(*dlg, CConnectDlg::IDC_USB)->setFocus();
        QTest::keyClick(Ctl<QPushButton>(*dlg, CConnectDlg::IDC_USB), Qt::Key_Return);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(g_nLinkType, kLinkUsb);
        // Puts back the link type the USB button wrote, so the final snapshot can equal the one
        // taken at the start.
        g_nLinkType = before.linkType;
    }
    EXPECT_TRUE(Settings{} == before);
    EXPECT_TRUE(m_boxes.rec->boxes.empty());
}

// ---- Network search ----

TEST_F(ConnectDlgTest, NetworkSearchOnInjectedLoopbackAdapters)
{
    Module a(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(a.bound);
    // Both modules share one port number, since the search sends to a single port on each adapter.
    Module b(QStringLiteral("127.0.0.3"), a.PortNumber());
    ASSERT_TRUE(b.bound);
    SetAdapterList([] {
        return QList<NetAdapter>{{QHostAddress("127.0.0.2"), QHostAddress("255.255.255.255")},
                                 {QHostAddress("127.0.0.3"), QHostAddress("255.255.255.255")}};
    });
    NetSearchSettings quick;
    quick.port = a.PortNumber();
    // The port is where the modules listen, and silenceMs is shortened.
    quick.silenceMs = 300;

    auto dlg = Open();
    dlg->SetNetSearchSettings(quick);
    auto* found = Ctl<QComboBox>(*dlg, CConnectDlg::IDC_FOUND_IP);
    // Before a search the found list shows only the "NULL" placeholder.
    EXPECT_EQ(Items(found), QStringList({"NULL"}));
    Click(*dlg, CConnectDlg::IDC_SEARCH_IP);
    // The list is read right after the click, so the search has run to its end within that click;
    // the addresses come in adapter order.
    EXPECT_EQ(Items(found), QStringList({"127.0.0.2", "127.0.0.3"}));
    EXPECT_EQ(found->currentIndex(), 0);

    found->setFocus();
    QTest::keyClick(found, Qt::Key_Down);
    Type(Ctl<QLineEdit>(*dlg, CConnectDlg::IDC_NET_PORT), QStringLiteral("4001"));
    // Network takes the chosen second address and the typed port, and leaves the Wi-Fi address as
    // it was.
    Click(*dlg, CConnectDlg::IDC_NETWORK);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(g_nLinkType, kLinkNet);
    EXPECT_EQ(g_strNetIp, "127.0.0.3");
    EXPECT_EQ(g_nNetPort, 4001);
    EXPECT_EQ(g_strWifiIp, "10.0.0.8");

    // The next dialog lists "NULL" again, while Network still takes the first address found.
    auto next = Open();
    // The placeholder is shown again, yet g_aFoundIp still holds the earlier results, so Network
    // takes their first entry and the port stored last time.
    EXPECT_EQ(Items(Ctl<QComboBox>(*next, CConnectDlg::IDC_FOUND_IP)), QStringList({"NULL"}));
    Click(*next, CConnectDlg::IDC_NETWORK);
    EXPECT_EQ(next->result(), QDialog::Accepted);
    EXPECT_EQ(g_strNetIp, "127.0.0.2");
    EXPECT_EQ(g_nNetPort, 4001);
    EXPECT_TRUE(m_boxes.rec->boxes.empty());
}

TEST_F(ConnectDlgTest, SearchFindingNothingLeavesNetworkRefused)
{
    // Nothing listens on the one adapter's address, so no reply arrives on the reserved port.
    Module silentPortOwner(QStringLiteral("127.0.0.4")); // only reserves a free port number
    ASSERT_TRUE(silentPortOwner.bound);
    SetAdapterList([] { return QList<NetAdapter>{{QHostAddress("127.0.0.5"), QHostAddress("255.255.255.255")}}; });
    NetSearchSettings quick;
    quick.port = silentPortOwner.PortNumber();
    quick.silenceMs = 200;

    for (const int language : {0, 1}) {
        g_nLanguage = language;
        g_aFoundIp = {QStringLiteral("127.0.0.9")}; // a stale result, replaced by the search
        m_boxes.rec->boxes.clear();
        const Settings before;
        auto dlg = Open();
        dlg->SetNetSearchSettings(quick);
        Click(*dlg, CConnectDlg::IDC_SEARCH_IP);
        EXPECT_EQ(Items(Ctl<QComboBox>(*dlg, CConnectDlg::IDC_FOUND_IP)), QStringList({"NULL"}));
        // The search clears the stale result even though it finds nothing.
        EXPECT_TRUE(g_aFoundIp.isEmpty());
        Click(*dlg, CConnectDlg::IDC_NETWORK);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(m_boxes.rec->Texts(),
                  QStringList({QString::fromUtf8(language == 0 ? "NetWork IPaddres is NULL!" : "网络IP为空!")}));
        // Only the found addresses differ from the snapshot; the refused Network click wrote
        // nothing else and left the dialog open.
        Settings expected = before;
        expected.foundIp.clear();
        EXPECT_TRUE(Settings{} == expected);
    }
}

} // namespace
