// The serial ports of the machine, for the Connect dialog's COM list.
#pragma once

#include <QList>
#include <QString>

#include <memory>

struct ComPortInfo
{
    QString devicePath;   // what the port is opened with: /dev/ttyUSB0
    QString portName;     // the kernel's name: ttyUSB0
    QString friendlyName; // what the dialog lists and later opens (the device path)
    bool usb = false;     // the port sits on USB
    QString description;  // readable description, trimmed of a trailing " (...)"
};

// Serial devices that the system's listing never holds (a pseudo-terminal, such as the simulated
// processor's): paths separated by ':' in this environment variable. The default port list offers each one
// that exists, first, ahead of the system's ports.
inline constexpr const char* kExtraPortsVariable = "SONAVELT_SERIAL_PORTS";

// Where the port list comes from; the default asks QSerialPortInfo and adds the extra ports. Tests install
// their own.
class CPortListSource
{
public:
    virtual ~CPortListSource() = default;
    // Ports in discovery order, fields as found (EnumComPorts tidies them).
    virtual QList<ComPortInfo> Ports() = 0;
};

// Replaces the source (null restores the default); returns the previous one.
std::unique_ptr<CPortListSource> SetPortListSource(std::unique_ptr<CPortListSource> source);

// Empties ports and fills it in discovery order. With dropUnopenable, ports that cannot be opened for reading
// and writing are left out. Empty friendly names take the port name; empty descriptions the friendly name.
void EnumComPorts(QList<ComPortInfo>& ports, bool dropUnopenable);
