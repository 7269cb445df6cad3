// The password as it is stored: three passes of the cipher, one per key,
// each into locked memory that is wiped when it goes.
#pragma once

#include <string_view>

#include "forms/runtime.h"
#include "forms/secret_text.h"

namespace kestrune {

// The stored form of plain.
SecretText EncipherForStorage(std::string_view plain);

// The plain password from its stored form.
SecretText DecipherFromStorage(std::string_view stored);

// Enciphers plain and writes it under "Password"; raises a RuntimeError when refused.
void StorePassword(Runtime& runtime, std::string_view plain);

// Whether someone can type password into the prompt: the prompt takes at
// most kPasswordMaxLength characters, and no control characters.
bool CanBeTyped(std::string_view password);

// Whether plain comes back unchanged after being stored and read again.
bool SurvivesStorage(std::string_view plain);

}  // namespace kestrune
