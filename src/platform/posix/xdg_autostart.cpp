// The autostart entry as a Desktop Entry file: read for its Exec line,
// written whole, and deleted.
#include "platform/posix/xdg_autostart.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/posix/desktop_exec.h"
#include "platform/posix/posix_file.h"

namespace kestrune::posix {
namespace {

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of the last Exec line in the [Desktop Entry] group, as it stands.
std::optional<std::string> ExecLine(const std::string& bytes) {
    std::optional<std::string> exec;
    bool inEntry = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntry || equals == std::string::npos || line.front() == '#') continue;
        // Blanks around '=' do not count, as the format has it.
        if (TrimBlanks(line.substr(0, equals)) != "Exec") continue;
        const std::size_t value = line.find_first_not_of(" \t", equals + 1);
        exec = value == std::string::npos ? std::string() : line.substr(value);
    }
    return exec;
}

}  // namespace

std::string DesktopEntryText(const std::string& exec) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kestrune\n"
           "Exec=" +
           exec +
           "\n"
           "X-GNOME-Autostart-enabled=true\n"
           "Hidden=false\n";
}

XdgAutostart::XdgAutostart(const std::string& configDir)
    : folder_(JoinPath(configDir, "autostart")), file_(JoinPath(folder_, "kestrune.desktop")) {}

AutostartEntry::Reading XdgAutostart::Read() {
    const FileRead file = ReadWholeFile(file_);
    if (file.state == FileRead::State::Missing) return {State::Missing, false, {}};
    if (file.state == FileRead::State::Unreadable) return {State::Unreadable, false, {}};
    const std::optional<std::string> exec = ExecLine(file.bytes);
    if (!exec) return {State::Present, false, {}};
    // As every entry's text, it ends at its first NUL.
    return {State::Present, true, exec->substr(0, exec->find('\0'))};
}

bool XdgAutostart::Set(const std::string& exePath) {
    // Without its own path the program cannot name itself.
    const std::optional<std::string> exec = ExecQuote(exePath);
    if (!exec) return false;
    if (!MakeFolders(folder_, 0700)) return false;
    if (!ReplaceFile(file_, DesktopEntryText(*exec), 0644)) return false;
    const Reading now = Read();
    return now.state == State::Present && now.isText && now.command == *exec;
}

bool XdgAutostart::Remove() {
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT) return false;
    return Read().state == State::Missing;
}

}  // namespace kestrune::posix
