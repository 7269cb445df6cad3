// The cipher as a window offers it: Crypt and DeCrypt leave their result in
// the window's hidden text box Text1, where the caller reads it.
#pragma once

#include <string>

#include "platform/control.h"

namespace kestrune {

class CipherWindow {
public:
    virtual ~CipherWindow() = default;

    // The key is only read: callers never see it replaced by its folded number.
    void Crypt(const std::string& texti, const std::string& salasana);
    void DeCrypt(const std::string& texti, const std::string& salasana);

    virtual Control& CipherOutput() = 0;
};

}  // namespace kestrune
