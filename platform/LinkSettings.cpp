/*
 * Defines the link globals: no link chosen, and both addresses start at the device's factory
 * default.
 */
#include "platform/LinkSettings.h"

int g_nLinkType = kLinkNone;
QString g_strComPort;
QString g_strNetIp = QString::fromLatin1(kDefaultDeviceIp);
QString g_strWifiIp = QString::fromLatin1(kDefaultDeviceIp);
int g_nNetPort = kDefaultNetPort;
QStringList g_aFoundIp;
