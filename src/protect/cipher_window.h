// The cipher as a window offers it: Crypt and DeCrypt leave their result in
// the window's hidden text box txtCipher, where the caller reads it.
#pragma once

#include <string>
#include <string_view>

#include "forms/control.h"

namespace kestrune {

class CipherWindow {
public:
    virtual ~CipherWindow() = default;

    // The key is only read: callers never see it replaced by its folded number.
    void Crypt(std::string_view text, const std::string& key);
    void DeCrypt(std::string_view text, const std::string& key);

    virtual Control& CipherOutput() = 0;
};

}  // namespace kestrune
