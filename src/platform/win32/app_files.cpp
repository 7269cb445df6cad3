// The running executable's own path.
#include "platform/win32/app_files.h"

#include <vector>

#include "platform/win32/windows_api.h"

namespace kestrune {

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

}  // namespace kestrune
