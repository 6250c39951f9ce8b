#include "peer/PeerPty.h"

#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace peer {

CPeerPty::CPeerPty(IPeerEndpoint& endpoint, QObject* parent)
        : QObject(parent), m_line(endpoint),
          m_out([this](const std::uint8_t* data, std::size_t n) { return Write(data, n); }, nullptr,
                [this] { HangUp(); })
{}

CPeerPty::~CPeerPty()
{
    m_notifier.reset();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool CPeerPty::Open()
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B57600);
    cfsetospeed(&raw, B57600);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CPeerPty::OnReadable);
    return true;
}

void CPeerPty::SetBaudPace(bool on) { m_out.SetByteRate(on ? kSerialBytesPerSecond : 0); }

long long CPeerPty::Write(const std::uint8_t* data, std::size_t n)
{
    const ssize_t w = ::write(m_master, data, n);
    if (w < 0)
        return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return w;
}

namespace {

// Bytes on their way to the program, in the slave's input queue.
int Waiting(int slave)
{
    int n = 0;
    return slave >= 0 && ::ioctl(slave, FIONREAD, &n) == 0 ? n : 0;
}

} // namespace

void CPeerPty::HangUp()
{
    // A master closed while bytes wait for the program takes them with it, so the line goes the moment the
    // program has taken the last of them, as a processor's goes once its last byte is on the wire. The kernel
    // moves written bytes to the program's side a moment later: wait for them there first (a while at most,
    // for a program that took them at once).
    for (int i = 0; i < 1000 && Waiting(m_slave) == 0; ++i)
        ::usleep(100);
    CloseWhenTaken();
}

void CPeerPty::CloseWhenTaken()
{
    if (Waiting(m_slave) > 0) {
        QTimer::singleShot(0, this, [this] { CloseWhenTaken(); });
        return;
    }
    // May run inside the notifier's own signal: it is silenced, not deleted.
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void CPeerPty::OnReadable()
{
    std::uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        emit BytesReceived(static_cast<int>(n));
        m_out.Enqueue(m_line.Feed({buf, static_cast<std::size_t>(n)}));
    }
}

} // namespace peer
