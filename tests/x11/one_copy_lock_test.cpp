// The one-copy lock as other copies of the program find it: its folder and
// the files in it, the lock taken or handed over, and knocks at the running
// copy's door, from this process, from connections made by hand and from a
// child process killed while it holds the lock.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/one_copy_lock.h"
#include "temp_folder.h"

namespace kestrune::posix::testing {
namespace {

using namespace std::string_literals;
using Kind = PathFacts::Kind;

// The uid that the checks below treat as the caller. Cases use owners 0, kAnn + 1 and kAnn - 1 to
// show that any other owner is refused.
constexpr uid_t kAnn = 1000;

TEST(OneCopyFolder, ARuntimeFolderIsTheUsersAlone) {
    struct Case {
        const char* value;
        PathFacts facts;
        FolderCheck check;
    };
    // "/" plus kMaxLockFolderLength - 1 letters is exactly the largest length accepted; tooLong
    // adds one more character.
    const std::string longest = "/" + std::string(kMaxLockFolderLength - 1, 'r');
    const std::string tooLong = longest + "r";
    // Only the group and other bits matter for a runtime folder, so 0500 and sticky 01700 pass and
    // any group or other bit fails. For /tmp, owned by root with 01777, the result is NotOurs
    // rather than OpenToOthers, so the owner is judged before the mode.
    const Case cases[] = {
        {"/run/user/1000", {Kind::Folder, kAnn, 0700}, FolderCheck::Usable},
        {"/run/user/1000/", {Kind::Folder, kAnn, 0700}, FolderCheck::Usable},
        {"/run/user/1000", {Kind::Folder, kAnn, 0500}, FolderCheck::Usable},
        {"/run/user/1000", {Kind::Folder, kAnn, 01700}, FolderCheck::Usable},
        {longest.c_str(), {Kind::Folder, kAnn, 0700}, FolderCheck::Usable},
        {nullptr, {Kind::Folder, kAnn, 0700}, FolderCheck::Unset},
        {"", {Kind::Folder, kAnn, 0700}, FolderCheck::Unset},
        {"run/user/1000", {Kind::Folder, kAnn, 0700}, FolderCheck::NotAbsolute},
        {"~/run", {Kind::Folder, kAnn, 0700}, FolderCheck::NotAbsolute},
        {tooLong.c_str(), {Kind::Folder, kAnn, 0700}, FolderCheck::TooLong},
        {"/run/user/1000", {Kind::Missing, 0, 0}, FolderCheck::Missing},
        {"/run/user/1000", {Kind::Unknown, 0, 0}, FolderCheck::Unknown},
        {"/run/user/1000", {Kind::Symlink, kAnn, 0777}, FolderCheck::Symlink},
        {"/run/user/1000", {Kind::Other, kAnn, 0600}, FolderCheck::NotAFolder},
        {"/run/user/1000", {Kind::Folder, 0, 0700}, FolderCheck::NotOurs},
        {"/run/user/1000", {Kind::Folder, kAnn + 1, 0700}, FolderCheck::NotOurs},
        {"/run/user/1000", {Kind::Folder, kAnn, 0710}, FolderCheck::OpenToOthers},
        {"/run/user/1000", {Kind::Folder, kAnn, 0701}, FolderCheck::OpenToOthers},
        {"/run/user/1000", {Kind::Folder, kAnn, 0755}, FolderCheck::OpenToOthers},
        {"/run/user/1000", {Kind::Folder, kAnn, 0704}, FolderCheck::OpenToOthers},
        {"/run/user/1000", {Kind::Folder, kAnn, 0720}, FolderCheck::OpenToOthers},
        {"/tmp", {Kind::Folder, 0, 01777}, FolderCheck::NotOurs},
    };
    for (const Case& c : cases) {
        // The trace spells out a null value, since a null pointer cannot be used to build a
        // std::string.
        SCOPED_TRACE(std::string(c.value ? c.value : "(unset)") + " mode " +
                     std::to_string(c.facts.mode));
        // The facts are handed in directly, so this check reads nothing from disk and each case is
        // a pure mapping from text and facts to a result.
        EXPECT_EQ(CheckRuntimeFolder(c.value, c.facts, kAnn), c.check);
    }
}

TEST(OneCopyFolder, ThePrivateFolderIsTheUsersWithMode0700) {
    struct Case {
        std::string path;
        PathFacts facts;
        FolderCheck check;
    };
    const std::string path = "/tmp/kestrune-1000";
    // The private folder is held to a stricter rule. Group or other bits give OpenToOthers, and
    // any other mode that is not exactly 0700 gives NotExactly0700, including 0500, 0600, 0000,
    // sticky 01700 and setuid 04700. Length follows the same bound: a path of kMaxLockFolderLength
    // characters passes, and one more fails.
    const Case cases[] = {
        {path, {Kind::Folder, kAnn, 0700}, FolderCheck::Usable},
        {"/" + std::string(kMaxLockFolderLength - 1, 'p'),
         {Kind::Folder, kAnn, 0700},
         FolderCheck::Usable},
        {"/" + std::string(kMaxLockFolderLength, 'p'),
         {Kind::Folder, kAnn, 0700},
         FolderCheck::TooLong},
        {path, {Kind::Missing, 0, 0}, FolderCheck::Missing},
        {path, {Kind::Unknown, 0, 0}, FolderCheck::Unknown},
        {path, {Kind::Symlink, kAnn, 0777}, FolderCheck::Symlink},
        {path, {Kind::Other, kAnn, 0700}, FolderCheck::NotAFolder},
        {path, {Kind::Folder, 0, 0700}, FolderCheck::NotOurs},
        {path, {Kind::Folder, kAnn - 1, 0700}, FolderCheck::NotOurs},
        {path, {Kind::Folder, kAnn, 0755}, FolderCheck::OpenToOthers},
        {path, {Kind::Folder, kAnn, 0770}, FolderCheck::OpenToOthers},
        {path, {Kind::Folder, kAnn, 0707}, FolderCheck::OpenToOthers},
        {path, {Kind::Folder, kAnn, 0500}, FolderCheck::NotExactly0700},
        {path, {Kind::Folder, kAnn, 0600}, FolderCheck::NotExactly0700},
        {path, {Kind::Folder, kAnn, 0000}, FolderCheck::NotExactly0700},
        {path, {Kind::Folder, kAnn, 01700}, FolderCheck::NotExactly0700},
        {path, {Kind::Folder, kAnn, 04700}, FolderCheck::NotExactly0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " mode " + std::to_string(c.facts.mode));
        // Unlike the runtime check, the path here is a std::string and is never unset.
        EXPECT_EQ(CheckPrivateFolder(c.path, c.facts, kAnn), c.check);
    }
}

TEST(OneCopyFolder, EachProblemHasWordsOfItsOwn) {
    // All eleven FolderCheck values, so that the size check below covers each one.
    const FolderCheck checks[] = {
        FolderCheck::Usable,       FolderCheck::Unset,          FolderCheck::NotAbsolute,
        FolderCheck::TooLong,      FolderCheck::Missing,        FolderCheck::Unknown,
        FolderCheck::Symlink,      FolderCheck::NotAFolder,     FolderCheck::NotOurs,
        FolderCheck::OpenToOthers, FolderCheck::NotExactly0700,
    };
    std::set<std::string> words;
    for (const FolderCheck check : checks) words.insert(Describe(check));
    // The set only shrinks if two checks share a description, which would make two problems
    // indistinguishable to the user.
    EXPECT_EQ(words.size(), std::size(checks));
}

TEST(OneCopyFolder, ThePrivateFolderIsNamedForTheUser) {
    // A trailing slash on the parent is not doubled, and the uid is written in full decimal even
    // near the top of its range.
    EXPECT_EQ(PrivateFolderPath("/tmp", 1000), "/tmp/kestrune-1000");
    EXPECT_EQ(PrivateFolderPath("/tmp/", 0), "/tmp/kestrune-0");
    EXPECT_EQ(PrivateFolderPath("/var/tmp", 4294967294U), "/var/tmp/kestrune-4294967294");
}

// The test's own rule for a usable key: not empty, at most kMaxDisplayKeyLength characters, and
// only ASCII letters, digits, dot, dash and underscore. This leaves no way for a slash, space or
// control byte to reach a file name.
bool IsKeyText(const std::string& key) {
    if (key.empty() || key.size() > kMaxDisplayKeyLength) return false;
    for (const char c : key) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!safe) return false;
    }
    return true;
}

TEST(DisplayKey, TheDisplayNumberAfterTheHost) {
    struct Case {
        std::optional<std::string> display;
        std::string key;
    };
    const std::string host32(32, 'h');
    // Parsed forms keep the display number without leading zeros and without the screen after the
    // dot. A unix host in any case is dropped, and other hosts are lowercased and joined with "_".
    // Forms that do not parse become "_" plus 16 hex digits. A host longer than 32 characters is
    // hashed but keeps its "_1", and "a/b" and "A/B" share a hash because case is folded first.
    // 999999999 is kept but 1234567890 is hashed, while the 24-character zero-padded 42 is kept.
    const Case cases[] = {
        {":0", "0"},
        {":1", "1"},
        {":1.0", "1"},
        {":0.1", "0"},
        {":10", "10"},
        {":00", "0"},
        {":007.2", "7"},
        {":000000000000000000000042", "42"},
        {":999999999", "999999999"},
        {"unix:0", "0"},
        {"UNIX:3.0", "3"},
        {"localhost:10.0", "localhost_10"},
        {"MyHost:2", "myhost_2"},
        {"host:2", "host_2"},
        {"host.example.org:0", "host.example.org_0"},
        {"10.0.0.7:1", "10.0.0.7_1"},
        {"my-host:5", "my-host_5"},
        {host32 + ":1", host32 + "_1"},
        {"..:0", ".._0"},
        // none, or nothing of a display
        {std::nullopt, "none"},
        {"", "none"},
        // the hash of every byte, or of the host's (64-bit FNV-1a, worked out
        // apart from the code)
        {":", "_af63b74c8601adad"},
        {"0", "_af63ad4c86019caf"},
        {"host:", "_3b29187b43e0676f"},
        {":0.", "_a51df2184e713eeb"},
        {":x", "_081e4c07b4da60ef"},
        {"none", "_3c0d17bad169557b"},
        {":1234567890", "_e3bf518d4a0b384c"},
        {host32 + "h:1", "_b642e5ee86469357_1"},
        {"a/b:0", "_e620c3190468cf61_0"},
        {"A/B:0", "_e620c3190468cf61_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.value_or("(unset)"));
        // An unset display yields "none", while the text "none" is hashed, so the two can never
        // share a key.
        const std::string key = DisplayKey(c.display ? c.display->c_str() : nullptr);
        EXPECT_EQ(key, c.key);
        // Every key, whether parsed or hashed, must pass the same safe-text rule.
        EXPECT_TRUE(IsKeyText(key)) << key;
    }
}

TEST(DisplayKey, AHostileDisplayMakesASafeKeyOfItsOwn) {
    // Displays that carry path parts, control and non-ASCII bytes, IPv6-like colons, signs,
    // spaces, 5000-byte runs and format specifiers. The last one is passed through c_str, so
    // DisplayKey sees only "a".
    const std::vector<std::string> displays = {
        "/:0",
        "../../etc/passwd:0",
        "..",
        "../..",
        "a/b:0",
        "a_b:0",
        "a\\b:0",
        "a b:0",
        "host:0/../../x",
        ":0/..",
        "host\n:0",
        "\xff\xfe:0",
        "h\xc3\xa9:0",
        "[::1]:0",
        "::1:0",
        "host::0",
        "host:0:1",
        ":0.0.0",
        ":-1",
        ":+1",
        ": 1",
        ":1 ",
        std::string(5000, '/') + ":0",
        std::string(5000, 'h') + ":0",
        ":" + std::string(5000, '1'),
        std::string(5000, '.'),
        "%s%n:0",
        "*:0",
        "kestrune-0.lock",
        "a\0b:0"s,
    };
    std::set<std::string> keys;
    for (const std::string& display : displays) {
        SCOPED_TRACE(display.substr(0, 40));
        const std::string key = DisplayKey(display.c_str());
        EXPECT_TRUE(IsKeyText(key)) << key;
        // With no slash, and never "..", a key joined to the lock folder cannot name a file
        // outside it.
        EXPECT_EQ(key.find('/'), std::string::npos) << key;
        EXPECT_NE(key, "..");
        // A second call gives the same key, so two copies for one display always meet at the same
        // files.
        EXPECT_EQ(DisplayKey(display.c_str()), key);
        keys.insert(key);
    }
    // Each display a key of its own, however like the others it looks.
    EXPECT_EQ(keys.size(), displays.size());
}

TEST(DisplayKey, RandomBytesMakeSafeKeys) {
    // A fixed seed makes any failing walk repeat exactly.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 120);
    // Bytes start at 1 because c_str would end the display at a zero byte.
    std::uniform_int_distribution<int> byte(1, 255);
    const char common[] = ":.0123456789/unixhost";
    // sizeof common counts the terminating NUL, so the top index sizeof common - 2 is the last
    // real character.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof common - 2);
    for (int walk = 0; walk < 5000; ++walk) {
        std::string display;
        const int size = length(random);
        for (int i = 0; i < size; ++i) {
            // Half the bytes from those displays are made of, to reach every form.
            display += walk % 2 == 0 ? common[pick(random)] : static_cast<char>(byte(random));
        }
        SCOPED_TRACE(walk);
        const std::string key = DisplayKey(display.c_str());
        // ASSERT stops at the first bad key instead of reporting up to 5000 failures.
        ASSERT_TRUE(IsKeyText(key)) << key;
    }
}

class OneCopyLockTest : public InTempFolder {
protected:
    // The lock folder is the test's temp folder itself, with no problem text.
    LockFolder Here() const { return {Dir(), {}}; }
    static uid_t Me() { return ::geteuid(); }
    // Lock and socket files are named "kestrune-" + key with .lock or .sock, in the lock folder.
    std::string LockFile(const std::string& key = "0") const {
        return In("kestrune-" + key + ".lock");
    }
    std::string SocketFile(const std::string& key = "0") const {
        return In("kestrune-" + key + ".sock");
    }

    // Whether poll finds fd readable now, without waiting.
    static bool ReadableNow(int fd) {
        // A timeout of 0 makes poll report the current state and return at once.
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, 0);
        EXPECT_GE(ready, 0);
        // Any error or other event counts as not readable.
        return ready == 1 && (watched.revents & POLLIN) != 0;
    }

    // A connection made by hand to the socket at path; -1 when refused.
    static int ConnectTo(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy includes the terminating NUL, which connect needs to end the path.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            EXPECT_EQ(::close(fd), 0);
            return -1;
        }
        return fd;
    }

    static void Send(int fd, const std::string& bytes) {
        // MSG_NOSIGNAL makes a peer that has already closed give an error here instead of a
        // SIGPIPE that would kill the test.
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Whether the other end has closed the connection at fd.
    static bool ClosedByPeer(int fd) {
        char byte = 0;
        // recv returns 0 only at end of stream. MSG_DONTWAIT makes a live, silent peer fail at
        // once instead of blocking the test.
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

    static void ExpectKnocks(const Knocks& knocks, int comeForward, int ignored) {
        EXPECT_EQ(knocks.comeForward, comeForward);
        EXPECT_EQ(knocks.ignored, ignored);
        // A knock count never comes with a failure in any of these tests.
        EXPECT_FALSE(knocks.failed);
    }
};

TEST_F(OneCopyLockTest, TheFirstRunsAndASecondInTheSameProcessHandsOver) {
    // The first copy takes the lock and opens its socket for knocks.
    OneCopyLock first(Here(), "0", Me());
    ASSERT_EQ(first.Outcome(), OneCopyStart::Run) << first.Problem();
    EXPECT_EQ(first.Problem(), "");
    EXPECT_EQ(first.LockPath(), LockFile());
    EXPECT_EQ(first.SocketPath(), SocketFile());
    // Running leaves exactly two files in the folder: the lock file and the socket.
    EXPECT_EQ(Names(Dir()), (std::vector<std::string>{"kestrune-0.lock", "kestrune-0.sock"}));
    EXPECT_EQ(ModeOf(LockFile()), 0600);
    EXPECT_EQ(ModeOf(SocketFile()), 0600);
    ASSERT_GE(first.WatchFd(), 0);
    // With no knocks yet, the watch fd stays quiet, so a caller's poll loop will not spin.
    EXPECT_FALSE(ReadableNow(first.WatchFd()));

    // flock's locks belong to the open file: another open of the same file
    // in the same process finds the lock taken.
    OneCopyLock second(Here(), "0", Me());
    // The second copy finds the lock taken, knocks at the socket, and has no fd of its own to
    // watch.
    EXPECT_EQ(second.Outcome(), OneCopyStart::HandOver);
    EXPECT_TRUE(second.Knocked());
    EXPECT_EQ(second.WatchFd(), -1);
    // A copy that hands over hears nothing, so its count is zero.
    ExpectKnocks(second.TakeKnocks(), 0, 0);

    // The knock wakes the running copy's watch fd. One TakeKnocks takes it, and the fd goes quiet
    // again.
    EXPECT_TRUE(ReadableNow(first.WatchFd()));
    ExpectKnocks(first.TakeKnocks(), 1, 0);
    EXPECT_FALSE(ReadableNow(first.WatchFd()));
    ExpectKnocks(first.TakeKnocks(), 0, 0);

    // Each temporary lock knocks and is destroyed within its statement. The three knocks wait
    // until the next TakeKnocks counts them together.
    for (int knock = 0; knock < 3; ++knock) {
        EXPECT_EQ(OneCopyLock(Here(), "0", Me()).Outcome(), OneCopyStart::HandOver);
    }
    ExpectKnocks(first.TakeKnocks(), 3, 0);
}

TEST_F(OneCopyLockTest, ALockTakenThroughAnotherOpenOfTheFileIsHonoured) {
    // A dead copy's socket file, and the lock taken by hand.
    PutFile(SocketFile(), "");
    // O_RDONLY is enough for flock, and the lock file is made here just as the program would make
    // it.
    const int fd = ::open(LockFile().c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a failure show at once instead of hanging the test.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        // No door to knock on: the tries run out, and the lock's holder runs all the same.
        const OneCopyLock second(Here(), "0", Me());
        EXPECT_EQ(second.Outcome(), OneCopyStart::HandOver);
        // The socket file is a plain empty file with nothing listening, so the second copy cannot
        // knock, yet it still hands over.
        EXPECT_FALSE(second.Knocked());
        // Without the lock, a later copy removes nothing.
        EXPECT_EQ(ModeOf(SocketFile()), 0600);
    }
    // Once the hand-made lock is released, the third copy takes the lock and puts its own socket
    // where the dead one was.
    ASSERT_EQ(::flock(fd, LOCK_UN), 0);
    const OneCopyLock third(Here(), "0", Me());
    EXPECT_EQ(third.Outcome(), OneCopyStart::Run) << third.Problem();
    ASSERT_EQ(::close(fd), 0);
}

TEST_F(OneCopyLockTest, EachDisplayHasACopyOfItsOwn) {
    // These keys cover a plain display number, a host, no display and a hash, and all of them live
    // side by side in one folder.
    const std::vector<std::string> keys = {"0", "1", "myhost_10", "none", "_0123456789abcdef"};
    std::vector<std::unique_ptr<OneCopyLock>> locks;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        locks.push_back(std::make_unique<OneCopyLock>(Here(), keys[i], Me()));
        EXPECT_EQ(locks[i]->Outcome(), OneCopyStart::Run) << locks[i]->Problem();
        EXPECT_EQ(locks[i]->LockPath(), LockFile(keys[i]));
    }
    // A knock for one display reaches that display's copy alone.
    EXPECT_EQ(OneCopyLock(Here(), "1", Me()).Outcome(), OneCopyStart::HandOver);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        ExpectKnocks(locks[i]->TakeKnocks(), keys[i] == "1" ? 1 : 0, 0);
    }
}

TEST_F(OneCopyLockTest, TheLockGoesWithItsHolderAndSoDoesTheSocketFile) {
    // Held in an optional so that reset can end the lock in the middle of the test.
    std::optional<OneCopyLock> first(std::in_place, Here(), "0", Me());
    ASSERT_EQ(first->Outcome(), OneCopyStart::Run);
    first.reset();
    // Only the socket goes away when the lock ends; the lock file stays for the next copy to open.
    EXPECT_EQ(Names(Dir()), std::vector<std::string>{"kestrune-0.lock"});
    OneCopyLock second(Here(), "0", Me());
    EXPECT_EQ(second.Outcome(), OneCopyStart::Run) << second.Problem();
    // The copy that took over after the first one answers knocks just as the first did.
    EXPECT_EQ(OneCopyLock(Here(), "0", Me()).Outcome(), OneCopyStart::HandOver);
    ExpectKnocks(second.TakeKnocks(), 1, 0);
}

TEST_F(OneCopyLockTest, WhatADeadCopyLeftAtTheSocketsPlaceIsRemoved) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    // Four kinds of leftover take the socket's place: a bound socket with no listener, a regular
    // file, a FIFO and a dangling symbolic link. Each one must give way to the new socket.
    const Case cases[] = {
        {"a socket no one listens at",
         [](const std::string& path) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             ASSERT_GE(fd, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
             // bind makes the socket file, and closing without listen leaves it with nothing
             // behind it, as a killed copy would.
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ASSERT_EQ(::close(fd), 0);
         }},
        {"a file", [](const std::string& path) { PutFile(path, "F"); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a symbolic link",
         [](const std::string& path) { ASSERT_EQ(::symlink("/nowhere", path.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so one leftover cannot affect the next case.
        const std::string folder = In(c.what);
        MakeFolder(folder);
        const std::string socket = folder + "/kestrune-0.sock";
        c.make(socket);
        OneCopyLock running({folder, {}}, "0", Me());
        ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
        // Mode 0600 shows the running copy's own socket now sits where the leftover was.
        EXPECT_EQ(ModeOf(socket), 0600);
        const OneCopyLock later({folder, {}}, "0", Me());
        EXPECT_EQ(later.Outcome(), OneCopyStart::HandOver);
        // A later copy's knock reaching the running one proves that the socket at the path is
        // live.
        EXPECT_TRUE(later.Knocked());
        ExpectKnocks(running.TakeKnocks(), 1, 0);
    }
}

TEST_F(OneCopyLockTest, AFolderAtTheSocketsPlaceIsRefused) {
    // A folder is not removed as a leftover, so its presence refuses the start.
    MakeFolder(SocketFile());
    const OneCopyLock lock(Here(), "0", Me());
    EXPECT_EQ(lock.Outcome(), OneCopyStart::Refuse);
    // The problem text names the path that is in the way.
    EXPECT_NE(lock.Problem().find(SocketFile()), std::string::npos) << lock.Problem();
    EXPECT_EQ(lock.WatchFd(), -1);
    // The folder is still there after the refusal.
    EXPECT_TRUE(ModeOf(SocketFile()).has_value());
}

TEST_F(OneCopyLockTest, ALockFileThatCannotBeOpenedIsRefused) {
    // Each unreadable place is made at the lock file's path, then reopened so the temp folder can
    // be removed.
    for (const UnreadablePlace& c : UnreadablePlaces()) {
        SCOPED_TRACE(c.what);
        const std::string folder = In(c.what);
        const std::string file = folder + "/kestrune-0.lock";
        c.make(folder, file, "");
        const OneCopyLock lock({folder, {}}, "0", Me());
        EXPECT_EQ(lock.Outcome(), OneCopyStart::Refuse);
        // The problem text names the lock file that could not be opened.
        EXPECT_NE(lock.Problem().find(file), std::string::npos) << lock.Problem();
        c.reopen(folder, file);
    }
}

TEST_F(OneCopyLockTest, ASymbolicLinkAtTheLockFilesPlaceIsRefusedAndNotFollowed) {
    const std::string target = In("target");
    // The link points at a path that does not exist, so following it on open would create that
    // target.
    ASSERT_EQ(::symlink(target.c_str(), LockFile().c_str()), 0);
    const OneCopyLock lock(Here(), "0", Me());
    EXPECT_EQ(lock.Outcome(), OneCopyStart::Refuse);
    EXPECT_NE(lock.Problem().find(LockFile()), std::string::npos) << lock.Problem();
    // No target file shows that the link was refused without being followed.
    EXPECT_EQ(ModeOf(target), std::nullopt);
}

TEST_F(OneCopyLockTest, TheFilesAreTheUsersAloneWhateverTheUmask) {
    // The masks include 0777, which would leave no permission bits at all if the files took their
    // modes through the umask.
    for (const mode_t mask : {mode_t{022}, mode_t{0}, mode_t{077}, mode_t{0277}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        const std::string folder = In("umask" + std::to_string(mask));
        MakeFolder(folder);
        // The umask is process-wide, so it is restored right after construction and nothing else
        // in the test sees it.
        const mode_t was = ::umask(mask);
        std::optional<OneCopyLock> lock(std::in_place, LockFolder{folder, {}}, "0", Me());
        ::umask(was);
        ASSERT_EQ(lock->Outcome(), OneCopyStart::Run) << lock->Problem();
        EXPECT_EQ(ModeOf(folder + "/kestrune-0.lock"), 0600);
        EXPECT_EQ(ModeOf(folder + "/kestrune-0.sock"), 0600);
        lock.reset();
        // A lock file left with a mode of the umask's still serves the next copy.
        ChangeMode(folder + "/kestrune-0.lock", 0400);
        EXPECT_EQ(OneCopyLock({folder, {}}, "0", Me()).Outcome(), OneCopyStart::Run);
        EXPECT_EQ(ModeOf(folder + "/kestrune-0.lock"), 0600);
    }
}

TEST_F(OneCopyLockTest, NoFolderOrABadKeyIsRefusedAndMakesNoFile) {
    // A LockFolder with an empty path carries only problem text, and the lock passes that text on
    // unchanged as its own problem.
    const OneCopyLock noFolder({{}, "The folder /tmp/kestrune-7 is open to other users."}, "0",
                               Me());
    EXPECT_EQ(noFolder.Outcome(), OneCopyStart::Refuse);
    EXPECT_EQ(noFolder.Problem(), "The folder /tmp/kestrune-7 is open to other users.");
    EXPECT_EQ(noFolder.WatchFd(), -1);
    // Even a LockFolder with no problem text gives a refusal with a non-empty problem.
    EXPECT_NE(OneCopyLock({}, "0", Me()).Problem(), "");

    // The refused keys are empty, too long by one, or hold a slash, a space, a newline, a
    // non-ASCII byte or an embedded NUL. A key of exactly kMaxDisplayKeyLength characters is
    // accepted, as checked after the loop.
    const std::string longest(kMaxDisplayKeyLength, 'k');
    for (const std::string& key :
         {""s, "a/b"s, "../0"s, "/"s, "a b"s, "a\nb"s, "\xe9"s, longest + "k", "a\0b"s}) {
        SCOPED_TRACE(key);
        const OneCopyLock lock(Here(), key, Me());
        EXPECT_EQ(lock.Outcome(), OneCopyStart::Refuse);
        EXPECT_NE(lock.Problem(), "");
        // A refused key creates no file, so the key is checked before anything is made.
        EXPECT_EQ(Names(Dir()), std::vector<std::string>{});
    }
    EXPECT_EQ(OneCopyLock(Here(), longest, Me()).Outcome(), OneCopyStart::Run);
}

TEST_F(OneCopyLockTest, ASocketPathTooLongIsRefused) {
    std::string folder = Dir();
    // The loop adds "/f" levels until folder plus "/kestrune-0.sock" reaches sun_path's size,
    // leaving no room for the terminating NUL.
    while (folder.size() + std::strlen("/kestrune-0.sock") < sizeof sockaddr_un{}.sun_path) {
        folder += "/f";
        MakeFolder(folder);
    }
    const OneCopyLock lock({folder, {}}, "0", Me());
    EXPECT_EQ(lock.Outcome(), OneCopyStart::Refuse);
    EXPECT_NE(lock.Problem().find("too long"), std::string::npos) << lock.Problem();
    // Neither the lock file nor the socket is made, so the length check comes before any file is
    // created.
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
}

TEST_F(OneCopyLockTest, WhatAConnectionSaysDecidesItsCount) {
    struct Case {
        const char* what;
        std::string sends;  // before the running copy looks
        bool closes;        // then closes
        int comeForward;
        int ignored;
    };
    // Only a first byte of 'F' counts as a request, and anything sent after it is not read. Any
    // other first byte, or a close without a byte, counts as ignored. A connection that is still
    // open and silent counts as nothing yet.
    const Case cases[] = {
        {"the request", "F", true, 1, 0},
        {"the request, still open", "F", false, 1, 0},
        {"the request twice", "FF", true, 1, 0},
        {"another byte", "x", true, 0, 1},
        {"a NUL", "\0"s, true, 0, 1},
        {"the request after another byte", "xF", true, 0, 1},
        {"nothing, then closes", "", true, 0, 1},
        {"nothing yet", "", false, 0, 0},
    };
    OneCopyLock running(Here(), "0", Me());
    ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each connection is made by hand, so the test controls exactly which bytes arrive and
        // whether the connection closes.
        const int peer = ConnectTo(SocketFile());
        ASSERT_GE(peer, 0);
        if (!c.sends.empty()) Send(peer, c.sends);
        if (c.closes) {
            ASSERT_EQ(::close(peer), 0);
        }
        // Never waits for what has not come.
        ExpectKnocks(running.TakeKnocks(), c.comeForward, c.ignored);
        if (!c.closes) {
            // The running copy is done with a connection once its byte is read.
            EXPECT_EQ(ClosedByPeer(peer), c.comeForward == 1);
            ASSERT_EQ(::close(peer), 0);
            // A silent connection that then closes is counted as ignored. A connection that
            // already made its request adds nothing more.
            ExpectKnocks(running.TakeKnocks(), 0, c.comeForward == 1 ? 0 : 1);
        }
        // After each case nothing is left pending that would keep the watch fd awake.
        EXPECT_FALSE(ReadableNow(running.WatchFd()));
    }
}

TEST_F(OneCopyLockTest, ARequestThatComesLateIsWatchedForAndTaken) {
    OneCopyLock running(Here(), "0", Me());
    ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
    const int slow = ConnectTo(SocketFile());
    ASSERT_GE(slow, 0);
    // A new connection wakes the watch fd before any byte comes. TakeKnocks accepts it and keeps
    // it waiting without counting it.
    EXPECT_TRUE(ReadableNow(running.WatchFd()));
    ExpectKnocks(running.TakeKnocks(), 0, 0);
    EXPECT_FALSE(ReadableNow(running.WatchFd()));
    // Meanwhile another copy's knock is taken as it comes.
    EXPECT_EQ(OneCopyLock(Here(), "0", Me()).Outcome(), OneCopyStart::HandOver);
    // The waiting slow connection does not hold up a knock from another copy.
    ExpectKnocks(running.TakeKnocks(), 1, 0);
    Send(slow, "F");
    // The late byte wakes the watch fd again, and it is counted like any other request.
    EXPECT_TRUE(ReadableNow(running.WatchFd()));
    ExpectKnocks(running.TakeKnocks(), 1, 0);
    // The slow connection is closed once its request is read.
    EXPECT_TRUE(ClosedByPeer(slow));
    ASSERT_EQ(::close(slow), 0);
}

TEST_F(OneCopyLockTest, SilentConnectionsBeyondTheMostKeptAreDroppedOldestFirst) {
    OneCopyLock running(Here(), "0", Me());
    ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
    const std::size_t extra = 3;
    std::vector<int> peers;
    // The loop opens kMaxWaitingKnocks + 3 silent connections before the running copy looks at any
    // of them.
    for (std::size_t i = 0; i < kMaxWaitingKnocks + extra; ++i) {
        peers.push_back(ConnectTo(SocketFile()));
        ASSERT_GE(peers.back(), 0);
    }
    // Keeping only kMaxWaitingKnocks connections, the running copy drops the three oldest and
    // counts each as ignored.
    ExpectKnocks(running.TakeKnocks(), 0, static_cast<int>(extra));
    for (std::size_t i = 0; i < peers.size(); ++i) {
        SCOPED_TRACE(i);
        // The first `extra` connections are the ones closed; every later one is still open.
        EXPECT_EQ(ClosedByPeer(peers[i]), i < extra);
    }
    // Those kept are still heard.
    Send(peers.back(), "F");
    ExpectKnocks(running.TakeKnocks(), 1, 0);
    for (const int peer : peers) ASSERT_EQ(::close(peer), 0);
    // Of the kMaxWaitingKnocks connections kept, one has already made its request, so closing all
    // the peers leaves kMaxWaitingKnocks - 1 to count as ignored.
    ExpectKnocks(running.TakeKnocks(), 0, static_cast<int>(kMaxWaitingKnocks - 1));
}

TEST_F(OneCopyLockTest, ManyKnocksAtOnceAreAllTakenInTurn) {
    OneCopyLock running(Here(), "0", Me());
    ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
    // All 100 connections send 'F' and close before the running copy takes any of them.
    const int knocks = 100;
    for (int i = 0; i < knocks; ++i) {
        const int peer = ConnectTo(SocketFile());
        ASSERT_GE(peer, 0);
        Send(peer, "F");
        ASSERT_EQ(::close(peer), 0);
    }
    int taken = 0;
    // One TakeKnocks may not take every waiting connection. The loop calls it while the fd stays
    // readable, up to 100 calls, so it always ends.
    for (int call = 0; call < knocks && ReadableNow(running.WatchFd()); ++call) {
        const Knocks got = running.TakeKnocks();
        EXPECT_FALSE(got.failed);
        EXPECT_EQ(got.ignored, 0);
        EXPECT_GT(got.comeForward, 0);
        taken += got.comeForward;
    }
    // Every request is counted, and none is lost or counted twice.
    EXPECT_EQ(taken, knocks);
    EXPECT_FALSE(ReadableNow(running.WatchFd()));
}

TEST_F(OneCopyLockTest, OnlyTheUsersOwnCopiesAreHeardOrKnockedFor) {
    // Running for another user: this process's connections are a stranger's.
    {
        // The running copy is told its user is Me() + 1, so connections from this process, which
        // runs as Me(), come from another user.
        OneCopyLock running(Here(), "0", Me() + 1);
        ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
        const OneCopyLock later(Here(), "0", Me());
        EXPECT_EQ(later.Outcome(), OneCopyStart::HandOver);
        // The later copy still reports that it knocked, even though the running copy did not heed
        // the knock.
        EXPECT_TRUE(later.Knocked());
        ExpectKnocks(running.TakeKnocks(), 0, 1);
        // The stranger's connection is closed and nothing is left pending.
        EXPECT_FALSE(ReadableNow(running.WatchFd()));
    }
    // A later copy for another user finds a door this process opened: a
    // stranger's, so it does not knock, and still does not run.
    OneCopyLock running(Here(), "0", Me());
    ASSERT_EQ(running.Outcome(), OneCopyStart::Run) << running.Problem();
    // The later copy, for Me() + 1, finds the lock taken and hands over. It sends no request to a
    // socket opened by another user.
    const OneCopyLock later(Here(), "0", Me() + 1);
    EXPECT_EQ(later.Outcome(), OneCopyStart::HandOver);
    EXPECT_FALSE(later.Knocked());
    // All the running copy saw was a connection closed without a word.
    ExpectKnocks(running.TakeKnocks(), 0, 1);
}

// A child process, killed when the test is done with it, whatever happens.
struct ChildProcess {
    // -1 means there is no child to kill.
    pid_t pid = -1;
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        // kill succeeds only while the child still exists, and the child is then reaped so it is
        // not left as a zombie.
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) {
            EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
        }
    }
};

TEST_F(OneCopyLockTest, AKilledCopysLockIsFreeAtOnce) {
    int ready[2];
    // The pipe carries the child's one-byte report of its outcome. O_CLOEXEC keeps it out of any
    // program the test might exec.
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ChildProcess child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        // The child: runs as the copy for display 0, says so and waits to be killed.
        if (::close(ready[0]) != 0) ::_exit(1);
        // The child opens the lock file itself, and since the parent holds no lock, the child
        // takes it.
        const OneCopyLock held(Here(), "0", Me());
        const char said = held.Outcome() == OneCopyStart::Run ? 'R' : 'N';
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        // The child waits until it is killed; the only way out is the signal.
        for (;;) ::pause();
    }
    // With its write end closed, the parent's read returns 0 if the child dies without writing.
    ASSERT_EQ(::close(ready[1]), 0);
    char said = 0;
    // Nothing to read when the child has ended without a word.
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ASSERT_EQ(::close(ready[0]), 0);
    ASSERT_EQ(said, 'R');

    // While the child holds the lock, a copy in the parent hands over and knocks at the child's
    // socket.
    const OneCopyLock meanwhile(Here(), "0", Me());
    EXPECT_EQ(meanwhile.Outcome(), OneCopyStart::HandOver);
    EXPECT_TRUE(meanwhile.Knocked());

    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // The pid is cleared so the destructor does not try to kill an already-reaped process.
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // Killed, it left its socket file; its lock went with it.
    EXPECT_EQ(Names(Dir()), (std::vector<std::string>{"kestrune-0.lock", "kestrune-0.sock"}));

    // The next copy takes the free lock and replaces the dead socket file. The knock that follows
    // proves the new socket listens.
    OneCopyLock next(Here(), "0", Me());
    ASSERT_EQ(next.Outcome(), OneCopyStart::Run) << next.Problem();
    EXPECT_EQ(OneCopyLock(Here(), "0", Me()).Outcome(), OneCopyStart::HandOver);
    ExpectKnocks(next.TakeKnocks(), 1, 0);
}

class LockFolderTest : public InTempFolder {
protected:
    static uid_t Me() { return ::geteuid(); }
    // The private folder expected under the temp folder for the effective uid.
    std::string Private() const { return PrivateFolderPath(Dir(), Me()); }
};

TEST_F(LockFolderTest, AUsableRuntimeFolderIsTheOne) {
    const std::string runtime = In("run");
    MakeFolder(runtime, 0700);
    for (const std::string& value : {runtime, runtime + "/"}) {
        SCOPED_TRACE(value);
        // A usable runtime folder is returned as given, trailing slash included, with no problem
        // text.
        const LockFolder folder = FindLockFolder(value.c_str(), Me(), Dir());
        EXPECT_EQ(folder.path, value);
        EXPECT_EQ(folder.problem, "");
    }
    // With a usable runtime folder, no private folder is made.
    EXPECT_EQ(ModeOf(Private()), std::nullopt);
}

TEST_F(LockFolderTest, WithoutAUsableRuntimeFolderThePrivateOneIsMade) {
    struct Case {
        const char* what;
        void (*make)(const std::string& runtime);
        bool absolute;
    };
    // In each case the runtime value is unusable, so the result falls back to the private folder.
    // A symbolic link is refused even when it points at a folder that would otherwise be fine.
    const Case cases[] = {
        {"unset", nullptr, false},
        {"relative", [](const std::string& runtime) { MakeFolder(runtime); }, false},
        {"missing", [](const std::string&) {}, true},
        {"open to all", [](const std::string& runtime) { MakeFolder(runtime, 0755); }, true},
        {"open to the group", [](const std::string& runtime) { MakeFolder(runtime, 0710); }, true},
        {"a file", [](const std::string& runtime) { PutFile(runtime, ""); }, true},
        {"a symbolic link to a private folder",
         [](const std::string& runtime) {
             MakeFolder(runtime + "-target");
             ASSERT_EQ(::symlink((runtime + "-target").c_str(), runtime.c_str()), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string runtime = In(std::string("run ") + c.what);
        if (c.make) c.make(runtime);
        // Dropping the leading slash turns the absolute path into a relative one.
        const std::string value = c.absolute ? runtime : runtime.substr(1);
        // A case without make passes nullptr, which stands for an unset variable.
        const LockFolder folder = FindLockFolder(c.make ? value.c_str() : nullptr, Me(), Dir());
        EXPECT_EQ(folder.path, Private());
        EXPECT_EQ(folder.problem, "");
        EXPECT_EQ(ModeOf(Private()), 0700);
        // And found there the next time.
        EXPECT_EQ(FindLockFolder(nullptr, Me(), Dir()).path, Private());
    }
    // An empty runtime value falls back just as an unset one does.
    EXPECT_EQ(FindLockFolder("", Me(), Dir()).path, Private());
}

TEST_F(LockFolderTest, ARuntimeFolderTooLongForTheSocketIsPassedOver) {
    std::string runtime = Dir();
    // The loop adds "/r" levels until the path passes kMaxLockFolderLength, so the folder is valid
    // in every way except length.
    while (runtime.size() <= kMaxLockFolderLength) {
        runtime += "/r";
        MakeFolder(runtime);
    }
    EXPECT_EQ(FindLockFolder(runtime.c_str(), Me(), Dir()).path, Private());
}

TEST_F(LockFolderTest, ThePrivateFolderIsMadePrivateWhateverTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{0}, mode_t{077}, mode_t{0277}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        const std::string parent = In("umask" + std::to_string(mask));
        MakeFolder(parent);
        const mode_t was = ::umask(mask);
        // FindLockFolder makes the private folder, and it must end up 0700 under every mask.
        const LockFolder folder = FindLockFolder(nullptr, Me(), parent);
        ::umask(was);
        EXPECT_EQ(folder.path, PrivateFolderPath(parent, Me())) << folder.problem;
        EXPECT_EQ(ModeOf(PrivateFolderPath(parent, Me())), 0700);
    }
}

TEST_F(LockFolderTest, APrivateFolderThereAsItShouldBeIsUsedAsItIs) {
    // An existing private folder that is correct is used as it is, and its contents are not
    // touched.
    MakeFolder(Private(), 0700);
    PutFile(Private() + "/kestrune-0.lock", "");
    const LockFolder folder = FindLockFolder(nullptr, Me(), Dir());
    EXPECT_EQ(folder.path, Private());
    EXPECT_EQ(Names(Private()), std::vector<std::string>{"kestrune-0.lock"});
}

TEST_F(LockFolderTest, APrivateFolderThatFailsTheCheckIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* words;
    };
    const Case cases[] = {
        {"open to all", [](const std::string& path) { MakeFolder(path, 0755); },
         "is open to other users"},
        {"open to the group", [](const std::string& path) { MakeFolder(path, 0770); },
         "is open to other users"},
        {"open to others", [](const std::string& path) { MakeFolder(path, 0701); },
         "is open to other users"},
        {"read-only", [](const std::string& path) { MakeFolder(path, 0500); },
         "does not have mode 0700"},
        {"sticky", [](const std::string& path) { MakeFolder(path, 01700); },
         "does not have mode 0700"},
        {"a symbolic link to a private folder",
         [](const std::string& path) {
             MakeFolder(path + "-target", 0700);
             ASSERT_EQ(::symlink((path + "-target").c_str(), path.c_str()), 0);
         },
         "is a symbolic link"},
        {"a dangling symbolic link",
         [](const std::string& path) {
             ASSERT_EQ(::symlink((path + "-nowhere").c_str(), path.c_str()), 0);
         },
         "is a symbolic link"},
        {"a file", [](const std::string& path) { PutFile(path, "", 0700); }, "is not a folder"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0700), 0); },
         "is not a folder"},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Short: a longer path would fail the check for its length first.
        const std::string parent = In(std::to_string(++made));
        MakeFolder(parent);
        const std::string path = PrivateFolderPath(parent, Me());
        c.make(path);
        // The mode is recorded before the call, to show afterwards that nothing was changed.
        const std::optional<mode_t> before = ModeOf(path);
        const LockFolder folder = FindLockFolder(nullptr, Me(), parent);
        EXPECT_EQ(folder.path, "");
        // The problem reads "The folder <path> <words>.", and the path is empty.
        EXPECT_EQ(folder.problem, "The folder " + path + " " + c.words + ".");
        EXPECT_EQ(ModeOf(path), before);
        // And a copy given no folder does not run.
        const OneCopyLock lock(folder, "0", Me());
        EXPECT_EQ(lock.Outcome(), OneCopyStart::Refuse);
        // The lock passes the folder's problem on word for word.
        EXPECT_EQ(lock.Problem(), folder.problem);
    }
}

TEST_F(LockFolderTest, APrivateFolderThatCannotBeMadeIsRefused) {
    for (const char* what : {"missing parent", "closed parent"}) {
        SCOPED_TRACE(what);
        const std::string parent = In(what);
        // One parent is never made, and the other is made read-only, so the private folder cannot
        // be made in either.
        if (std::string(what) == "closed parent") MakeFolder(parent, 0500);
        const LockFolder folder = FindLockFolder(nullptr, Me(), parent);
        EXPECT_EQ(folder.path, "");
        // The problem names the private folder that could not be made.
        EXPECT_NE(folder.problem.find(PrivateFolderPath(parent, Me())), std::string::npos)
            << folder.problem;
    }
}

}  // namespace
}  // namespace kestrune::posix::testing
