/*
 * Builds the COM list's serial ports. A replaceable source yields raw entries: by default the
 * paths named in the extra-ports variable, then the system's ports not already named. EnumComPorts
 * tidies each entry and can leave out those it cannot open. The source lives in one function-local
 * static that SetPortListSource swaps.
 */
#include "link/EnumComPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether the tty hangs below a USB device in sysfs (covers ttyUSB, ttyACM and any other USB serial driver).
bool IsUsbAttached(const QString& portName)
{
    // canonicalFilePath follows the sysfs device link and is empty when that link is missing; then
    // only the name prefix decides.
    const QString device = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(portName)).canonicalFilePath();
    if (device.isEmpty())
        return portName.startsWith(QLatin1String("ttyUSB")) || portName.startsWith(QLatin1String("ttyACM"));
    return device.contains(QLatin1String("/usb"));
}

bool Holds(const QList<ComPortInfo>& ports, const QString& devicePath)
{
    return std::any_of(ports.cbegin(), ports.cend(), [&](const ComPortInfo& p) { return p.devicePath == devicePath; });
}

// The devices named in the extra-ports variable that exist, once each, in the order given.
QList<ComPortInfo> ExtraPorts()
{
    QList<ComPortInfo> out;
    // "/dev/pts/3::/dev/pts/4" yields two paths; the empty part between the colons is skipped.
    const QString listed = qEnvironmentVariable(kExtraPortsVariable);
    for (const QString& path : listed.split(u':', Qt::SkipEmptyParts)) {
        const QFileInfo info(path);
        if (!info.exists() || info.isDir() || Holds(out, path))
            continue;
        out.push_back({path, info.fileName(), path, false,
                       QStringLiteral("Serial device from %1").arg(QString::fromLatin1(kExtraPortsVariable))});
    }
    return out;
}

class CSystemPortList final : public CPortListSource
{
public:
    QList<ComPortInfo> Ports() override
    {
        QList<ComPortInfo> out = ExtraPorts();
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
            // A system port whose location the variable already named is skipped, so the extra
            // entry, listed first, stays.
            if (Holds(out, info.systemLocation()))
                continue;
            ComPortInfo p;
            p.devicePath = info.systemLocation();
            p.portName = info.portName();
            p.friendlyName = info.systemLocation();
            p.usb = IsUsbAttached(info.portName());
            p.description = info.description();
            out.push_back(p);
        }
        return out;
    }
};

std::unique_ptr<CPortListSource>& Source()
{
    static std::unique_ptr<CPortListSource> source = std::make_unique<CSystemPortList>();
    return source;
}

bool CanOpen(const QString& path)
{
    // The open neither makes the port the controlling terminal nor blocks on modem lines, and is
    // closed at once; only its success counts.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// "Serial Port (COM1)" reads "Serial Port": a trailing parenthesised part only repeats the name.
QString TrimDescription(const QString& description)
{
    const qsizetype p = description.indexOf(QLatin1String(" ("));
    // Only when " (" is not at the start and the first ')' ends the text: "USB Serial (ttyUSB0)"
    // gives "USB Serial", while "A (x) B" stays whole.
    if (p > 0 && description.indexOf(u')') == description.size() - 1)
        return description.left(p);
    return description;
}

} // namespace

std::unique_ptr<CPortListSource> SetPortListSource(std::unique_ptr<CPortListSource> source)
{
    if (!source)
        source = std::make_unique<CSystemPortList>();
    // After the swap, `source` holds the previous source, handed back to the caller.
    std::swap(Source(), source);
    return source;
}

void EnumComPorts(QList<ComPortInfo>& ports, bool dropUnopenable)
{
    ports.clear();
    for (ComPortInfo p : Source()->Ports()) {
        if (dropUnopenable && !CanOpen(p.devicePath))
            continue;
        // An entry with both fields empty ends with the port name in both, since the friendly name
        // is filled first.
        if (p.friendlyName.isEmpty())
            p.friendlyName = p.portName;
        if (p.description.isEmpty())
            p.description = p.friendlyName;
        p.description = TrimDescription(p.description);
        ports.push_back(p);
    }
}
