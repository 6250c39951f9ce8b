// Link choices of one run: made in the Connect dialog, used when the view opens the link. Nothing here is
// stored between runs.
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int kLinkNone = 0;
inline constexpr int kLinkCom = 1;
inline constexpr int kLinkUsb = 2;
inline constexpr int kLinkNet = 3; // TCP, also for the Wi-Fi module

// The processor's factory address on its network and Wi-Fi modules.
inline constexpr const char* kDefaultDeviceIp = "192.168.1.200";
inline constexpr int kDefaultNetPort = 8080;

extern int g_nLinkType;        // one of kLinkNone .. kLinkNet
extern QString g_strComPort;   // serial device path chosen for the COM link
extern QString g_strNetIp;     // target of the TCP link
extern QString g_strWifiIp;    // last address typed for the Wi-Fi link
extern int g_nNetPort;         // TCP port of the network link
extern QStringList g_aFoundIp; // addresses that answered the network search
