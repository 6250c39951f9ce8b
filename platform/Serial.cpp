/*
 * Wraps a QSerialPort owned through a unique_ptr; each call returns 0 or an error code, and
 * failures are recorded in m_lastError. Open creates the port and then calls OnOpened so a
 * subclass can hook its signals; Close drops the port. When the line vanishes, CloseGoneLine saves
 * the unread bytes into m_unread, and Read drains them after the port has closed. Open and Close
 * discard those saved bytes.
 */
#include "platform/Serial.h"

#include <algorithm>

CSerial::CSerial() = default;

CSerial::~CSerial() { Close(); }

long CSerial::Fail(long code)
{
    // A failure that reports code 0 is still recorded as -1, so callers never mistake it for
    // success.
    m_lastError = code != 0 ? code : -1;
    return m_lastError;
}

long CSerial::Open(const QString& device, DWORD, DWORD)
{
    // Opening twice fails with OpenError and leaves the open port untouched.
    if (IsOpen())
        return Fail(QSerialPort::OpenError);
    // A path is opened as is; QSerialPort maps a bare name such as ttyS0 to /dev/ttyS0.
    m_unread.clear();
    // Bytes saved from an earlier gone line were cleared just above, so they cannot be read as if
    // they came from this device.
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const long code = m_port->error();
        // The failed port object is dropped, so IsOpen stays false and a retry starts fresh.
        m_port.reset();
        return Fail(code);
    }
    m_lastError = 0;
    // OnOpened runs only after a successful open, once m_lastError is cleared.
    OnOpened();
    return 0;
}

long CSerial::Close()
{
    m_unread.clear();
    if (!m_port)
        return 0;
    // Let go of the object first so no late notification reaches a half-closed port.
    auto port = std::move(m_port);
    port->disconnect();
    if (port->isOpen())
        port->close();
    return 0;
}

void CSerial::CloseGoneLine()
{
    if (!IsOpen())
        return;
    // Qt's buffered bytes are saved before closing, because close discards them. m_port stays
    // non-null, so IsOpen turns false but Close still has an object to drop.
    m_unread = m_port->readAll();
    m_port->disconnect();
    m_port->close();
}

bool CSerial::IsOpen() const { return m_port && m_port->isOpen(); }

long CSerial::Setup(EBaudrate baud, EDataBits data, EParity parity, EStopBits stop)
{
    if (!IsOpen())
        return Fail(QSerialPort::NotOpenError);
    // Both tables are indexed by enum value, so their order must match EParity and EStopBits.
    static constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
    static constexpr QSerialPort::StopBits stops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                      QSerialPort::TwoStop};
    // Each setter runs only if the one before it succeeded. EBaud57600 is 57600 itself, and data
    // bits 5 to 8 cast straight to QSerialPort's values.
    const bool ok = m_port->setBaudRate(baud) && m_port->setDataBits(static_cast<QSerialPort::DataBits>(data)) &&
        m_port->setParity(parities[parity]) && m_port->setStopBits(stops[stop]);
    return ok ? 0 : Fail(m_port->error());
}

long CSerial::SetupHandshaking(EHandshake handshake)
{
    if (!IsOpen())
        return Fail(QSerialPort::NotOpenError);
    static constexpr QSerialPort::FlowControl flows[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                         QSerialPort::SoftwareControl};
    return m_port->setFlowControl(flows[handshake]) ? 0 : Fail(m_port->error());
}

long CSerial::SetMask(unsigned mask)
{
    if (!IsOpen())
        return Fail(QSerialPort::NotOpenError);
    // Only bits within kAllEvents are kept, so 0x1201 becomes 0x0001; this class stores the mask
    // and does not filter with it.
    m_mask = mask & kAllEvents;
    return 0;
}

long CSerial::Purge()
{
    if (!IsOpen())
        return Fail(QSerialPort::NotOpenError);
    return m_port->clear(QSerialPort::AllDirections) ? 0 : Fail(m_port->error());
}

long CSerial::Write(const void* data, std::size_t len, DWORD* written, DWORD timeoutMs)
{
    if (written)
        *written = 0;
    if (!IsOpen())
        return Fail(QSerialPort::NotOpenError);
    const qint64 n = m_port->write(static_cast<const char*>(data), static_cast<qint64>(len));
    // write only buffers the bytes, so n counts what was accepted, not what has left.
    if (n < 0)
        return Fail(m_port->error());
    if (written)
        *written = static_cast<DWORD>(n);
    // A tty takes the bytes into its buffer at once; the wait only matters for a stalled line.
    if (m_port->bytesToWrite() > 0 && !m_port->waitForBytesWritten(static_cast<int>(timeoutMs)))
        return Fail(m_port->error() != QSerialPort::NoError ? m_port->error() : QSerialPort::TimeoutError);
    return 0;
}

long CSerial::Read(void* data, std::size_t size, DWORD* read, DWORD timeoutMs)
{
    if (read)
        *read = 0;
    // Waits only when bytes are wanted, none are buffered and a timeout was given; a zero timeout
    // never blocks.
    if (size > 0 && IsOpen() && m_port->bytesAvailable() == 0 && timeoutMs > 0)
        m_port->waitForReadyRead(static_cast<int>(timeoutMs)); // may find the line gone
    // After a gone line, reads are served from m_unread until it is empty, then fail with
    // NotOpenError. With 10 saved bytes and size 4, the call returns 4 bytes and leaves 6.
    if (!IsOpen()) {
        if (m_unread.isEmpty())
            return Fail(QSerialPort::NotOpenError);
        const auto n = std::min(static_cast<qsizetype>(size), m_unread.size());
        std::copy_n(m_unread.constData(), n, static_cast<char*>(data));
        m_unread.remove(0, n);
        if (read)
            *read = static_cast<DWORD>(n);
        return 0;
    }
    // A zero-size read on an open port succeeds without touching the port.
    if (size == 0)
        return 0;
    const qint64 n = m_port->read(static_cast<char*>(data), static_cast<qint64>(size));
    if (n < 0)
        return Fail(m_port->error());
    if (read)
        *read = static_cast<DWORD>(n);
    return 0;
}
