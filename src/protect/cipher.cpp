// The program's own shift cipher, one pass at a time.
#include "protect/cipher.h"

#include <array>

namespace kestrune {

namespace {

struct Shift {
    int offset;
    bool add;
};

// Position class 0..5 -> offset and direction. Every stored password was
// enciphered with this table: changing any entry makes them all unreadable.
constexpr std::array<Shift, 6> kShiftTable{{
    {3, true},   // class 0: every sixth character
    {5, false},  // class 1
    {2, true},   // class 2
    {7, false},  // class 3
    {4, true},   // class 4
    {1, false},  // class 5
}};

}  // namespace

int FoldKey(const std::string& key) {
    long sum = 0;
    for (const char c : key) sum += static_cast<unsigned char>(c);
    return static_cast<int>(sum / 60);
}

void CipherPass(std::string_view text, int foldedKey, CipherDirection direction,
                SecretText& output) {
    output.Resize(text.size());
    std::size_t written = 0;
    int positionClass = 0;
    for (const char byte : text) {
        const int c = static_cast<unsigned char>(byte);
        positionClass = (positionClass + 1) % 6;
        const Shift shift = kShiftTable[static_cast<size_t>(positionClass)];
        const bool add = direction == CipherDirection::Encipher ? shift.add : !shift.add;
        const int amount = foldedKey - shift.offset;
        int code = add ? c + amount : c - amount;
        code += direction == CipherDirection::Encipher ? positionClass : -positionClass;
        if (code < 0 || code > 255) continue;
        output.Data()[written++] = static_cast<char>(static_cast<unsigned char>(code));
    }
    output.Resize(written);
}

}  // namespace kestrune
