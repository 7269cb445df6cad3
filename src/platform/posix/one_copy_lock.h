// One running copy of the program per X display per user. The running copy
// holds a lock file, kestrune-<key>.lock, locked with flock for as long as
// its process lives; the kernel lets go of it when the process ends, however
// it ends, so a crash or a kill leaves no lock behind. Beside it the running
// copy listens on a local socket, kestrune-<key>.sock, its door: a copy
// started later finds the lock taken, knocks (one byte asking the running
// copy to come forward) and ends.
//
// The folder both live in is the user's alone: the user's runtime folder,
// /run/user/<uid> (what $XDG_RUNTIME_DIR names in a desktop session, but
// never taken from the environment, so that every copy of the user looks in
// the same place), when it is a private folder of the user's; else
// /tmp/kestrune-<uid>, made for the purpose and checked.
//
// The lock file stays open (close-on-exec) for the process's life: a child
// forked without an exec would share the lock, and keep it after the
// program ended.
//
// How the program starts with it:
//   const LockFolder folder = FindLockFolder("/run/user/<uid>", geteuid());
//   OneCopyLock oneCopy(folder, DisplayKey(<the display opened>), geteuid());
//   Run: watch oneCopy.WatchFd(); call TakeKnocks() when it is readable.
//   HandOver: end quietly. Refuse: show kOneCopyRefusedMessage and Problem(), end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "lock/start_request.h"  // OneCopyStart, as the Windows face has it

namespace kestrune::posix {

// ---- The folder

// What lstat finds at a path.
struct PathFacts {
    enum class Kind { Missing, Unknown, Folder, Symlink, Other };
    Kind kind = Kind::Missing;  // Unknown: lstat failed for another reason than ENOENT
    uid_t owner = 0;
    mode_t mode = 0;  // the permission bits
};
PathFacts LookAt(const std::string& path);

enum class FolderCheck {
    Usable,
    Unset,
    NotAbsolute,
    TooLong,
    Missing,
    Unknown,
    Symlink,
    NotAFolder,
    NotOurs,
    OpenToOthers,
    NotExactly0700,
};

// The longest folder path the socket's path fits a sockaddr_un with, for
// the longest key DisplayKey makes.
inline constexpr std::size_t kMaxLockFolderLength = 50;

// The user's runtime folder, from its path (nullptr when none) and
// what lstat found there: usable when the value is an absolute path no longer
// than kMaxLockFolderLength, of a folder (not a symbolic link to one) that
// user owns and that gives its group and others no access at all.
FolderCheck CheckRuntimeFolder(const char* value, const PathFacts& facts, uid_t user);

// The private folder used without a usable runtime folder, from its path and
// what lstat found there: usable when it is a folder (not a symbolic link to
// one) that user owns, with mode 0700 exactly, and its path is no longer
// than kMaxLockFolderLength.
FolderCheck CheckPrivateFolder(const std::string& path, const PathFacts& facts, uid_t user);

// What is wrong, in plain words that follow the folder's path.
const char* Describe(FolderCheck check);

// <parent>/kestrune-<uid>
std::string PrivateFolderPath(const std::string& parent, uid_t user);

struct LockFolder {
    std::string path;     // empty when there is no usable folder
    std::string problem;  // then why not, in plain words
};

// The folder for user's lock: the runtime folder when CheckRuntimeFolder
// finds it usable, else the private folder in privateParent, made with mode
// 0700 when missing (whatever the umask). A private folder that is there
// but fails CheckPrivateFolder is not used, nor changed: the folder comes
// back empty, with the problem. The tests name a privateParent of their own.
LockFolder FindLockFolder(const char* runtimeFolder, uid_t user,
                          const std::string& privateParent = "/tmp");

// ---- The display

// The longest key DisplayKey makes.
inline constexpr std::size_t kMaxDisplayKeyLength = 42;

// The display's part of the lock's and the socket's names, from the value
// of $DISPLAY (nullptr when unset). Only bytes safe in a file name: ASCII
// letters, digits, '.', '-' and '_'; never longer than kMaxDisplayKeyLength.
//   [host]:number[.screen]  the number without leading zeros ("0" for ":0",
//                           ":00" and ":0.1"), after the host's name in
//                           lower case and '_' ("myhost_10" for
//                           "MyHost:10.0"). No host, or "unix", is the
//                           local display: the number alone. A host with
//                           other bytes, or longer than 32 bytes, is
//                           '_' and the hash of its bytes.
//   unset or empty          "none".
//   anything else           '_' and the hash of the whole value.
// The hash is 64-bit FNV-1a, as 16 lower-case hex digits.
std::string DisplayKey(const char* display);

// ---- The lock and its door

// The byte a later copy sends: come forward.
inline constexpr char kComeForward = 'F';

// Shown, with Problem(), when the program does not start because it cannot
// tell whether another copy runs.
inline constexpr const char* kOneCopyRefusedMessage =
    "Kestrune could not check whether another copy of it is already running, so it has not "
    "started.";

// Connections TakeKnocks keeps waiting for their byte at most; beyond, the
// oldest are dropped.
inline constexpr std::size_t kMaxWaitingKnocks = 8;

// What TakeKnocks found.
struct Knocks {
    int comeForward = 0;  // requests to come forward
    int ignored = 0;      // connections of other users, or closed without the request
    bool failed = false;  // a connection could not be taken (no file descriptors left)
};

class OneCopyLock {
public:
    // Takes the lock for key in folder, or knocks on the door of the copy
    // that holds it. A copy that holds the lock but has no door yet (it is
    // starting) or no more (it is ending) gets about half a second, in tries
    // 20 ms apart, to open it or let go of the lock. user is the
    // user whose copies these are: the door lets in their connections only,
    // and a later copy knocks only on a door they opened; the program passes
    // geteuid(), the tests another user too.
    OneCopyLock(const LockFolder& folder, const std::string& key, uid_t user);
    // Run: closes the door and removes its file, then lets go of the lock.
    ~OneCopyLock();
    OneCopyLock(const OneCopyLock&) = delete;
    OneCopyLock& operator=(const OneCopyLock&) = delete;

    // Run: this is the running copy. HandOver: another copy runs; Knocked()
    // says whether it was told. Refuse: this copy cannot tell; Problem()
    // says why.
    OneCopyStart Outcome() const { return outcome_; }
    const std::string& Problem() const { return problem_; }
    bool Knocked() const { return knocked_; }

    // Run: readable (for poll, or Qt's QSocketNotifier) while TakeKnocks
    // has something to take: a new connection at the door, or a byte or
    // the end from one taken before. -1 otherwise.
    int WatchFd() const { return watch_; }
    // Takes what is waiting without ever waiting for more. A connection
    // whose byte has not come yet is kept, and watched, until it comes or
    // the connection ends; the oldest of them are dropped when more than
    // kMaxWaitingKnocks wait at once.
    Knocks TakeKnocks();

    const std::string& LockPath() const { return lockPath_; }
    const std::string& SocketPath() const { return socketPath_; }

private:
    void Start(const std::string& key);
    bool OpenDoor();
    // Refuse, with what failed and why. error first: errno as the failing call left it.
    void Refuse(int error, const std::string& what);
    void Forget(std::size_t index);

    uid_t user_;
    std::string folder_;
    std::string lockPath_;
    std::string socketPath_;
    OneCopyStart outcome_ = OneCopyStart::Refuse;
    std::string problem_;
    bool knocked_ = false;
    int lock_ = -1;
    int door_ = -1;
    bool doorMade_ = false;
    int watch_ = -1;
    std::vector<int> waiting_;  // connections taken, their byte still to come; oldest first
};

}  // namespace kestrune::posix
