// The settings file's escaping of a value's bytes, and which names a line
// can hold.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/conf_format.h"

namespace kestrune::posix {
namespace {

using namespace std::string_literals;

// Each of the 256 bytes is set between a and b: a backslash doubles, newline, CR and NUL take
// letter escapes, and every other byte below 0x20, plus 0x7F, takes \x and two upper-case hex
// digits. Bytes 0x80 to 0xFF stand as they are.
TEST(ConfFormat, EveryByteIsEscapedOrStandsAsItIs) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        std::string expected(1, c);
        if (c == '\\') expected = "\\\\";
        if (c == '\n') expected = "\\n";
        if (c == '\r') expected = "\\r";
        if (c == '\0') expected = "\\0";
        // Tab lands here, so it is written as \x09, never as \t.
        if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\0') || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // The high nibble comes first, then the low one. For example, byte 0x1B picks kHex[1]
            // and kHex[11], giving \x1B.
            expected = "\\x"s + kHex[byte >> 4] + kHex[byte & 0xF];
        }
        SCOPED_TRACE(byte);
        const std::string value = "a"s + c + "b";
        EXPECT_EQ(EscapeValue(value), "a" + expected + "b");
        EXPECT_EQ(UnescapeValue(EscapeValue(value)), value);
    }
}

// The escaped form keeps no raw newline, so a value holding every byte still fits on one line of
// the file.
TEST(ConfFormat, AllBytesInOneValueRoundTripOnOneLine) {
    std::string value;
    for (int byte = 0; byte < 256; ++byte) value += static_cast<char>(byte);
    const std::string escaped = EscapeValue(value);
    EXPECT_EQ(escaped.find('\n'), std::string::npos);
    EXPECT_EQ(UnescapeValue(escaped), value);
}

// UnescapeValue takes hex digits in either case and only the escapes \\, \n, \r, \0 and \x. Any
// other escape, a short or non-hex \x, a trailing backslash or a raw byte that EscapeValue would
// have escaped gives nullopt. An = or a # is a plain byte inside a value.
TEST(ConfFormat, WhatAnEscapedValueStandsFor) {
    struct Case {
        std::string escaped;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a=b==c", "a=b==c"},
        {"caf\xe9\xff", "caf\xe9\xff"},
        {"\\x41\\x7f\\x7F\\x00", "A\x7f\x7f\0"s},
        {"\\\\n", "\\n"},
        {"\\0\\0", "\0\0"s},
        {"#not a comment", "#not a comment"},
        // bad escapes
        {"\\", std::nullopt},
        {"ab\\", std::nullopt},
        {"\\t", std::nullopt},
        {"\\N", std::nullopt},
        {"\\x4", std::nullopt},
        {"\\x4g", std::nullopt},
        {"\\xg4", std::nullopt},
        {"\\x", std::nullopt},
        // bytes a write would have escaped
        {"a\tb", std::nullopt},
        {"value\r", std::nullopt},
        {"a\0b"s, std::nullopt},
        {"a\x7f", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(UnescapeValue(c.escaped), c.value);
    }
}

// A name is refused when it is empty, holds an = or any control byte or DEL, or starts with #. A #
// later in the name, spaces and high bytes are allowed.
TEST(ConfFormat, WhichNamesALineCanHold) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"Password", true},   {"Trap On Start", true}, {"a#b", true},   {"caf\xe9", true},
        {"", false},          {"a=b", false},          {"=", false},    {"a\nb", false},
        {"a\rb", false},      {"a\0b"s, false},        {"a\tb", false}, {"a\x7f", false},
        {"#Password", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValueName(c.name), c.valid);
    }
}

}  // namespace
}  // namespace kestrune::posix
