// Lower-casing by Windows-1252 rules.
#include "forms/ansi_text.h"

#include <cstddef>

namespace kestrune {

namespace {

// ASCII and Latin-1 capitals sit 0x20 below their small letters, so 'A' (0x41) gives 0x61. Four
// capitals in 0x80..0x9F pair irregularly and are listed one by one, and every other byte comes
// back unchanged.
unsigned char LowerCaseByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // Latin-1 capitals À..Þ, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A:
            return 0x9A;  // Š
        case 0x8C:
            return 0x9C;  // Œ
        case 0x8E:
            return 0x9E;  // Ž
        case 0x9F:
            return 0xFF;  // Ÿ
        default:
            return c;
    }
}

}  // namespace

std::string LowerCaseAnsi(const std::string& text) {
    std::string lower = text;
    LowerCaseAnsiInPlace(lower.data(), lower.size());
    return lower;
}

// Lower-cases each of size bytes and reports whether any byte differed, so a caller can skip a
// change notice when nothing changed.
bool LowerCaseAnsiInPlace(char* bytes, std::size_t size) {
    bool changed = false;
    for (std::size_t i = 0; i < size; ++i) {
        const auto lower = static_cast<char>(LowerCaseByte(static_cast<unsigned char>(bytes[i])));
        changed = changed || lower != bytes[i];
        bytes[i] = lower;
    }
    return changed;
}

}  // namespace kestrune
