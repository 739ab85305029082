#pragma once
// Checks that need an ordinary user: root reads and writes whatever the modes
// of a file or folder say, so an unreadable file or a read-only folder shows
// only to another user. Where the tests run as root they switch to nobody
// (65534); elsewhere they already are an ordinary user.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavik::test_support {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Runs check in a child process, as nobody when this process is root, and
// returns the text it returned; nullopt when the child could not switch
// user (the caller skips).
inline std::optional<std::string> RunAsOrdinaryUser(const std::function<std::string()>& check) {
    int ends[2];
    if (pipe(ends) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(ends[0]);
        const bool switched =
            geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNogroup) == 0 && setuid(kNobody) == 0 && geteuid() != 0);
        const std::string result = switched ? "=" + check() : std::string("!");
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = write(ends[1], result.data() + done, result.size() - done);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) done += std::size_t(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
        if (n > 0) result.append(buffer, std::size_t(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (result.empty() || result[0] != '=') return std::nullopt;
    return result.substr(1);
}

// Makes a folder of the test (and whatever it will hold) the ordinary user's
// own, so that the user can enter it and change it.
inline bool GiveToOrdinaryUser(const std::string& path) {
    if (geteuid() != 0) return true;
    return chown(path.c_str(), kNobody, kNogroup) == 0 && chmod(path.c_str(), 0755) == 0;
}

// While it lives, the whole process acts as nobody where it runs as root
// (the effective ids only, so that it can switch back): for a GUI test,
// whose toolkit cannot be forked. ok() is false where the switch failed.
class ActingAsOrdinaryUser {
public:
    ActingAsOrdinaryUser() {
        if (geteuid() != 0) return;
        groups_.resize(std::size_t(std::max(getgroups(0, nullptr), 0)));
        if (getgroups(int(groups_.size()), groups_.data()) < 0) groups_.clear();
        switched_ = setgroups(0, nullptr) == 0 && setegid(kNogroup) == 0 && seteuid(kNobody) == 0;
        if (!switched_) restore();
        ok_ = switched_;
    }
    ~ActingAsOrdinaryUser() {
        if (switched_) restore();
    }
    ActingAsOrdinaryUser(const ActingAsOrdinaryUser&) = delete;
    ActingAsOrdinaryUser& operator=(const ActingAsOrdinaryUser&) = delete;
    bool ok() const { return ok_; }

private:
    void restore() {
        (void)seteuid(0);
        (void)setegid(0);
        (void)setgroups(groups_.size(), groups_.data());
    }

    std::vector<gid_t> groups_;
    bool switched_ = false;
    bool ok_ = true;
};

}  // namespace tavik::test_support
