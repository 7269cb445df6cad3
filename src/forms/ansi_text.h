// 8-bit ANSI text (Windows-1252) as the program handles it everywhere.
#pragma once

#include <string>

namespace kestrune {

// Lower-cases by Windows-1252 rules, byte for byte, the same on every platform.
std::string LowerCaseAnsi(const std::string& text);

// Overwrites text's characters before emptying it, through a volatile
// pointer, so the compiler cannot leave the writes out as dead stores. For
// text that held a password.
void WipeText(std::string& text);

}  // namespace kestrune
