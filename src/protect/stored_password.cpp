// The password as stored: three passes of the cipher, and what survives them.
#include "protect/stored_password.h"

#include "protect/cipher.h"
#include "protect/cipher_keys.h"
#include "protect/settings.h"

namespace kestrune {

void EncipherForStorage(CipherWindow& window, const std::string& plain) {
    Control& text1 = window.CipherOutput();
    text1.SetText(plain);
    for (const char* key : kCipherKeys) window.Crypt(text1.Text(), key);
}

void DecipherFromStorage(CipherWindow& window) {
    Control& text1 = window.CipherOutput();
    for (const char* key : kCipherKeys) window.DeCrypt(text1.Text(), key);
}

void StorePassword(Runtime& runtime, CipherWindow& window, const std::string& plain) {
    EncipherForStorage(window, plain);
    runtime.SaveSetting(kSettingPassword, window.CipherOutput().Text());
}

bool CanBeTyped(const std::string& password) {
    if (password.size() > kPasswordMaxLength) return false;
    for (const char byte : password) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool SurvivesStorage(const std::string& plain) {
    std::string text = plain;
    for (const char* key : kCipherKeys)
        text = CipherPass(text, FoldKey(key), CipherDirection::Encipher);
    // A NUL would end the stored text early.
    if (text.find('\0') != std::string::npos) return false;
    for (const char* key : kCipherKeys)
        text = CipherPass(text, FoldKey(key), CipherDirection::Decipher);
    return text == plain;
}

}  // namespace kestrune
