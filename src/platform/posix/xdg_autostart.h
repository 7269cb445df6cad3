// The program's autostart entry on a Linux desktop: the Desktop Entry file
// <config-dir>/autostart/kestrune.desktop, which the session starts when
// the user logs in (the XDG autostart rules).
#pragma once

#include <string>

#include "platform/autostart_entry.h"

namespace kestrune::posix {

// The entry's whole text for an Exec value.
std::string DesktopEntryText(const std::string& exec);

class XdgAutostart : public AutostartEntry {
public:
    // configDir: the user's config folder (ConfigHome); the tests name one
    // of their own.
    explicit XdgAutostart(const std::string& configDir);

    // Missing when there is no file, Unreadable when it cannot be read.
    // Otherwise Present, and text when its [Desktop Entry] group has an
    // Exec line: the command is that line's value as it stands in the file.
    Reading Read() override;
    // Writes the entry whole, with ExecQuote(exePath), mode 0644: it holds
    // nothing secret, it is the mode the desktops give their own entries,
    // and only its owner can change it either way.
    bool Set(const std::string& exePath) override;
    // Deletes the file; the autostart folder and its other entries stay.
    bool Remove() override;

    const std::string& FilePath() const { return file_; }

private:
    std::string folder_;  // <config-dir>/autostart, made 0700 when missing
    std::string file_;
};

}  // namespace kestrune::posix
