/*
 * Builds the Connect dialog from a control table in dialog units and sets its texts in English or
 * Chinese. It fills the device-ID list from the stored IDs, the COM list from the enumerated
 * ports, and the found-IP list with NULL. Each link button writes the link globals and accepts;
 * Network and Wi-Fi first check their port edit. Search ID opens the chosen port, queues one probe
 * per ID and lets a timer send probes and drop unanswered ones. The scan ends on
 * WM_ID_SEARCH_DONE, on the last ID's timeout, or when the dialog ends.
 */
#include "app/ConnectDlg.h"

#include "app/IpAddressEdit.h"
#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"
#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/EnumComPorts.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "platform/Color.h"
#include "platform/Dlu.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <exception>

namespace {

constexpr DluFont kFont = DluFont::Other; // the template's font is Arial 10
constexpr int kWidthDlu = 231;
constexpr int kHeightDlu = 202;
// The background as a COLORREF; FromColorRef converts it for the palette.
constexpr COLORREF kBackground = 0xF5ECE5;
// Every list is this tall on screen while closed. The rest of a template list's height only
// decides how many items show when it is open.
constexpr int kClosedListHeightDlu = 12;
constexpr int kComListWidthDlu = 100; // a drop-down list shows one line until it is opened

enum class Kind { Button, List, Label, Edit, DigitsEdit, IpAddress, Progress };

struct ControlSpec
{
    int id;
    Kind kind;
    const char* text; // the template's text
    int x, y, w, h;   // dialog units
};

// The template, in its order (which is also the tab order).
constexpr ControlSpec kControls[] = {
    {CConnectDlg::IDC_NETWORK, Kind::Button, "Network", 10, 14, 50, 12},
    {CConnectDlg::IDC_FOUND_IP, Kind::List, "", 105, 6, 73, 30},
    {CConnectDlg::IDC_SEARCH_IP, Kind::Button, "", 183, 11, 46, 14},
    {CConnectDlg::IDC_FOUND_IP_LABEL, Kind::Label, "IP", 73, 9, 8, 8},
    {CConnectDlg::IDC_NET_PORT_LABEL, Kind::Label, "Port:", 73, 23, 21, 12},
    {CConnectDlg::IDC_NET_PORT, Kind::DigitsEdit, "", 105, 22, 73, 12},
    {CConnectDlg::IDC_WIFI, Kind::Button, "Wifi", 10, 58, 50, 14},
    {CConnectDlg::IDC_WIFI_IP, Kind::IpAddress, "", 105, 49, 100, 12},
    {CConnectDlg::IDC_WIFI_IP_LABEL, Kind::Label, "IP", 73, 52, 8, 8},
    {CConnectDlg::IDC_WIFI_PORT_LABEL, Kind::Label, "Static", 73, 66, 21, 12},
    {CConnectDlg::IDC_WIFI_PORT, Kind::Edit, "", 105, 67, 73, 12},
    {CConnectDlg::IDC_USB, Kind::Button, "Button3", 10, 90, 50, 14},
    {CConnectDlg::IDC_COM, Kind::Button, "COM", 10, 121, 50, 12},
    {CConnectDlg::IDC_COM_LABEL, Kind::Label, "COM", 73, 123, 18, 8},
    // Wider than the template's 42 units: device paths (/dev/ttyUSB0) are longer than COM port names.
    {CConnectDlg::IDC_COM_LIST, Kind::List, "", 105, 121, kComListWidthDlu, 165},
    {CConnectDlg::IDC_ID_LABEL, Kind::Label, "Static", 72, 140, 30, 8},
    {CConnectDlg::IDC_ID_LIST, Kind::List, "", 105, 138, 42, 135},
    {CConnectDlg::IDC_SCAN_PROGRESS, Kind::Progress, "", 9, 155, 211, 9},
    {CConnectDlg::IDC_SEARCH_ID, Kind::Button, "Button4", 78, 170, 64, 14},
};

// The chinese text is applied unchecked by SetChineseTexts, so it must never be null.
struct TextSpec
{
    int id;
    const char* english; // null: the template's text stays
    const char* chinese;
};

constexpr const char* kCaptionEnglish = "Connecting";
constexpr const char* kCaptionChinese = "连接";

constexpr TextSpec kTexts[] = {
    {CConnectDlg::IDC_COM_LABEL, "Port", "端口"},
    {CConnectDlg::IDC_NET_PORT_LABEL, "Port", "端口"},
    {CConnectDlg::IDC_WIFI_PORT_LABEL, "Port", "端口"},
    {CConnectDlg::IDC_NETWORK, nullptr, "网络"},
    {CConnectDlg::IDC_SEARCH_IP, "Search_IP", "搜索IP"},
    {CConnectDlg::IDC_WIFI, "Wifi", "Wifi"},
    {CConnectDlg::IDC_COM, "COM", "COM"},
    {CConnectDlg::IDC_ID_LABEL, "ID", "ID"},
    {CConnectDlg::IDC_USB, "USB", "USB"},
    {CConnectDlg::IDC_SEARCH_ID, "Search ID", "搜索 ID"},
};

// The placeholder item in a list with nothing to choose. It also becomes the COM port name when no
// port exists.
const char* const kNull = "NULL";

// Builds the objectName that Child and findChild look controls up by, e.g. id 2166 gives "id2166".
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

template <typename T>
T* Child(QWidget* parent, int id)
{
    return parent->findChild<T*>(IdName(id));
}

// Only buttons and CFontStatic labels take text; any other widget, or a null one, is left as it
// is.
void SetControlText(QWidget* w, const QString& text)
{
    if (auto* b = qobject_cast<QPushButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<CFontStatic*>(w))
        l->SetText(text);
}

} // namespace

CConnectDlg::CConnectDlg(QWidget* parent) : QDialog(parent)
{
    // Title bar with a system menu and a close button only; there are no minimize or maximize
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    // The fixed size is 231 by 202 dialog units, converted with the Arial 10 metrics.
    setFixedSize(DluX(kWidthDlu, kFont), DluY(kHeightDlu, kFont));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromColorRef(kBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    // The timers must exist before any scan can start. SetTimers also routes kScanTimerId ticks to
    // OnTimer.
    SetTimers(std::make_unique<CQtLinkTimers>());

    // The controls must exist before the texts and the lists are set, because those steps find the
    // controls by name.
    CreateControls();
    if (g_nLanguage == 0)
        SetEnglishTexts();
    else
        SetChineseTexts();

    FillIdList();

    // The last port used comes first again when it is still there.
    m_strComPort = g_strComPort;
    FillComList();

    // The found-IP list shows only NULL until a search runs.
    m_cmbFoundIp->addItem(QString::fromLatin1(kNull));
    m_cmbFoundIp->setCurrentIndex(0);

    setWindowTitle(m_strCaption);
    m_ipWifi->SetAddress(g_strWifiIp);
    // Both port edits start from the stored network port; the Wi-Fi port has no stored value of
    // its own.
    m_nNetPort = g_nNetPort;
    m_nWifiPort = g_nNetPort;
    m_editNetPort->setText(QString::number(m_nNetPort));
    m_editWifiPort->setText(QString::number(m_nWifiPort));
}

// A scan still running is stopped here, so the port is closed and the queued probes are gone
// before the dialog is destroyed.
CConnectDlg::~CConnectDlg()
{
    if (m_scanning)
        StopScan();
}

// Swaps the clock without losing a running scan: the old timer stops and the new one restarts at
// the same step. The handler ignores every other timer id.
void CConnectDlg::SetTimers(std::unique_ptr<CLinkTimers> timers)
{
    const bool running = m_timers && m_timers->IsActive(kScanTimerId);
    if (running)
        m_timers->Stop(kScanTimerId);
    m_timers = std::move(timers);
    m_timers->SetHandler([this](int id) {
        if (id == kScanTimerId)
            OnTimer();
    });
    if (running)
        m_timers->Start(kScanTimerId, static_cast<int>(kScanStep.count()));
}

void CConnectDlg::CreateControls()
{
    for (const ControlSpec& c : kControls) {
        QWidget* w = nullptr;
        QRect r = DluRect(c.x, c.y, c.w, c.h, kFont);
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
        case Kind::Button: {
            auto* b = new QPushButton(text, this);
            // Enter presses the button that has the focus and nothing else: there is no default choice.
            b->setAutoDefault(true);
            w = b;
            break;
        }
        case Kind::List: {
            auto* list = new QComboBox(this);
            // The open list shows as many items as the template's extra height allows at 8 units
            // per item, with at least one. For example the COM list, 165 units tall, gives
            // (165-12)/8 = 19 items, and the found-IP list, 30 units tall, gives 2.
            list->setMaxVisibleItems(std::max(1, (c.h - kClosedListHeightDlu) / 8));
            r.setHeight(DluY(kClosedListHeightDlu, kFont));
            w = list;
            break;
        }
        case Kind::Label: {
            auto* l = new CFontStatic(this);
            l->SetText(text);
            w = l;
            break;
        }
        case Kind::Edit: w = new QLineEdit(this); break;
        case Kind::DigitsEdit: {
            auto* e = new QLineEdit(this);
            // Accepts digits only, an empty text included; ParsePort checks the range when the
            // port is used.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
            w = e;
            break;
        }
        case Kind::IpAddress: w = new CIpAddressEdit(this); break;
        case Kind::Progress: {
            auto* p = new CGradientProgressCtrl(this);
            p->SetRange(1, kDeviceIdCount);
            p->hide(); // shown when a scan starts
            w = p;
            break;
        }
        }
        // Naming each widget by its id is what lets the Child lookups below find it.
        w->setObjectName(IdName(c.id));
        w->setGeometry(r);
    }

    // Each lookup returns null if the table gives that id a different widget type.
    m_btnNetwork = Child<QPushButton>(this, IDC_NETWORK);
    m_btnSearchIp = Child<QPushButton>(this, IDC_SEARCH_IP);
    m_btnWifi = Child<QPushButton>(this, IDC_WIFI);
    m_btnUsb = Child<QPushButton>(this, IDC_USB);
    m_btnCom = Child<QPushButton>(this, IDC_COM);
    m_btnSearchId = Child<QPushButton>(this, IDC_SEARCH_ID);
    m_cmbFoundIp = Child<QComboBox>(this, IDC_FOUND_IP);
    m_cmbCom = Child<QComboBox>(this, IDC_COM_LIST);
    m_cmbId = Child<QComboBox>(this, IDC_ID_LIST);
    m_progress = Child<CGradientProgressCtrl>(this, IDC_SCAN_PROGRESS);
    m_ipWifi = Child<CIpAddressEdit>(this, IDC_WIFI_IP);
    m_editNetPort = Child<QLineEdit>(this, IDC_NET_PORT);
    m_editWifiPort = Child<QLineEdit>(this, IDC_WIFI_PORT);

    connect(m_btnCom, &QPushButton::clicked, this, &CConnectDlg::OnCom);
    connect(m_btnUsb, &QPushButton::clicked, this, &CConnectDlg::OnUsb);
    connect(m_btnNetwork, &QPushButton::clicked, this, &CConnectDlg::OnNetwork);
    connect(m_btnWifi, &QPushButton::clicked, this, &CConnectDlg::OnWifi);
    connect(m_btnSearchIp, &QPushButton::clicked, this, &CConnectDlg::OnSearchIp);
    // activated fires only on a user choice, not on setCurrentIndex, so the fill functions set
    // m_strComPort and m_nDeviceId themselves.
    connect(m_cmbCom, &QComboBox::activated, this, &CConnectDlg::OnComSelChange);
    connect(m_cmbId, &QComboBox::activated, this, &CConnectDlg::OnIdSelChange);
    connect(m_btnSearchId, &QPushButton::clicked, this, &CConnectDlg::OnSearchId);
}

void CConnectDlg::SetEnglishTexts()
{
    m_strCaption = QString::fromUtf8(kCaptionEnglish);
    // An entry with no English text keeps the template text, e.g. the Network button stays
    // "Network". Controls missing from kTexts keep theirs in both languages.
    for (const TextSpec& t : kTexts) {
        if (t.english)
            SetControlText(findChild<QWidget*>(IdName(t.id)), QString::fromUtf8(t.english));
    }
}

void CConnectDlg::SetChineseTexts()
{
    m_strCaption = QString::fromUtf8(kCaptionChinese);
    for (const TextSpec& t : kTexts)
        SetControlText(findChild<QWidget*>(IdName(t.id)), QString::fromUtf8(t.chinese));
}

// Lists the nonzero entries of g_aDeviceIds in stored order and selects the first. With none, the
// list is empty and the chosen ID is 0.
void CConnectDlg::FillIdList()
{
    m_cmbId->clear();
    for (const std::uint16_t id : g_aDeviceIds) {
        if (id != 0)
            m_cmbId->addItem(QString::number(id));
    }
    if (m_cmbId->count() > 0) {
        m_cmbId->setCurrentIndex(0);
        m_nDeviceId = m_cmbId->itemText(0).toInt();
    } else {
        m_nDeviceId = 0;
    }
}

void CConnectDlg::FillComList()
{
    QList<ComPortInfo> ports;
    try {
        EnumComPorts(ports, false);
    } catch (const std::exception&) {
        ports.clear(); // an unreadable port list reads as no port at all
    }

    m_cmbCom->clear();
    for (const ComPortInfo& p : ports) {
        // Ports without a friendly name are not listed.
        if (!p.friendlyName.isEmpty())
            m_cmbCom->addItem(p.friendlyName);
    }
    // With no usable port, the list holds only NULL, and that text becomes the COM port the dialog
    // reports.
    if (m_cmbCom->count() == 0) {
        m_cmbCom->addItem(QString::fromLatin1(kNull));
        m_strComPort = QString::fromLatin1(kNull);
        m_cmbCom->setCurrentIndex(0);
        return;
    }

    // Whole names only: /dev/ttyUSB1 must never pick /dev/ttyUSB10.
    auto exact = [this](const QString& name) {
        return name.isEmpty() ? -1 : m_cmbCom->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    };
    // The remembered port wins. Failing that, the first named USB port wins, then index 0. For
    // example, if COM3 is gone and the list is COM1 then COM5 (USB), COM5 is picked.
    int index = exact(m_strComPort);
    if (index < 0) {
        const auto usb = std::find_if(ports.cbegin(), ports.cend(),
                                      [](const ComPortInfo& p) { return p.usb && !p.friendlyName.isEmpty(); });
        index = usb != ports.cend() ? exact(usb->friendlyName) : 0;
    }
    m_cmbCom->setCurrentIndex(index);
    // Keeps m_strComPort in step with the selection, since setCurrentIndex does not emit
    // activated.
    m_strComPort = m_cmbCom->itemText(index);
}

void CConnectDlg::OnComSelChange(int index)
{
    // Index -1, meaning no selection, leaves the stored port unchanged.
    if (index >= 0)
        m_strComPort = m_cmbCom->itemText(index);
}

void CConnectDlg::OnIdSelChange(int index)
{
    if (index >= 0)
        m_nDeviceId = m_cmbId->itemText(index).toInt();
}

// The five-character limit keeps the value well inside int before the range check. For example, "
// 80 " gives 80 after trimming, "08080" gives 8080, "65536" gives 0, and "0" gives 0, which
// callers treat as invalid.
int CConnectDlg::ParsePort(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return 0;
    int value = 0;
    for (const QChar c : t) {
        // Only ASCII digits count; a sign, an inner space or a digit from another script makes the
        // whole text invalid.
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 65535 ? value : 0;
}

// On failure the port argument is left untouched and the caller must not accept.
bool CConnectDlg::ReadPort(QLineEdit* edit, int& port)
{
    const int value = ParsePort(edit->text());
    if (value == 0) {
        MessageBox2(this, "Please enter a port number from 1 to 65535.", "请输入 1 到 65535 之间的端口号。",
                    MbIcon::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    port = value;
    return true;
}

// Only the link type is written here; the caller reads the port and the ID through GetComPort and
// GetDeviceId after the dialog ends.
void CConnectDlg::OnCom()
{
    g_nLinkType = kLinkCom;
    accept();
}

void CConnectDlg::OnUsb()
{
    g_nLinkType = kLinkUsb;
    accept();
}

void CConnectDlg::OnNetwork()
{
    // After a search the list matches g_aFoundIp index for index, so the selected index picks the
    // address. The NULL item shown for an empty g_aFoundIp is refused here.
    const int index = m_cmbFoundIp->currentIndex();
    if (g_aFoundIp.isEmpty() || index < 0 || index >= g_aFoundIp.size()) {
        MessageBox2(this, "NetWork IPaddres is NULL!", "网络IP为空!");
        return;
    }
    // The address is checked before the port, so a bad port is reported only once an address
    // exists.
    int port = 0;
    if (!ReadPort(m_editNetPort, port))
        return;
    m_nNetPort = port;
    g_nLinkType = kLinkNet;
    g_strNetIp = g_aFoundIp[index];
    g_nNetPort = m_nNetPort;
    accept();
}

void CConnectDlg::OnWifi()
{
    int port = 0;
    if (!ReadPort(m_editWifiPort, port))
        return;
    m_nWifiPort = port;
    const QString address = m_ipWifi->Address();
    g_nLinkType = kLinkNet;
    g_strNetIp = address;
    g_strWifiIp = address;
    g_nNetPort = m_nWifiPort;
    accept();
}

void CConnectDlg::OnSearchIp()
{
    // The search answers within seconds; the dialog waits for it as a whole and takes no input meanwhile.
    CNetSearch search(m_searchSettings);
    QEventLoop wait;
    connect(&search, &CNetSearch::finished, &wait, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    search.Start();
    if (search.IsRunning())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();

    // The found list is rebuilt from g_aFoundIp after the search, with NULL when it is empty, so
    // indexes match what OnNetwork reads.
    m_cmbFoundIp->clear();
    if (g_aFoundIp.isEmpty())
        m_cmbFoundIp->addItem(QString::fromLatin1(kNull));
    else
        m_cmbFoundIp->addItems(g_aFoundIp);
    m_cmbFoundIp->setCurrentIndex(0);
}

void CConnectDlg::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes Enter itself; anywhere else Enter ends nothing: the dialog ends only with a
    // link choice or as Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Escape and other keys go to QDialog, which rejects on Escape.
    QDialog::keyPressEvent(event);
}

void CConnectDlg::OnSearchId()
{
    // One scan at a time: a second batch of probes would outlive the end of the first.
    if (m_scanning || !m_pCommand)
        return;
    // Port events go to the view, which reads and parses; the parser tells this dialog when ID 250 answered.
    if (m_pCommand->OpenComm(m_strComPort, m_pView)) {
        // Registers this dialog as the one the scan reports to, until StopScan clears it.
        m_pCommand->SetSearchWnd(this);
        for (int id = 1; id <= kDeviceIdCount; ++id) {
            // Each slot is cleared before its probe is queued, so only IDs that answer during this
            // scan end up nonzero; ID 7, for example, uses slot 6.
            g_aDeviceIds[static_cast<std::size_t>(id - 1)] = 0;
            auto probe = BuildDeviceIdFrame(static_cast<BYTE>(id), true);
            // The probe carries its ID so the timer can move the bar and recognise the last probe.
            probe->SetSearchId(id);
            m_pCommand->AddCommand(std::move(probe));
        }
        m_scanning = true;
        m_btnSearchId->setEnabled(false);
        // The timer, not the queue, paces the sending: one probe per step at most.
        m_timers->Start(kScanTimerId, static_cast<int>(kScanStep.count()));
    }
    // The bar is shown and reset even when the port fails to open; it then stays at 0 and no timer
    // runs.
    m_progress->show();
    m_progress->SetRange(1, kDeviceIdCount);
    m_progress->SetPos(0);
}

// Each tick handles only the head probe. A pending head is sent and the bar moves to its ID. A
// sent head ages one tick at a time and is dropped after kScanWaitSteps ticks, so the next tick
// sends the next probe. If its count starts at 0, an unanswered ID holds the queue for 5 ticks,
// 150 ms at the 30 ms step.
void CConnectDlg::OnTimer()
{
    CSendData* head = m_pCommand ? m_pCommand->GetHead() : nullptr;
    // An empty queue means there is nothing to send or wait for, so the tick does nothing.
    if (!head)
        return;
    if (head->IsPending()) {
        m_pCommand->SendHead();
        m_progress->SetPos(head->GetSearchId());
        head->SetPending(false);
        return;
    }
    head->SetTicks(head->GetTicks() + 1);
    if (head->GetTicks() < kScanWaitSteps)
        return;
    // A timeout on the last ID ends the scan the same way its answer would, but with wParam 0.
    if (head->GetSearchId() == kDeviceIdCount)
        OnSearchIdDone(0);
    else
        m_pCommand->RemoveHead(); // that ID did not answer
}

void CConnectDlg::OnSearchIdDone(WPARAM)
{
    // Sent from inside the parse of ID 250's answer, or by the timer. Either way nothing of the scan stays
    // queued: the view sends what is left in the queue once it opens a link.
    if (m_scanning)
        StopScan();
    // The list is refilled from the slots that answers set; with no answers it is empty and the
    // chosen ID is 0.
    FillIdList();
}

void CConnectDlg::StopScan()
{
    // The timer stops first so no tick sends on a port that is closing. The queue is cleared so
    // leftover probes are not sent when the view later opens a link.
    m_timers->Stop(kScanTimerId);
    m_scanning = false;
    m_btnSearchId->setEnabled(true);
    if (!m_pCommand)
        return;
    m_pCommand->CloseComm();
    m_pCommand->ClearQueue();
    m_pCommand->SetSearchWnd(nullptr);
}

bool CConnectDlg::event(QEvent* event)
{
    if (event->type() == WinMessageEvent::EventType()) {
        auto* m = static_cast<WinMessageEvent*>(event);
        // Every other message, and every other event, goes to QDialog.
        if (m->msg == WM_ID_SEARCH_DONE) {
            OnSearchIdDone(m->wParam);
            return true;
        }
    }
    return QDialog::event(event);
}

void CConnectDlg::done(int result)
{
    // accept, reject and the close button all end through done, so every exit stops a running
    // scan.
    if (m_scanning)
        StopScan();
    QDialog::done(result);
}
