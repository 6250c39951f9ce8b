#include "model/FileBytes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Closes a descriptor on every path out.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    bool Close()
    {
        if (m_fd < 0)
            return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

bool ReadAll(int fd, BYTE* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const BYTE* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// Creates a fresh file beside the target; open applies the umask to 0666 as for any new file.
int CreateTemp(const std::filesystem::path& folder, const std::string& stem, std::string& name)
{
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = (folder / ("." + stem + "." + std::to_string(rd() & 0xFFFFFF) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FileError ReadFileBytes(const std::string& path, std::size_t maxSize, std::vector<BYTE>& out)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return FileError::CannotOpen;
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileError::CannotOpen;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxSize)
        return FileError::Malformed;
    std::vector<BYTE> bytes(static_cast<std::size_t>(st.st_size));
    if (!ReadAll(fd.Get(), bytes.data(), bytes.size()))
        return FileError::CannotRead;
    // A file that grew while it was read is not the file that was measured.
    BYTE extra = 0;
    if (::read(fd.Get(), &extra, 1) != 0)
        return FileError::CannotRead;
    out = std::move(bytes);
    return FileError::None;
}

FileError WriteFileReplacing(const std::string& path, std::span<const BYTE> bytes)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty())
        return FileError::CannotWrite;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp;
    Fd fd(CreateTemp(folder, target.filename().string(), temp));
    if (fd.Get() < 0)
        return FileError::CannotWrite;
    struct stat st{};
    const bool keepMode = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const bool written = (!keepMode || ::fchmod(fd.Get(), st.st_mode & 07777) == 0) &&
                         WriteAll(fd.Get(), bytes.data(), bytes.size()) && ::fsync(fd.Get()) == 0;
    if (!fd.Close() || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return FileError::CannotWrite;
    }
    return FileError::None;
}
