// The program's own text cipher: each character code is shifted by an
// amount that depends on the key and on the character's position.
#pragma once

#include <string>

namespace kestrune {

enum class CipherDirection { Encipher, Decipher };

// The key folded to a number: the sum of its character codes over 60, rounded down.
int FoldKey(const std::string& key);

// One pass over text. A character whose shifted code falls outside 0..255
// is left out, and the characters after it keep the positions they had.
std::string CipherPass(const std::string& text, int foldedKey, CipherDirection direction);

}  // namespace kestrune
