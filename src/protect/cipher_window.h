// The cipher as a window offers it: Crypt and DeCrypt leave their result in
// the window's hidden text box txtCipher, where the caller reads it.
#pragma once

#include <string>

#include "forms/control.h"

namespace kestrune {

class CipherWindow {
public:
    virtual ~CipherWindow() = default;

    // The key is only read: callers never see it replaced by its folded number.
    void Crypt(const std::string& text, const std::string& key);
    void DeCrypt(const std::string& text, const std::string& key);

    virtual Control& CipherOutput() = 0;
};

}  // namespace kestrune
