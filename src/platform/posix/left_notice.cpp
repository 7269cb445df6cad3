// Notices left for the next start, in a file of their own.
#include "platform/posix/left_notice.h"

#include <unistd.h>

#include "platform/posix/posix_file.h"

namespace kestrune::posix {

namespace {

// Only what bounds the file: a session that keeps failing leaves this many
// bytes at most, the newest lost.
constexpr std::size_t kMostBytes = std::size_t{16} * 1024;

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

std::string LeftNoticesPath(const std::string& stateHome) {
    return JoinPath(JoinPath(stateHome, "kestrune"), "unshown-notices");
}

bool LeaveNotice(const std::string& path, const std::string& text) {
    const FileRead before = ReadWholeFile(path);
    if (before.state == FileRead::State::Unreadable) return false;
    std::string bytes = before.bytes;
    if (!bytes.empty()) bytes += "\n\n";
    bytes += text;
    if (bytes.size() > kMostBytes) return false;
    return MakeFolders(FolderOf(path), 0700) && ReplaceFile(path, bytes, 0600);
}

std::string TakeLeftNotices(const std::string& path) {
    const FileRead read = ReadWholeFile(path);
    if (read.state != FileRead::State::Read) return "";
    unlink(path.c_str());
    return read.bytes;
}

}  // namespace kestrune::posix
