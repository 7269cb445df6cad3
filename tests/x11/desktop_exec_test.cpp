// The Exec value that names the program in its Desktop Entry, and the
// program an Exec value names.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/desktop_exec.h"

namespace kestrune::posix {
namespace {

using namespace std::string_literals;

// ExecQuote wraps the path in double quotes and puts a backslash before a quote, backtick, $ or
// backslash. It then doubles every backslash for the entry's string level, so a quote is written
// as two backslashes and the quote, and a backslash as four. A % doubles to %%, tab, newline and
// CR become \t, \n and \r, and every other byte stands as it is. ExecProgram must read each result
// back to the path.
TEST(DesktopExec, APathIsQuotedAndReadBack) {
    struct Case {
        std::string path;
        std::string exec;  // as it stands in the file
    };
    const Case cases[] = {
        {"/usr/bin/kestrune", R"("/usr/bin/kestrune")"},
        {"/opt/My Apps/kestrune", R"("/opt/My Apps/kestrune")"},
        {"/opt/say \"hi\"/k", R"("/opt/say \\"hi\\"/k")"},
        {"/opt/a`b", R"("/opt/a\\`b")"},
        {"/opt/$HOME/k", R"("/opt/\\$HOME/k")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        {"/opt/100%/k %f", R"("/opt/100%%/k %%f")"},
        {"/opt/'single'/k", R"("/opt/'single'/k")"},
        {"/opt/caf\xe9/\xff", "\"/opt/caf\xe9/\xff\""},
        {"/opt/a\tb\nc\rd", R"("/opt/a\tb\nc\rd")"},
        {"/opt/#;&|<>*?()~", R"("/opt/#;&|<>*?()~")"},
        {"k", R"("k")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExecQuote(c.path), c.exec);
        EXPECT_EQ(ExecProgram(c.exec), c.path);
    }
}

// Byte 0 is left to the next test. Of the rest, DEL and every control byte other than tab, newline
// and CR are refused, and every other byte must come back with no raw newline in the quoted value.
TEST(DesktopExec, EveryByteAPathCanHoldComesBack) {
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string path = "/opt/a"s + static_cast<char>(byte) + "b";
        const std::optional<std::string> exec = ExecQuote(path);
        const bool control =
            (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
        ASSERT_EQ(exec.has_value(), !control);
        if (!exec) continue;
        EXPECT_EQ(exec->find('\n'), std::string::npos);
        EXPECT_EQ(ExecProgram(*exec), path);
    }
}

// An empty path, a NUL, a DEL and any control byte other than tab, newline or CR all give nullopt.
TEST(DesktopExec, APathAnEntryCannotCarryIsRefused) {
    for (const std::string& path :
         {""s, "/opt/a\0b"s, "/opt/a\x01"s, "/opt/\x1b[0m"s, "/opt/a\x7f"s}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ExecQuote(path), std::nullopt);
    }
}

// ExecProgram takes the first word, quoted or not, and drops whatever follows a space; %% reads as
// % and \s as a space. Each of these gives nullopt: an unclosed quote, bytes glued after a closing
// quote, a lone %, an unquoted $ or quote, a field code joined to the path, a single backslash
// before $, a doubled one before q, a trailing one, an empty value and empty quotes.
TEST(DesktopExec, TheProgramOfAnExecValueWrittenByAnother) {
    struct Case {
        std::string exec;
        std::optional<std::string> program;
    };
    const Case cases[] = {
        {"/usr/bin/kestrune", "/usr/bin/kestrune"},
        {"/usr/bin/kestrune --hidden %U", "/usr/bin/kestrune"},
        {R"("/opt/My Apps/kestrune" --hidden)", "/opt/My Apps/kestrune"},
        {R"(kestrune)", "kestrune"},
        {R"("/opt/100%%")", "/opt/100%"},
        {R"("/opt/a\sb")", "/opt/a b"},
        // not well formed, or no program
        {"", std::nullopt},
        {R"("")", std::nullopt},
        {R"("/opt/kestrune)", std::nullopt},
        {R"("/opt/a"b)", std::nullopt},
        {R"("/opt/\$HOME")", std::nullopt},
        {R"("/opt/\\qx")", std::nullopt},
        {R"("/opt/a\)", std::nullopt},
        {R"(/opt/$HOME/k)", std::nullopt},
        {R"(/opt/a"b)", std::nullopt},
        {R"(/opt/kestrune%f)", std::nullopt},
        {R"("/opt/100%")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(ExecProgram(c.exec), c.program);
    }
}

}  // namespace
}  // namespace kestrune::posix
