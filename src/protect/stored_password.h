// The password as it is stored: three passes of the cipher, one per key,
// done through a window's Crypt and DeCrypt and its hidden txtCipher.
#pragma once

#include <string>
#include <string_view>

#include "forms/runtime.h"
#include "protect/cipher_window.h"

namespace kestrune {

// Enciphers plain for storage; the result is left in window's txtCipher.
void EncipherForStorage(CipherWindow& window, std::string_view plain);

// Deciphers what window's txtCipher holds; the result is left in txtCipher.
void DecipherFromStorage(CipherWindow& window);

// Enciphers plain and writes it under "Password"; raises a RuntimeError when refused.
void StorePassword(Runtime& runtime, CipherWindow& window, std::string_view plain);

// Whether someone can type password into the prompt: the prompt takes at
// most kPasswordMaxLength characters, and no control characters.
bool CanBeTyped(std::string_view password);

// Whether plain comes back unchanged after being stored and read again.
bool SurvivesStorage(std::string_view plain);

}  // namespace kestrune
