#include "platform/SerialEx.h"

#include <poll.h>

namespace {

// Whether the line behind the descriptor is really gone (hung up, failed or closed), as opposed to merely
// empty just now.
bool LineGone(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return fd < 0 || ::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

void CSerialEx::OnOpened()
{
    QSerialPort* port = Port();
    QObject::connect(port, &QSerialPort::readyRead, port, [this] { Notify(EEventRecv, 0); });
    QObject::connect(port, &QSerialPort::bytesWritten, port, [this] {
        if (Port() && Port()->bytesToWrite() == 0)
            Notify(EEventSend, 0);
    });
    QObject::connect(port, &QSerialPort::errorOccurred, port, [this](QSerialPort::SerialPortError e) {
        // Time-outs come from our own bounded waits, not from the line.
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
            return;
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) {
            if (!LineGone(static_cast<int>(Port()->handle()))) {
                // A read that found the line empty, its bytes taken already by a read that waited for them
                // (a fast stream does this): nothing is lost. Qt stops watching the port after such a read;
                // setting the buffer size starts it again.
                Port()->clearError();
                Port()->setReadBufferSize(Port()->readBufferSize());
                return;
            }
            // The device is gone (adapter unplugged, line hung up): its descriptor stays readable and would
            // report the failure on every turn of the event loop. What it sent before is still read.
            CloseGoneLine();
        }
        Notify(EEventError, e);
    });
}

void CSerialEx::Notify(unsigned events, long error)
{
    events &= GetMask();
    if (events != 0)
        OnEvent(events, error);
}
