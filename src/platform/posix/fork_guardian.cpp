// The guardian on Linux: started with a trap, told a meant end by one byte.
#include "platform/posix/fork_guardian.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "lock/guardian_rule.h"

namespace kestrune::posix {

namespace {

constexpr char kMeantEnd = 'D';
// The program's own file, whatever it was started as, even when the
// package was upgraded since.
constexpr const char* kOwnFile = "/proc/self/exe";

void CloseQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

// Every descriptor from 3 up closes at exec but keep; async-signal-safe.
void CloseAtExecAllBut(int keep) {
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    ::fcntl(keep, F_SETFD, 0);
}

}  // namespace

ForkGuardian::~ForkGuardian() { CloseQuietly(end_); }

bool ForkGuardian::Arm() {
    if (end_ >= 0) return true;
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    // Whether the exec worked: this pipe closes at the exec, or carries its errno.
    int execReport[2] = {-1, -1};
    if (::pipe2(execReport, O_CLOEXEC) != 0) {
        CloseQuietly(pair[0]);
        CloseQuietly(pair[1]);
        return false;
    }
    // Made before the fork: after it, in a program with threads, only
    // async-signal-safe calls are allowed.
    const std::string restarts = std::to_string(quickRestarts_);
    const std::string fd = std::to_string(pair[1]);
    // cppcheck-suppress variableScope
    const char* argv[] = {"kestrune", "--guard", restarts.c_str(), fd.c_str(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        const pid_t guardian = ::fork();
        if (guardian == 0) {
            ::setsid();  // not ended with the program's terminal or process group
            CloseAtExecAllBut(pair[1]);
            ::execv(kOwnFile, const_cast<char* const*>(argv));
            const int error = errno;
            [[maybe_unused]] const ssize_t told = ::write(execReport[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(guardian < 0 ? 1 : 0);
    }
    CloseQuietly(pair[1]);
    CloseQuietly(execReport[1]);
    bool running = false;
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got = 0;
        do {
            got = ::read(execReport[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        running = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
    }
    CloseQuietly(execReport[0]);
    if (!running) {
        CloseQuietly(pair[0]);
        return false;
    }
    end_ = pair[0];
    return true;
}

void ForkGuardian::Disarm() {
    if (end_ < 0) return;
    ssize_t sent = 0;
    do {
        sent = ::send(end_, &kMeantEnd, 1, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    CloseQuietly(end_);
    end_ = -1;
}

void NameProcessKestrune() { ::prctl(PR_SET_NAME, "kestrune", 0, 0, 0); }

GuardianDecision WaitAsGuardian(const StartOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    GuardianView view;
    view.quickRestartsBefore = options.quickRestarts;
    int fd = -1;
    if (options.handles.size() == 1 && options.handles.front() <= 1024) {
        fd = static_cast<int>(options.handles.front());
        int type = 0;
        socklen_t size = sizeof type;
        view.heldProgram = fd > 2 && ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 &&
                           type == SOCK_STREAM && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
    }
    if (view.heldProgram) {
        for (;;) {
            char byte = 0;
            const ssize_t got = ::read(fd, &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got == 1 && byte != kMeantEnd) continue;  // nothing the program says
            view.saw = got == 1   ? GuardianSaw::MeantEnd
                       : got == 0 ? GuardianSaw::EndUnsaid
                                  : GuardianSaw::CannotTell;
            break;
        }
        CloseQuietly(fd);
    }
    view.livedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - started)
                       .count();
    return GuardianDecides(view);
}

}  // namespace kestrune::posix
