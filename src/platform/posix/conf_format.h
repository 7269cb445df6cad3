// The settings file's format. One line per value, "Name=value", ending in
// a newline. In a value the bytes that cannot stand in a line are escaped:
// \\ for a backslash, \n, \r, \0, and \xHH (two hex digits) for any other
// byte below 0x20 and for 0x7F; every other byte, 8-bit ones too, stands
// as it is. Lines that are no value (comments starting with '#', blank
// lines, anything without '=') are the user's and are kept as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrune::posix {

// Whether name can name a value in the file: not empty, no '=', no byte
// below 0x20 or 0x7F, and not starting with '#' (which opens a comment).
bool IsValueName(const std::string& name);

// value as it stands in its line.
std::string EscapeValue(const std::string& value);
// The value a line's text after '=' stands for; none when it holds a bad
// escape (an unknown one, or a backslash at its end) or a byte that would
// have been escaped (a tab or a CR, say), which no write of ours leaves.
std::optional<std::string> UnescapeValue(const std::string& escaped);

// The file's bytes as lines, each kept byte for byte but the one a value
// is written to.
class ConfLines {
public:
    explicit ConfLines(const std::string& bytes);

    // The text after '=' in the last line of name; none when no line is.
    std::optional<std::string> Find(const std::string& name) const;
    // Makes value the value of name: in the last line of name, or in a new
    // line at the end. name must be a value name.
    void Set(const std::string& name, const std::string& value);
    // The file's bytes. A line written ends in a newline; a last line
    // without one gets one only when a line is added after it.
    std::string Bytes() const;

private:
    // The index of name's last line, or lines_.size().
    std::size_t LastLineOf(const std::string& name) const;

    std::vector<std::string> lines_;  // each with its newline, the last maybe without
};

}  // namespace kestrune::posix
