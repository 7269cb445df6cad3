// The password as stored: three passes of the cipher, and what survives them.
#include "protect/stored_password.h"

#include <string>
#include <utility>

#include "protect/cipher.h"
#include "protect/cipher_keys.h"
#include "protect/settings.h"

namespace kestrune {

namespace {

// A pass with each key in turn.
SecretText Passes(std::string_view text, CipherDirection direction) {
    SecretText result(text);
    SecretText passed;
    for (const char* key : kCipherKeys) {
        CipherPass(result.View(), FoldKey(key), direction, passed);
        std::swap(result, passed);
    }
    return result;
}

}  // namespace

SecretText EncipherForStorage(std::string_view plain) {
    return Passes(plain, CipherDirection::Encipher);
}

SecretText DecipherFromStorage(std::string_view stored) {
    return Passes(stored, CipherDirection::Decipher);
}

void StorePassword(Runtime& runtime, std::string_view plain) {
    runtime.SaveSetting(kSettingPassword, std::string(EncipherForStorage(plain).View()));
}

bool CanBeTyped(std::string_view password) {
    if (password.size() > kPasswordMaxLength) return false;
    for (const char byte : password) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool SurvivesStorage(std::string_view plain) {
    const SecretText stored = EncipherForStorage(plain);
    // A NUL would end the stored text early.
    if (stored.View().find('\0') != std::string_view::npos) return false;
    return DecipherFromStorage(stored.View()).View() == plain;
}

}  // namespace kestrune
