// The settings file's lines, and the escaping of the bytes in its values.
#include "platform/posix/conf_format.h"

namespace kestrune::posix {
namespace {

// Counts 0x00 to 0x1F and 0x7F; bytes from 0x80 up are not control here, so 8-bit bytes pass
// through names and values as they are.
bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Returns -1 for any other byte, which UnescapeValue turns into a rejected value; lower case is
// read although EscapeValue writes upper case only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The line's text without its newline.
std::string Content(const std::string& line) {
    // Only the file's last line can lack the newline.
    if (!line.empty() && line.back() == '\n') return line.substr(0, line.size() - 1);
    return line;
}

}  // namespace

bool IsValueName(const std::string& name) {
    // A leading '#' would make the line a comment, and an '=' inside the name would move the split
    // that LastLineOf and Find rely on.
    if (name.empty() || name.front() == '#') return false;
    for (const char c : name) {
        if (c == '=' || IsControl(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string EscapeValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    // Each byte maps on its own, so the order of the branches matters only in that the named
    // escapes come before the general control case. For example a tab (0x09) becomes "\x09": 0x09
    // >> 4 picks '0' and 0x09 & 0x0F picks '9'.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\0') {
            escaped += "\\0";
        } else if (IsControl(byte)) {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapeValue(const std::string& escaped) {
    std::string value;
    value.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // A raw tab or CR cannot come from EscapeValue. The line's own newline is already gone
        // because Find strips it first.
        if (IsControl(static_cast<unsigned char>(c))) return std::nullopt;
        if (c != '\\') {
            value += c;
            continue;
        }
        // A backslash as the last byte has nothing to escape.
        if (++i == escaped.size()) return std::nullopt;
        switch (escaped[i]) {
            case '\\':
                value += '\\';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case '0':
                value += '\0';
                break;
            case 'x': {
                // Positions i, i+1 and i+2 must exist. For example "\x4" has size 3, and at i = 1
                // the check gives 3 - 1 = 2 < 3, so the value is rejected.
                if (escaped.size() - i < 3) return std::nullopt;
                const int high = HexDigit(escaped[i + 1]);
                const int low = HexDigit(escaped[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                // For example "\x1B" gives 1 * 16 + 11 = 27.
                value += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's ++i then moves past the second.
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return value;
}

ConfLines::ConfLines(const std::string& bytes) {
    std::size_t start = 0;
    // Each piece keeps its newline, so "a=1\nb" splits into "a=1\n" and "b", and Bytes gives back
    // the input exactly. Empty input gives no lines, and no piece is ever empty.
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        const std::size_t end = newline == std::string::npos ? bytes.size() : newline + 1;
        lines_.push_back(bytes.substr(start, end - start));
        start = end;
    }
}

std::size_t ConfLines::LastLineOf(const std::string& name) const {
    const std::string prefix = name + '=';
    // The search runs from the end so that the last line of a name wins. The `i-- > 0` form stops
    // cleanly on an empty vector.
    for (std::size_t i = lines_.size(); i-- > 0;) {
        // A name holds no '=', so the prefix ends at the line's first one.
        if (lines_[i].compare(0, prefix.size(), prefix) == 0) return i;
    }
    return lines_.size();
}

std::optional<std::string> ConfLines::Find(const std::string& name) const {
    // A name with '=' could match a line whose name only starts with it.
    if (!IsValueName(name)) return std::nullopt;
    const std::size_t index = LastLineOf(name);
    if (index == lines_.size()) return std::nullopt;
    // For "Color=red\n" and name "Color", the result is "red", still escaped.
    return Content(lines_[index]).substr(name.size() + 1);
}

// This does not check the name itself; the caller must pass a value name.
void ConfLines::Set(const std::string& name, const std::string& value) {
    std::string line = name + '=' + EscapeValue(value) + '\n';
    const std::size_t index = LastLineOf(name);
    if (index < lines_.size()) {
        // Earlier lines of the same name stay and remain shadowed.
        lines_[index] = std::move(line);
        return;
    }
    // back().back() is valid because no stored line is empty. Without this newline, the new line
    // would join the old last line's text.
    if (!lines_.empty() && lines_.back().back() != '\n') lines_.back() += '\n';
    lines_.push_back(std::move(line));
}

std::string ConfLines::Bytes() const {
    std::string bytes;
    for (const std::string& line : lines_) bytes += line;
    return bytes;
}

}  // namespace kestrune::posix
