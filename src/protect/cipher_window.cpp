// Crypt and DeCrypt as a window offers them, into its hidden txtCipher.
#include "protect/cipher_window.h"

#include "protect/cipher.h"

namespace kestrune {

void CipherWindow::Crypt(std::string_view text, const std::string& key) {
    SecretText output;
    CipherPass(text, FoldKey(key), CipherDirection::Encipher, output);
    CipherOutput().SetText(output.View());
}

void CipherWindow::DeCrypt(std::string_view text, const std::string& key) {
    SecretText output;
    CipherPass(text, FoldKey(key), CipherDirection::Decipher, output);
    CipherOutput().SetText(output.View());
}

}  // namespace kestrune
