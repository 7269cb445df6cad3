// 8-bit ANSI text (Windows-1252) as the program handles it everywhere.
#pragma once

#include <cstddef>
#include <string>

namespace kestrune {

// Lower-cases by Windows-1252 rules, byte for byte, the same on every platform.
std::string LowerCaseAnsi(const std::string& text);
// The same in place; true when any byte changed.
bool LowerCaseAnsiInPlace(char* bytes, std::size_t size);

}  // namespace kestrune
