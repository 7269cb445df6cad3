// The Exec value's quoting of the program's path, and its reverse.
#include "platform/posix/desktop_exec.h"

#include <string_view>

namespace kestrune::posix {
namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Undoes the escapes of a string value: \s \n \t \r \\.
std::optional<std::string> UnescapeString(const std::string& value) {
    // This is the outer, string-level layer, undone first. For example "\\$" becomes "\$", and
    // "\s" becomes a space.
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return text;
}

// The argument with "%%" made '%'; none for any other field code.
std::optional<std::string> UndoPercent(const std::string& argument) {
    // For example "a%%b" gives "a%b"; "%f" or a trailing '%' gives none.
    std::string text;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] == '%') {
            if (i + 1 == argument.size() || argument[i + 1] != '%') return std::nullopt;
            // Skips the first '%' so that the second is appended.
            ++i;
        }
        text += argument[i];
    }
    return text;
}

bool IsArgumentEnd(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The bytes an unquoted argument may not hold.
bool IsReserved(char c) {
    // An unquoted program holding any of these is rejected rather than read.
    return std::string_view("\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> ExecQuote(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string exec = "\"";
    // Both layers are written in one pass. A '$' gets a doubled backslash (the quoting backslash
    // doubled by the string layer), and a '\' gets four. Tab, newline and CR get only the
    // string-level escape, and '%' gets "%%".
    for (const char c : path) {
        switch (c) {
            case '"':
            case '`':
            case '$':
                exec += "\\\\";
                exec += c;
                break;
            case '\\':
                exec += "\\\\\\\\";
                break;
            case '%':
                exec += "%%";
                break;
            case '\t':
                exec += "\\t";
                break;
            case '\n':
                exec += "\\n";
                break;
            case '\r':
                exec += "\\r";
                break;
            default:
                // NUL and other control bytes cannot be carried, so the whole path is refused.
                if (IsControl(static_cast<unsigned char>(c))) return std::nullopt;
                exec += c;
        }
    }
    exec += '"';
    return exec;
}

std::optional<std::string> ExecProgram(const std::string& exec) {
    // Undoing the layers in the reverse order of ExecQuote: string escapes first, then quotes,
    // then percent. For example the Exec value "/opt/a\\$b" in quotes becomes "/opt/a\$b" in
    // quotes here, then /opt/a$b below.
    const std::optional<std::string> line = UnescapeString(exec);
    if (!line) return std::nullopt;
    std::string program;
    if (!line->empty() && line->front() == '"') {
        std::size_t i = 1;
        for (;; ++i) {
            if (i == line->size()) return std::nullopt;  // no closing quote
            const char c = (*line)[i];
            if (c == '"') break;
            if (c == '\\') {
                if (++i == line->size()) return std::nullopt;
                const char escaped = (*line)[i];
                // Inside quotes only these four bytes may follow a backslash.
                if (std::string_view("\"`$\\").find(escaped) == std::string_view::npos) {
                    return std::nullopt;
                }
                program += escaped;
            } else {
                program += c;
            }
        }
        // After the closing quote, only the end or a separator may follow, so a value like "a"b
        // (the quotes followed directly by b) is rejected.
        if (++i < line->size() && !IsArgumentEnd((*line)[i])) return std::nullopt;
    } else {
        // The program ends at the first space, tab or newline.
        for (const char c : *line) {
            if (IsArgumentEnd(c)) break;
            if (IsReserved(c)) return std::nullopt;
            program += c;
        }
    }
    // This catches "" in quotes, or a value starting with a separator.
    if (program.empty()) return std::nullopt;
    // '%' passes through the quoting layer unchanged, so it is undone only on the extracted
    // program.
    return UndoPercent(program);
}

}  // namespace kestrune::posix
