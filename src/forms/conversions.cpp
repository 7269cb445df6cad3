// Text to Boolean and to numbers, and back, as the stored options need.
#include "forms/conversions.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "forms/ansi_text.h"
#include "forms/runtime_error.h"

namespace kestrune {

namespace {

// Only spaces are stripped, not tabs: "  12 " gives "12", and an empty or all-space text gives "".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with an optional fraction, an optional exponent; nothing else.
bool LooksNumeric(const std::string& text) {
    // Digits before and after the point count together, so ".5" and "5." pass but "." does not;
    // "1e" fails because an exponent needs a digit, and any trailing character fails.
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

std::optional<double> ParseNumber(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (!LooksNumeric(trimmed)) return std::nullopt;
    // from_chars takes no '+' and ignores the locale, so "3.5" reads the same everywhere.
    const size_t start = trimmed[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(trimmed.data() + start, trimmed.data() + trimmed.size(), value);
    // An out-of-range result becomes HUGE_VAL, which RoundedWithin rejects as not finite, so it is
    // reported as Overflow rather than Type mismatch.
    if (error == std::errc::result_out_of_range) return HUGE_VAL;
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string BooleanToText(bool value) { return value ? "True" : "False"; }

bool TextToBoolean(const std::string& text) {
    const std::string word = LowerCaseAnsi(Trimmed(text));
    if (word == "true") return true;
    if (word == "false") return false;
    // The untrimmed text is passed on because ParseNumber trims it: "0" gives false, while " -2.5"
    // gives true.
    const auto number = ParseNumber(text);
    if (!number) throw RuntimeError(kErrTypeMismatch, "Type mismatch");
    return *number != 0.0;
}

namespace {

double RoundedWithin(const std::string& text, double lowest, double highest) {
    const auto number = ParseNumber(text);
    if (!number) throw RuntimeError(kErrTypeMismatch, "Type mismatch");
    // Half to even: "2.5" gives 2 and "3.5" gives 4.
    const double rounded = std::nearbyint(*number);  // default rounding mode: half to even
    // The range is checked on the double before the cast, because casting an out-of-range value to
    // an integer type is undefined. "32767.5" rounds to 32768 and overflows an Integer; "32766.5"
    // rounds to 32766.
    if (!std::isfinite(rounded) || rounded < lowest || rounded > highest)
        throw RuntimeError(kErrOverflow, "Overflow");
    return rounded;
}

}  // namespace

std::int16_t TextToInteger(const std::string& text) {
    return static_cast<std::int16_t>(RoundedWithin(text, INT16_MIN, INT16_MAX));
}

std::int32_t TextToLong(const std::string& text) {
    return static_cast<std::int32_t>(RoundedWithin(text, INT32_MIN, INT32_MAX));
}

}  // namespace kestrune
