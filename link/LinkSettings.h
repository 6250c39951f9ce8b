// The link choices of one run: made in the Connect dialog, used when the view opens the link. Nothing here
// is stored between runs. The device ID of the frames (g_nDeviceId) lives with the frame header in
// model/DeviceFrame.h; the addresses the network search found (g_aFoundIp) with the search in
// link/NetSearch.h.
#pragma once

#include <QString>

inline constexpr int kLinkNone = 0;
inline constexpr int kLinkCom = 1;
inline constexpr int kLinkUsb = 2;
inline constexpr int kLinkNet = 3; // TCP, also for the Wi-Fi module

// The processor's factory address on its network and Wi-Fi modules.
inline constexpr const char* kDefaultDeviceIp = "192.168.1.200";
inline constexpr int kDefaultNetPort = 8080;

extern int g_nLinkType;      // one of kLinkNone .. kLinkNet
extern QString g_strComPort; // serial device path chosen for the COM link
extern QString g_strNetIp;   // target of the TCP link
extern QString g_strWifiIp;  // last address typed for the Wi-Fi link
extern int g_nNetPort;       // TCP port of the network link
