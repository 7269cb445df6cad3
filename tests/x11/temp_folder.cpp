// The tests' temporary folders and what they read and put in them.
#include "temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kestrune::posix::testing {
namespace {

// The owner given to the folder, and the effective ids taken, when the tests run as root.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Gives the owner every right on each folder below path, so it can go.
void OpenUp(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow a link, so a link's target is never opened up. On error the
    // status is not a directory, and the walk stops there.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return;
    // Rights are added before the folder is listed, since a folder left at mode 0 (as "its folder
    // closed" makes it) can be neither read nor emptied. Errors are ignored here; remove_all
    // reports what stays.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) OpenUp(entry.path());
}

}  // namespace

void InTempFolder::SetUp() {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-x11-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name.data();
    // Order matters: the folder is chowned while still root, and the group is dropped before the
    // user, because once the euid is not 0 the egid can no longer be changed.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir_.c_str(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(::setegid(kOtherGroup), 0);
        ASSERT_EQ(::seteuid(kOtherUser), 0);
        asOtherUser_ = true;
    }
}

void InTempFolder::TearDown() {
    if (asOtherUser_) {
        // Root comes back in the reverse order: the euid first, then the egid, which needs it.
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
    // Empty when SetUp failed before mkdtemp succeeded.
    if (dir_.empty()) return;
    OpenUp(dir_);
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
    EXPECT_FALSE(error) << error.message();
}

std::optional<std::string> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file gives an empty string; a failed open or a read error gives none.
    if (in.bad()) return std::nullopt;
    return bytes;
}

void PutFile(const std::string& path, const std::string& bytes, mode_t mode) {
    // O_TRUNC drops earlier contents. The mode passed to open applies only on creation and is
    // masked by the umask, hence ChangeMode afterwards.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(::close(fd), 0);
    ChangeMode(path, mode);
}

void MakeFolder(const std::string& path, mode_t mode) {
    // Fails if anything is already at path; ChangeMode then undoes the umask.
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0) << path;
    ChangeMode(path, mode);
}

void ChangeMode(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

std::optional<mode_t> ModeOf(const std::string& path) {
    struct stat status {};
    // lstat reports a symlink itself, not its target.
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return status.st_mode & 07777;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_FALSE(error) << dir << ": " << error.message();
    // directory_iterator gives no order; sorting lets tests compare whole lists. On error the
    // names read so far are returned.
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<UnreadablePlace>& UnreadablePlaces() {
    static const std::vector<UnreadablePlace> places{
        {"no read permission",
         [](const std::string& folder, const std::string& file, const std::string& bytes) {
             MakeFolder(folder);
             // 0200 lets the owner write the file but not read it; reopen gives back 0600.
             PutFile(file, bytes, 0200);
         },
         [](const std::string&, const std::string& file) { ChangeMode(file, 0600); }},
        {"its folder closed",
         [](const std::string& folder, const std::string& file, const std::string& bytes) {
             MakeFolder(folder);
             PutFile(file, bytes);
             // With mode 0 the file cannot be reached through its folder; reopen gives back 0700.
             ChangeMode(folder, 0);
         },
         [](const std::string& folder, const std::string&) { ChangeMode(folder, 0700); }},
        {"a folder in its place",
         [](const std::string& folder, const std::string& file, const std::string&) {
             // Nothing here needs undoing, so reopen does nothing.
             MakeFolder(folder);
             MakeFolder(file);
         },
         [](const std::string&, const std::string&) {}},
        {"a FIFO in its place",
         [](const std::string& folder, const std::string& file, const std::string&) {
             MakeFolder(folder);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         [](const std::string&, const std::string&) {}},
    };
    return places;
}

}  // namespace kestrune::posix::testing
