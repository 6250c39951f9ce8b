// Runs part of a test as an ordinary user, so that the file system's permission checks apply (root passes
// them all). As root the part runs in a forked child that drops to "nobody"; as anyone else it runs here.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

struct UserIds
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user the part runs as: "nobody" when this process is root, else this process's own user.
inline std::optional<UserIds> UnprivilegedUser()
{
    if (::geteuid() != 0)
        return UserIds{::geteuid(), ::getegid()};
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr || pw->pw_uid == 0)
        return std::nullopt;
    return UserIds{pw->pw_uid, pw->pw_gid};
}

// What part returned, or nothing when privileges could not be dropped (the caller then skips).
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& part)
{
    if (::geteuid() != 0)
        return part();
    const auto user = UnprivilegedUser();
    int fds[2];
    if (!user || ::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0 || ::geteuid() == 0)
            ::_exit(2);
        const std::string out = part();
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}
