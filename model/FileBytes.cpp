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

// Follows symbolic links from path to the name they finally lead to (which need not exist yet); false
// for a loop or a link that cannot be read.
bool ResolveLinks(const std::string& path, std::string& out)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st
        {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = p.string();
            return true;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            return false;
        link.resize(static_cast<std::size_t>(n));
        const fs::path next(link);
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return false;
}

} // namespace

FileError ReadFileBytes(const std::string& path, std::size_t maxSize, std::vector<BYTE>& out)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return FileError::CannotOpen;
    struct stat st
    {};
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
    // A link is written through: its target is the file that gets replaced, and the link stays a link.
    std::string resolved;
    if (!ResolveLinks(path, resolved))
        return FileError::CannotWrite;
    const fs::path target(resolved);
    if (target.filename().empty())
        return FileError::CannotWrite;
    // Replacing a file the user may not write, or a device, pipe or folder, would defeat its protection:
    // such a target is refused and left as it is.
    struct stat st
    {};
    const bool exists = ::stat(resolved.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return FileError::CannotWrite;
    if (exists && (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0))
        return FileError::CannotWrite;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp;
    Fd fd(CreateTemp(folder, target.filename().string(), temp));
    if (fd.Get() < 0)
        return FileError::CannotWrite;
    // The owner is kept where the system lets us (as root); the mode always, after the owner (a change of
    // owner clears the set-id bits).
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) [[maybe_unused]]
        const int owned = ::fchown(fd.Get(), st.st_uid, st.st_gid);
    const bool written = (!exists || ::fchmod(fd.Get(), st.st_mode & 07777) == 0) &&
        WriteAll(fd.Get(), bytes.data(), bytes.size()) && ::fsync(fd.Get()) == 0;
    if (!fd.Close() || !written || std::rename(temp.c_str(), resolved.c_str()) != 0) {
        ::unlink(temp.c_str());
        return FileError::CannotWrite;
    }
    return FileError::None;
}
