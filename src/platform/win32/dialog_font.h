// The font of every control: MS Sans Serif 8 pt (or the default GUI font), the
// font the forms' layouts were designed with, made once for each DPI.
#pragma once

#include <map>

#include "platform/win32/windows_api.h"

namespace kestrune {

class DialogFonts {
public:
    DialogFonts() = default;
    ~DialogFonts();
    DialogFonts(const DialogFonts&) = delete;
    DialogFonts& operator=(const DialogFonts&) = delete;

    HFONT ForDpi(UINT dpi);

private:
    std::map<UINT, HFONT> fonts_;
};

}  // namespace kestrune
