// The font of every control: MS Sans Serif 8 pt (or the default GUI font), the
// font the forms' layouts were designed with, made once for each DPI. Another
// size is for tests of the layout with a larger font.
#pragma once

#include <map>

#include "platform/win32/windows_api.h"

namespace kestrune {

class DialogFonts {
public:
    static constexpr int kDesignPoints = 8;

    explicit DialogFonts(int points = kDesignPoints) : points_(points) {}
    ~DialogFonts();
    DialogFonts(const DialogFonts&) = delete;
    DialogFonts& operator=(const DialogFonts&) = delete;

    HFONT ForDpi(UINT dpi);

private:
    int points_;
    std::map<UINT, HFONT> fonts_;
};

}  // namespace kestrune
