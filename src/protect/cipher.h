// The program's own text cipher: each character code is shifted by an
// amount that depends on the key and on the character's position.
#pragma once

#include <string>
#include <string_view>

#include "forms/secret_text.h"

namespace kestrune {

enum class CipherDirection { Encipher, Decipher };

// The key folded to a number: the sum of its character codes over 60, rounded down.
int FoldKey(const std::string& key);

// One pass over text into output. A character whose shifted code falls
// outside 0..255 is left out, and the characters after it keep the positions
// they had. Either side may be the plain password, so both are secret.
void CipherPass(std::string_view text, int foldedKey, CipherDirection direction,
                SecretText& output);

}  // namespace kestrune
