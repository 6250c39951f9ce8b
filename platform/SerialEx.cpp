#include "platform/SerialEx.h"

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
            // The device is gone (adapter unplugged, line hung up): its descriptor stays readable and would
            // report the failure on every turn of the event loop.
            Port()->disconnect();
            Port()->close();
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
