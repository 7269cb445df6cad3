// The program's settings in a file in the user's config folder:
// <config-dir>/kestrune/kestrune.conf, one "Name=value" line per setting
// (conf_format.h), readable and writable by the user alone.
#pragma once

#include <string>

#include "platform/settings_store.h"

namespace kestrune::posix {

class FileSettings : public SettingsStore {
public:
    // configDir: the user's config folder (ConfigHome); the tests name one
    // of their own.
    explicit FileSettings(const std::string& configDir);

    // The value in name's last line: Text when it unescapes cleanly, else
    // OtherType. A missing file, or one that cannot be read, reads Missing.
    StoredValue Read(const std::string& name) override;
    // Rewrites the file with name's last line replaced, or a line added at
    // its end, every other line kept byte for byte. False, and the file as
    // it was, for a name no line can hold, a file that cannot be read, or
    // any step of the write that fails.
    bool Write(const std::string& name, const std::string& text) override;

    const std::string& FolderPath() const { return folder_; }
    const std::string& FilePath() const { return file_; }

private:
    std::string folder_;  // <config-dir>/kestrune, made 0700 when missing
    std::string file_;    // the file in it, written 0600
};

}  // namespace kestrune::posix
