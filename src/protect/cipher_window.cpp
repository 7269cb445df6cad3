// Crypt and DeCrypt as a window offers them, into its hidden txtCipher.
#include "protect/cipher_window.h"

#include "protect/cipher.h"

namespace kestrune {

void CipherWindow::Crypt(const std::string& text, const std::string& key) {
    CipherOutput().SetText(CipherPass(text, FoldKey(key), CipherDirection::Encipher));
}

void CipherWindow::DeCrypt(const std::string& text, const std::string& key) {
    CipherOutput().SetText(CipherPass(text, FoldKey(key), CipherDirection::Decipher));
}

}  // namespace kestrune
