// The one-copy lock, its folder and its door, through POSIX and Linux calls;
// each call's failure is checked.
#include "platform/posix/one_copy_lock.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/posix/posix_file.h"

namespace kestrune::posix {
namespace {

constexpr std::size_t kMaxHostLength = 32;
constexpr std::size_t kMaxDisplayNumberDigits = 9;

// A later copy's tries at a door that is not open yet, and the wait between.
constexpr int kKnockTries = 25;
constexpr long kKnockWaitNs = 20'000'000;
// Connections taken at most in one TakeKnocks.
constexpr int kMaxTakenAtOnce = 64;

// The socket's path, for the longest folder and key, fits a sockaddr_un.
static_assert(kMaxLockFolderLength + std::char_traits<char>::length("/kestrune-") +
                  kMaxDisplayKeyLength + std::char_traits<char>::length(".sock") <
              sizeof sockaddr_un{}.sun_path);
static_assert(kMaxDisplayKeyLength == kMaxHostLength + 1 + kMaxDisplayNumberDigits);

std::string ErrorText(int error) { return std::generic_category().message(error); }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsHostByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '.' ||
           c == '-';
}

bool IsKeyByte(char c) { return IsHostByte(c) || c == '_'; }

// 64-bit FNV-1a of the bytes, as 16 lower-case hex digits.
std::string HashHex(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (std::size_t i = hex.size(); i-- > 0; hash >>= 4) hex[i] = kHex[hash & 0xf];
    return hex;
}

// What both checks ask of the folder that is there.
FolderCheck CheckFolderFacts(const PathFacts& facts, uid_t user) {
    switch (facts.kind) {
        case PathFacts::Kind::Missing:
            return FolderCheck::Missing;
        case PathFacts::Kind::Unknown:
            return FolderCheck::Unknown;
        case PathFacts::Kind::Symlink:
            return FolderCheck::Symlink;
        case PathFacts::Kind::Other:
            return FolderCheck::NotAFolder;
        case PathFacts::Kind::Folder:
            break;
    }
    if (facts.owner != user) return FolderCheck::NotOurs;
    if ((facts.mode & 077) != 0) return FolderCheck::OpenToOthers;
    return FolderCheck::Usable;
}

// close, for a descriptor whose closing can fail only when nothing more
// can be done about it: Linux frees the descriptor whatever close says.
void CloseQuietly(int fd) {
    if (fd >= 0) static_cast<void>(::close(fd));
}

// A short wait between knocks. Woken early by a signal, the next try comes
// a little sooner: nothing lost.
void WaitBeforeKnockingAgain() {
    const timespec wait{0, kKnockWaitNs};
    static_cast<void>(::nanosleep(&wait, nullptr));
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The uid of the process at the other end of a local socket.
bool PeerUser(int fd, uid_t& uid) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    if (size != sizeof credentials) return false;
    uid = credentials.uid;
    return true;
}

enum class Knock { Told, NotYet, Stranger, Failed };

// One knock on the running copy's door at path.
Knock KnockOnce(const std::string& path, uid_t user) {
    sockaddr_un address{};
    if (!FillAddress(path, address)) return Knock::Failed;
    // Not blocking: a running copy too busy to take connections must not
    // keep this one from ending.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Knock::Failed;
    Knock knock = Knock::Told;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // No door yet, a door no one listens at yet, or one too busy.
        const int error = errno;
        knock = error == ENOENT || error == ECONNREFUSED || error == EAGAIN || error == EINTR
                    ? Knock::NotYet
                    : Knock::Failed;
    } else {
        uid_t peer = 0;
        if (!PeerUser(fd, peer)) {
            knock = Knock::Failed;
        } else if (peer != user) {
            knock = Knock::Stranger;
        } else if (::send(fd, &kComeForward, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
            // The door closed on this connection: its copy is on its way out.
            knock = Knock::NotYet;
        }
    }
    // The byte has gone, or it never will: what close says changes neither.
    CloseQuietly(fd);
    return knock;
}

}  // namespace

PathFacts LookAt(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return {errno == ENOENT ? PathFacts::Kind::Missing : PathFacts::Kind::Unknown, 0, 0};
    }
    PathFacts facts{PathFacts::Kind::Other, status.st_uid, status.st_mode & 07777};
    if (S_ISDIR(status.st_mode)) facts.kind = PathFacts::Kind::Folder;
    if (S_ISLNK(status.st_mode)) facts.kind = PathFacts::Kind::Symlink;
    return facts;
}

FolderCheck CheckRuntimeFolder(const char* value, const PathFacts& facts, uid_t user) {
    if (value == nullptr || value[0] == '\0') return FolderCheck::Unset;
    if (value[0] != '/') return FolderCheck::NotAbsolute;
    if (std::strlen(value) > kMaxLockFolderLength) return FolderCheck::TooLong;
    return CheckFolderFacts(facts, user);
}

FolderCheck CheckPrivateFolder(const std::string& path, const PathFacts& facts, uid_t user) {
    if (path.size() > kMaxLockFolderLength) return FolderCheck::TooLong;
    const FolderCheck check = CheckFolderFacts(facts, user);
    if (check != FolderCheck::Usable) return check;
    return facts.mode == 0700 ? FolderCheck::Usable : FolderCheck::NotExactly0700;
}

const char* Describe(FolderCheck check) {
    switch (check) {
        case FolderCheck::Usable:
            return "can be used";
        case FolderCheck::Unset:
            return "is not set";
        case FolderCheck::NotAbsolute:
            return "is not an absolute path";
        case FolderCheck::TooLong:
            return "is too long a path for a local socket in it";
        case FolderCheck::Missing:
            return "is missing";
        case FolderCheck::Unknown:
            return "cannot be looked at";
        case FolderCheck::Symlink:
            return "is a symbolic link";
        case FolderCheck::NotAFolder:
            return "is not a folder";
        case FolderCheck::NotOurs:
            return "belongs to another user";
        case FolderCheck::OpenToOthers:
            return "is open to other users";
        case FolderCheck::NotExactly0700:
            return "does not have mode 0700";
    }
    return "is not usable";
}

std::string PrivateFolderPath(const std::string& parent, uid_t user) {
    return JoinPath(parent, "kestrune-" + std::to_string(user));
}

LockFolder FindLockFolder(const char* runtimeFolder, uid_t user, const std::string& privateParent) {
    if (runtimeFolder != nullptr && runtimeFolder[0] == '/') {
        if (CheckRuntimeFolder(runtimeFolder, LookAt(runtimeFolder), user) == FolderCheck::Usable) {
            return {runtimeFolder, {}};
        }
    }
    const std::string path = PrivateFolderPath(privateParent, user);
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The folder just made is ours, and in /tmp, whose sticky bit lets no
        // one else move it away. mkdir's mode passed through the umask.
        if (::chmod(path.c_str(), 0700) != 0) {
            const int error = errno;
            return {{}, "The folder " + path + " could not be made private: " + ErrorText(error)};
        }
    } else if (const int error = errno; error != EEXIST) {
        return {{}, "The folder " + path + " could not be made: " + ErrorText(error)};
    }
    // Whether made now or found there, it is used only as it stands now.
    const FolderCheck check = CheckPrivateFolder(path, LookAt(path), user);
    if (check != FolderCheck::Usable) {
        return {{}, "The folder " + path + " " + Describe(check) + "."};
    }
    return {path, {}};
}

std::string DisplayKey(const char* display) {
    if (display == nullptr || display[0] == '\0') return "none";
    const std::string value(display);
    const std::size_t colon = value.rfind(':');
    if (colon != std::string::npos) {
        std::string host = value.substr(0, colon);
        std::string number = value.substr(colon + 1);
        const std::size_t dot = number.find('.');
        const bool screenFine = dot == std::string::npos || AllDigits(number.substr(dot + 1));
        if (dot != std::string::npos) number.resize(dot);
        if (screenFine && AllDigits(number)) {
            number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
            if (number.size() <= kMaxDisplayNumberDigits) {
                std::transform(host.begin(), host.end(), host.begin(), AsciiLower);
                if (host.empty() || host == "unix") return number;
                if (host.size() <= kMaxHostLength &&
                    std::all_of(host.begin(), host.end(), IsHostByte)) {
                    return host + '_' + number;
                }
                return '_' + HashHex(host) + '_' + number;
            }
        }
    }
    return '_' + HashHex(value);
}

OneCopyLock::OneCopyLock(const LockFolder& folder, const std::string& key, uid_t user)
    : user_(user), folder_(folder.path) {
    if (folder_.empty()) {
        problem_ = folder.problem.empty() ? "There is no folder for the lock." : folder.problem;
        return;
    }
    Start(key);
}

void OneCopyLock::Start(const std::string& key) {
    // The key from DisplayKey; anything else could reach out of the folder.
    if (key.empty() || key.size() > kMaxDisplayKeyLength ||
        !std::all_of(key.begin(), key.end(), IsKeyByte)) {
        problem_ = "The display's name \"" + key + "\" cannot be part of a file name.";
        return;
    }
    lockPath_ = JoinPath(folder_, "kestrune-" + key + ".lock");
    socketPath_ = JoinPath(folder_, "kestrune-" + key + ".sock");
    if (sockaddr_un address{}; !FillAddress(socketPath_, address)) {
        problem_ = "The path " + socketPath_ + " is too long for a local socket.";
        return;
    }
    // Read-only is enough for flock, and opens whatever the mode the umask
    // gave the file. O_NONBLOCK: a FIFO in its place must not hang us.
    lock_ = ::open(lockPath_.c_str(),
                   O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (lock_ < 0) {
        const int error = errno;
        return Refuse(error, "The lock file " + lockPath_ + " could not be opened");
    }
    struct stat status {};
    if (::fstat(lock_, &status) != 0) {
        const int error = errno;
        return Refuse(error, "The lock file " + lockPath_);
    }
    if (!S_ISREG(status.st_mode)) {
        problem_ = "The lock file " + lockPath_ + " is not a file.";
        return;
    }
    if ((status.st_mode & 07777) != 0600 && ::fchmod(lock_, 0600) != 0) {
        const int error = errno;
        return Refuse(error, "The lock file " + lockPath_ + " could not be made private");
    }
    for (int attempt = 0; attempt < kKnockTries; ++attempt) {
        if (attempt > 0) WaitBeforeKnockingAgain();
        if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
            if (OpenDoor()) outcome_ = OneCopyStart::Run;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            const int error = errno;
            return Refuse(error, "The lock file " + lockPath_ + " could not be locked");
        }
        switch (KnockOnce(socketPath_, user_)) {
            case Knock::Told:
                knocked_ = true;
                outcome_ = OneCopyStart::HandOver;
                return;
            case Knock::NotYet:
                continue;
            case Knock::Stranger:
            case Knock::Failed:
                // A copy runs, whether or not it can be told.
                outcome_ = OneCopyStart::HandOver;
                return;
        }
    }
    // The copy that holds the lock keeps its door shut: it runs all the same.
    outcome_ = OneCopyStart::HandOver;
}

bool OneCopyLock::OpenDoor() {
    // Only the copy that holds the lock gets here: a socket file left at the
    // door is a dead copy's, and no other copy makes one meanwhile.
    if (::unlink(socketPath_.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        Refuse(error, "The old socket " + socketPath_ + " could not be removed");
        return false;
    }
    door_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (door_ < 0) {
        const int error = errno;
        Refuse(error, "A local socket could not be made");
        return false;
    }
    sockaddr_un address{};
    if (!FillAddress(socketPath_, address)) {
        problem_ = "The path " + socketPath_ + " is too long for a local socket.";
        return false;
    }
    if (::bind(door_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        Refuse(error, "The socket " + socketPath_ + " could not be made");
        return false;
    }
    doorMade_ = true;
    // bind's mode passed through the umask. The folder lets no one else in
    // while the mode is set.
    if (::chmod(socketPath_.c_str(), 0600) != 0) {
        const int error = errno;
        Refuse(error, "The socket " + socketPath_ + " could not be made private");
        return false;
    }
    if (::listen(door_, SOMAXCONN) != 0) {
        const int error = errno;
        Refuse(error, "The socket " + socketPath_ + " could not listen");
        return false;
    }
    watch_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (watch_ < 0) {
        const int error = errno;
        Refuse(error, "The socket " + socketPath_ + " could not be watched");
        return false;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = door_;
    if (::epoll_ctl(watch_, EPOLL_CTL_ADD, door_, &event) != 0) {
        const int error = errno;
        Refuse(error, "The socket " + socketPath_ + " could not be watched");
        return false;
    }
    return true;
}

void OneCopyLock::Refuse(int error, const std::string& what) {
    problem_ = what + ": " + ErrorText(error) + ".";
    outcome_ = OneCopyStart::Refuse;
}

OneCopyLock::~OneCopyLock() {
    for (const int fd : waiting_) CloseQuietly(fd);
    CloseQuietly(watch_);
    // The socket file goes while the lock is still held, so that it cannot
    // be the next copy's. Should it stay, the next copy removes it.
    if (doorMade_) static_cast<void>(::unlink(socketPath_.c_str()));
    CloseQuietly(door_);
    // Closing the last descriptor of the lock file lets go of the lock.
    CloseQuietly(lock_);
}

void OneCopyLock::Forget(std::size_t index) {
    // Closing the connection takes it out of the watch too.
    CloseQuietly(waiting_[index]);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
}

Knocks OneCopyLock::TakeKnocks() {
    Knocks knocks;
    if (outcome_ != OneCopyStart::Run) return knocks;
    // Bounded: the rest, if any, keep the door readable for the next call.
    for (int taken = 0; taken < kMaxTakenAtOnce; ++taken) {
        const int fd = ::accept4(door_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) knocks.failed = true;
            break;
        }
        uid_t peer = 0;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (!PeerUser(fd, peer) || peer != user_) {
            CloseQuietly(fd);
            ++knocks.ignored;
        } else if (::epoll_ctl(watch_, EPOLL_CTL_ADD, fd, &event) != 0) {
            CloseQuietly(fd);
            knocks.failed = true;
        } else {
            waiting_.push_back(fd);
        }
    }
    for (std::size_t i = 0; i < waiting_.size();) {
        char byte = 0;
        const ssize_t got = ::recv(waiting_[i], &byte, 1, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ++i;  // its byte is still to come
            continue;
        }
        if (got == 1 && byte == kComeForward) {
            ++knocks.comeForward;
        } else {
            ++knocks.ignored;  // closed, or another byte, or a failed connection
        }
        Forget(i);
    }
    while (waiting_.size() > kMaxWaitingKnocks) {
        Forget(0);
        ++knocks.ignored;
    }
    return knocks;
}

}  // namespace kestrune::posix
