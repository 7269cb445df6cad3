// The program's own per-user settings: named values kept where the platform
// keeps a user's settings. The platform layer owns the place and the stored
// format; the program only names its settings and reads or writes text.
#pragma once

#include <string>

namespace kestrune {

// What is stored under a name: nothing, a text, or a value of another type.
// Another program (or the user) can store a value that is not text under
// one of the program's names; it is there, but it can be no setting.
struct StoredValue {
    enum class Kind { Missing, Text, OtherType };
    Kind kind = Kind::Missing;
    std::string text;  // the text, up to its first NUL; empty unless Text
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // What is stored under name. A store that cannot be read reads as Missing.
    virtual StoredValue Read(const std::string& name) = 0;
    // Stores text under name, in place of whatever was there. False when the
    // platform refused it; what was stored before is then left as it was.
    virtual bool Write(const std::string& name, const std::string& text) = 0;
};

}  // namespace kestrune
