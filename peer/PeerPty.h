// The serial side of the simulated processor: a pseudo-terminal pair in raw mode. The program opens the
// slave path as its serial port; the peer reads and writes the master. A slave descriptor stays open in
// the peer so that the line survives the program closing and reopening its port.
#pragma once

#include "peer/PeerOutputQueue.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace peer {

class CPeerPty : public QObject
{
    Q_OBJECT
public:
    explicit CPeerPty(IPeerEndpoint& endpoint, QObject* parent = nullptr);
    ~CPeerPty() override;

    // Opens the pair; false (and ErrorText) when the system has none to give.
    bool Open();
    QString SlavePath() const { return m_slavePath; }
    QString ErrorText() const { return m_error; }
    // Paces replies at the byte rate of 57600 baud 8N1.
    void SetBaudPace(bool on);

signals:
    void BytesReceived(int n);

private:
    void OnReadable();
    long long Write(const std::uint8_t* data, std::size_t n);
    // Closes the master once the program took what was written: its port sees the line hung up.
    void HangUp();
    void CloseWhenTaken();

    CPeerLine m_line;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_notifier;
    CPeerOutputQueue m_out;
};

inline constexpr int kSerialBytesPerSecond = 5760;

} // namespace peer
