// The Connect dialog: the user picks COM (port and device ID), USB, the network module (an address the
// network search found) or the Wi-Fi module (an address typed in). It records the choice in the link
// settings; the view opens the link after the dialog ended with Accepted.
#pragma once

#include "link/LinkTimers.h"
#include "link/NetSearch.h"
#include "platform/WinMessage.h"

#include <QDialog>
#include <QString>

#include <chrono>
#include <memory>

class CCommand;
class CGradientProgressCtrl;
class CIpAddressEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

class CConnectDlg : public QDialog
{
    Q_OBJECT
public:
    // Control ids; each control's objectName is "id" followed by its id.
    enum ControlId : int {
        IDC_NETWORK = 1945,
        IDC_FOUND_IP = 2434,
        IDC_SEARCH_IP = 2335,
        IDC_FOUND_IP_LABEL = 2347,
        IDC_NET_PORT_LABEL = 2345,
        IDC_NET_PORT = 2346,
        IDC_WIFI = 2169,
        IDC_WIFI_IP = 2343,
        IDC_WIFI_IP_LABEL = 2435,
        IDC_WIFI_PORT_LABEL = 2436,
        IDC_WIFI_PORT = 2158,
        IDC_USB = 2167,
        IDC_COM = 2166,
        IDC_COM_LABEL = 2348,
        IDC_COM_LIST = 2065,
        IDC_ID_LABEL = 2428,
        IDC_ID_LIST = 2429,
        IDC_SCAN_PROGRESS = 2070,
        IDC_SEARCH_ID = 2168,
    };

    explicit CConnectDlg(QWidget* parent = nullptr);
    ~CConnectDlg() override;

    // The view (owner of the serial notifications during a scan) and its command object.
    void SetView(QObject* view) { m_pView = view; }
    void SetCommand(CCommand* command) { m_pCommand = command; }
    // Where and how long the network search looks (tests point it at loopback).
    void SetNetSearchSettings(const NetSearchSettings& settings) { m_searchSettings = settings; }
    // The clock of the device-ID scan (tests drive a manual one); the dialog owns it.
    void SetTimers(std::unique_ptr<CLinkTimers> timers);
    // The scan's step; a probe waits four steps for its answer.
    static constexpr int kScanTimerId = 1;
    static constexpr std::chrono::milliseconds kScanStep{30};
    static constexpr int kScanWaitSteps = 4;
    bool IsScanning() const { return m_scanning; }

    QString GetComPort() const { return m_strComPort; }
    int GetDeviceId() const { return m_nDeviceId; }

    // Ends the dialog; a running device-ID scan is stopped first, whichever way the dialog ends.
    void done(int result) override;

    // The port text as a TCP port: digits only, 1-65535; 0 when it is not one.
    static int ParsePort(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void SetEnglishTexts();
    void SetChineseTexts();
    void FillIdList();
    void FillComList();

    void OnCom();
    void OnUsb();
    void OnNetwork();
    void OnWifi();
    void OnSearchIp();
    void OnComSelChange(int index);
    void OnIdSelChange(int index);
    void OnSearchId();
    void OnTimer();
    // wParam 1: the parser saw ID 250 answer; 0: the scan gave up on ID 250.
    void OnSearchIdDone(WPARAM wParam);
    // Timer stopped, port closed, probes gone, no longer the search window.
    void StopScan();

    // Reads a port edit; shows the range message and keeps the focus there when the text is not a port.
    bool ReadPort(QLineEdit* edit, int& port);

    QString m_strCaption;

    QPushButton* m_btnNetwork = nullptr;
    QPushButton* m_btnSearchIp = nullptr;
    QPushButton* m_btnWifi = nullptr;
    QPushButton* m_btnUsb = nullptr;
    QPushButton* m_btnCom = nullptr;
    QPushButton* m_btnSearchId = nullptr;
    QComboBox* m_cmbFoundIp = nullptr;
    QComboBox* m_cmbCom = nullptr;
    QComboBox* m_cmbId = nullptr;
    CGradientProgressCtrl* m_progress = nullptr;
    CIpAddressEdit* m_ipWifi = nullptr;
    QLineEdit* m_editNetPort = nullptr;
    QLineEdit* m_editWifiPort = nullptr;

    int m_nNetPort = 0;
    int m_nWifiPort = 0;
    QString m_strComPort;
    int m_nDeviceId = 0;

    QObject* m_pView = nullptr;
    CCommand* m_pCommand = nullptr;
    NetSearchSettings m_searchSettings = NetSearchSettingsFromEnvironment();
    std::unique_ptr<CLinkTimers> m_timers;
    bool m_scanning = false;
};
