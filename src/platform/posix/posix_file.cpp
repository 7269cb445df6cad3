// Files read whole, replaced whole through a synced temporary file and a
// rename, and folders made, each step's failure reported.
#include "platform/posix/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace kestrune::posix {
namespace {

// The folder path is in; path itself for "/".
std::string ParentOf(const std::string& path) {
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    const std::size_t slash = path.rfind('/', end);
    if (slash == std::string::npos) return ".";
    end = path.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

FileRead ReadWholeFile(const std::string& path) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return {errno == ENOENT ? FileRead::State::Missing : FileRead::State::Unreadable, {}};
    }
    FileRead result{FileRead::State::Read, {}};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.state = FileRead::State::Unreadable;
    }
    char buffer[4096];
    while (result.state == FileRead::State::Read) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result.state = FileRead::State::Unreadable;
        if (got <= 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (::close(fd) != 0) result.state = FileRead::State::Unreadable;
    if (result.state != FileRead::State::Read) result.bytes.clear();
    return result;
}

bool MakeFolders(const std::string& path, mode_t mode) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = ParentOf(path);
    if (parent != path && !MakeFolders(parent, mode)) return false;
    if (::mkdir(path.c_str(), mode) != 0) {
        // Made by someone else in the meantime is as good.
        return errno == EEXIST && IsFolder(path);
    }
    // mkdir's mode passes through the umask; the folder gets exactly mode.
    return ::chmod(path.c_str(), mode) == 0;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
    const std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file with O_EXCL and mode 0600, so no one else
    // can have it open before its mode is set.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string tempPath(name.data());
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // The folder is not synced after the rename: after a crash the file
    // holds the old bytes or the new ones, whole, either way.
    if (written && closed && ::rename(tempPath.c_str(), path.c_str()) == 0) return true;
    // The write has failed whatever happens here. The new file goes; should
    // even that fail, there is nothing left that could be done about it.
    ::unlink(tempPath.c_str());
    return false;
}

}  // namespace kestrune::posix
