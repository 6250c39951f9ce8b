// A serial port on QSerialPort, with the small interface the COM link and its listener use.
// Error results are 0 for success, otherwise a nonzero code (the QSerialPort error, or -1).
// The port lives on the thread that opens it; use it from that thread only.
#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

using DWORD = std::uint32_t;

class CSerial
{
public:
    enum EBaudrate { EBaud57600 = 57600, EBaud115200 = 115200, EBaud9600 = 9600 };
    enum EDataBits { EData5 = 5, EData6 = 6, EData7 = 7, EData8 = 8 };
    enum EParity { EParNone, EParOdd, EParEven, EParMark, EParSpace };
    enum EStopBits { EStop1, EStop1_5, EStop2 };
    enum EHandshake { EHandshakeOff, EHandshakeHardware, EHandshakeSoftware };

    // Event bits, as a port event reports them (low word of the event message's wParam).
    enum EEvent : unsigned {
        EEventNone = 0,
        EEventRecv = 0x0001,  // EV_RXCHAR: bytes arrived
        EEventRcvEv = 0x0002, // EV_RXFLAG
        EEventSend = 0x0004,  // EV_TXEMPTY: everything written has left
        EEventCTS = 0x0008,
        EEventDSR = 0x0010,
        EEventRLSD = 0x0020,
        EEventBreak = 0x0040,
        EEventError = 0x0080, // EV_ERR: the error code goes in the high word
        EEventRing = 0x0100,
    };
    static constexpr unsigned kAllEvents = 0x1FF;

    CSerial();
    virtual ~CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens the device path as given (/dev/ttyUSB0); nothing is prefixed. Queue sizes are accepted and ignored.
    virtual long Open(const QString& device, DWORD inQueue = 0, DWORD outQueue = 0);
    virtual long Close();
    bool IsOpen() const;

    virtual long Setup(EBaudrate baud = EBaud57600, EDataBits data = EData8, EParity parity = EParNone,
                       EStopBits stop = EStop1);
    virtual long SetupHandshaking(EHandshake handshake);
    // Chooses which events are reported (see CSerialEx).
    long SetMask(unsigned mask = kAllEvents);
    unsigned GetMask() const { return m_mask; }
    // Drops whatever waits in both directions.
    long Purge();

    // Queues len bytes and waits up to timeoutMs for them to leave; written gets what was accepted.
    long Write(const void* data, std::size_t len, DWORD* written = nullptr, DWORD timeoutMs = 1000);
    // Takes up to size bytes that have arrived; waits up to timeoutMs only when nothing is there yet. Bytes
    // that had arrived when the line was found gone are still taken after it closed.
    long Read(void* data, std::size_t size, DWORD* read = nullptr, DWORD timeoutMs = 0);

    // The last error of the port (0 none).
    long GetLastError() const { return m_lastError; }

protected:
    QSerialPort* Port() const { return m_port.get(); }
    // Called once the port is open, to connect its notifications.
    virtual void OnOpened() {}
    // The line is gone: the port closes, keeping for Read what had arrived and was not yet taken.
    void CloseGoneLine();

private:
    long Fail(long code);

    std::unique_ptr<QSerialPort> m_port;
    QByteArray m_unread; // arrived before the line was found gone
    unsigned m_mask = kAllEvents;
    long m_lastError = 0;
};
