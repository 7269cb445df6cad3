#include "platform/win32/app_files.h"

#include <vector>

#include "platform/ansi_text.h"
#include "platform/win32/windows_api.h"

namespace kestrune {

namespace {

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

}  // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);  // cut short: a long path
    }
}

std::string FolderOf(const std::string& path) {
    const size_t separator = LastSeparator(path);
    if (separator == std::string::npos) return {};
    std::string folder = path.substr(0, separator);
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

std::string ExeBaseNameOf(const std::string& path) {
    const size_t separator = LastSeparator(path);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::string extension = ".exe";
    if (name.size() > extension.size() &&
        LowerCaseAnsi(name.substr(name.size() - extension.size())) == extension)
        name.resize(name.size() - extension.size());
    return name;
}

}  // namespace kestrune
