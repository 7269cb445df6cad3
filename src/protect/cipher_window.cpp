#include "protect/cipher_window.h"

#include "protect/cipher.h"

namespace kestrune {

void CipherWindow::Crypt(const std::string& texti, const std::string& salasana) {
    CipherOutput().SetText(CipherPass(texti, FoldKey(salasana), CipherDirection::Encipher));
}

void CipherWindow::DeCrypt(const std::string& texti, const std::string& salasana) {
    CipherOutput().SetText(CipherPass(texti, FoldKey(salasana), CipherDirection::Decipher));
}

}  // namespace kestrune
