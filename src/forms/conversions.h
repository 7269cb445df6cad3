// The form runtime's conversions between text and Boolean or numbers, used
// for the stored options. A text that does not convert raises a RuntimeError.
#pragma once

#include <cstdint>
#include <string>

namespace kestrune {

std::string BooleanToText(bool value);  // "True" or "False"

// "True"/"False" in any case, or a number (non-zero is true); anything else
// is a type mismatch.
bool TextToBoolean(const std::string& text);

// A number rounded half to even; out of range is an overflow, anything else
// that is not a number a type mismatch.
std::int16_t TextToInteger(const std::string& text);
// The same, for a 32-bit number.
std::int32_t TextToLong(const std::string& text);

}  // namespace kestrune
