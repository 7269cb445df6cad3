// The conversions the stored options go through, and Windows-1252 lower-casing.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "forms/ansi_text.h"
#include "forms/conversions.h"
#include "forms/runtime_error.h"

namespace kestrune {
namespace {

// The number of the RuntimeError the call raises, or 0 when it raises none.
int RaisedNumber(const std::function<void()>& call) {
    // Only RuntimeError is caught, so any other exception escapes and fails the calling test; a 0
    // result therefore means the call returned normally.
    try {
        call();
    } catch (const RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

TEST(TextToBoolean, ReadsTrueAndFalseInAnyCaseAndNumbers) {
    struct Case {
        const char* text;
        bool value;
    };
    // Spaces around the text are allowed, and any nonzero number counts as true: "3.5" and "-1"
    // read true, while " 0.0 " reads false.
    const Case cases[] = {
        {"True", true},     {"False", false},  {"TRUE", true},   {"false", false},
        {"  tRuE  ", true}, {" FALSE", false}, {"1", true},      {"0", false},
        {"3.5", true},      {"-1", true},      {" 0.0 ", false},
    };
    for (const Case& c : cases) {
        // The loop shares one EXPECT, so the trace tags each failure with the text that caused it.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToBoolean(c.text), c.value);
    }
}

TEST(TextToBoolean, AnyOtherTextIsATypeMismatch) {
    // "Truex" and "1x" fail even though they start like valid values, so the whole trimmed text
    // must parse.
    for (const char* text : {"yes", "", "abc", "   ", "Truex", "1x"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RaisedNumber([text] { TextToBoolean(text); }), kErrTypeMismatch);
    }
}

TEST(BooleanToText, GivesTheWordsTextToBooleanReads) {
    EXPECT_EQ(BooleanToText(true), "True");
    EXPECT_EQ(BooleanToText(false), "False");
    for (bool value : {true, false}) EXPECT_EQ(TextToBoolean(BooleanToText(value)), value);
}

TEST(TextToInteger, RoundsHalfToEven) {
    struct Case {
        const char* text;
        std::int16_t value;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Other
    // fractions round to the nearest value, so 2.6 gives 3. Exponent notation is read, so 1e2
    // gives 100.
    const Case cases[] = {
        {"0", 0},   {"1", 1},         {"2", 2},           {" 7 ", 7},   {"-12", -12},
        {"3.5", 4}, {"2.5", 2},       {"-2.5", -2},       {"0.5", 0},   {"1.5", 2},
        {"2.6", 3}, {"32767", 32767}, {"-32768", -32768}, {"1e2", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInteger(c.text), c.value);
    }
}

TEST(TextToInteger, OutOfRangeIsAnOverflowAndNonNumbersAMismatch) {
    struct Case {
        std::string text;
        int error;
    };
    // The range is checked after rounding, so 32767.5 overflows once it rounds to the even 32768.
    const Case cases[] = {
        {"99999", kErrOverflow},
        {"32768", kErrOverflow},
        {"-32769", kErrOverflow},
        {"32767.5", kErrOverflow},  // rounds up to 32768
        {"", kErrTypeMismatch},
        {"yes", kErrTypeMismatch},
        {"True", kErrTypeMismatch},
        {"1.2.3", kErrTypeMismatch},
        {std::string(std::size_t{10} * 1024, 'x'), kErrTypeMismatch},
    };
    for (const Case& c : cases) {
        // Only the first 20 characters go into the trace, so the 10 KiB case does not flood the
        // failure output.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(RaisedNumber([&c] { TextToInteger(c.text); }), c.error);
    }
}

TEST(LowerCaseAnsi, LowersWindows1252Capitals) {
    struct Case {
        std::string text;
        std::string lower;
    };
    const Case cases[] = {
        {"ABCXYZ", "abcxyz"},
        {"Secret 42!", "secret 42!"},
        {"@[`{", "@[`{"},                                  // the neighbours of A..Z and a..z
        {"\xc0\xc9\xd6\xd8\xde", "\xe0\xe9\xf6\xf8\xfe"},  // À É Ö Ø Þ
        {"\x8a\x8c\x8e\x9f", "\x9a\x9c\x9e\xff"},          // Š Œ Ž Ÿ
        {"\xd7\xdf\xbf\xf7", "\xd7\xdf\xbf\xf7"},          // × ß ¿ ÷
        {"0123456789", "0123456789"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LowerCaseAnsi(c.text), c.lower);
    }
}

TEST(LowerCaseAnsi, ChangesOnlyTheCapitalsAmongAllBytes) {
    std::string all;
    // Each byte value from 0 to 255 appears once, so a byte's index in the string equals its
    // value.
    for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
    const std::string lower = LowerCaseAnsi(all);
    ASSERT_EQ(lower.size(), all.size());
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        int expected = code;
        // The expected map is built here on its own terms. For example, 0xC0 expects 0xE0, 0xD7
        // stays 0xD7, and 0x8A expects 0x9A.
        if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
            expected = code + 0x20;
        if (code == 0x8A || code == 0x8C || code == 0x8E) expected = code + 0x10;
        if (code == 0x9F) expected = 0xFF;
        // The cast to unsigned char makes bytes above 127 compare as 128..255 rather than as
        // negative chars.
        EXPECT_EQ(static_cast<unsigned char>(lower[static_cast<size_t>(code)]), expected);
    }
    // Lowering a second time changes nothing, because no byte is lowered into another capital.
    EXPECT_EQ(LowerCaseAnsi(lower), lower);
}

}  // namespace
}  // namespace kestrune
