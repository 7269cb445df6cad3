// The Exec key of a Desktop Entry file, which names the program the system
// starts, and the path it names. As the Desktop Entry format has it, the
// path is quoted in double quotes with '"', '`', '$' and '\' escaped by a
// backslash, and '%' written "%%"; then, as for every string value, each
// backslash is doubled and a tab, newline or CR written \t, \n, \r. So a
// '$' in the path stands as \\$ in the file, a '\' as \\\\.
#pragma once

#include <optional>
#include <string>

namespace kestrune::posix {

// The Exec value that starts the program at path; none for an empty path
// or one holding a byte a Desktop Entry value cannot carry (a NUL or
// another control byte than tab, newline and CR).
std::optional<std::string> ExecQuote(const std::string& path);

// The program an Exec value starts: its first argument, quoted or not,
// with every escape undone. None when the value is not well formed (a bad
// escape, a missing closing quote, a reserved byte in an unquoted program,
// a field code in the program) or names no program.
std::optional<std::string> ExecProgram(const std::string& exec);

}  // namespace kestrune::posix
