// The password as stored: three passes of the cipher, and what survives them.
#include "protect/stored_password.h"

#include <utility>

#include "protect/cipher.h"
#include "protect/cipher_keys.h"
#include "protect/settings.h"

namespace kestrune {

void EncipherForStorage(CipherWindow& window, std::string_view plain) {
    Control& text1 = window.CipherOutput();
    text1.SetText(plain);
    for (const char* key : kCipherKeys) window.Crypt(text1.Text(), key);
}

void DecipherFromStorage(CipherWindow& window) {
    Control& text1 = window.CipherOutput();
    for (const char* key : kCipherKeys) window.DeCrypt(text1.Text(), key);
}

void StorePassword(Runtime& runtime, CipherWindow& window, std::string_view plain) {
    EncipherForStorage(window, plain);
    runtime.SaveSetting(kSettingPassword, std::string(window.CipherOutput().Text()));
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
    SecretText text(plain);
    SecretText passed;
    const auto pass = [&](const char* key, CipherDirection direction) {
        CipherPass(text.View(), FoldKey(key), direction, passed);
        std::swap(text, passed);
    };
    for (const char* key : kCipherKeys) pass(key, CipherDirection::Encipher);
    // A NUL would end the stored text early.
    if (text.View().find('\0') != std::string_view::npos) return false;
    for (const char* key : kCipherKeys) pass(key, CipherDirection::Decipher);
    return text.View() == plain;
}

}  // namespace kestrune
