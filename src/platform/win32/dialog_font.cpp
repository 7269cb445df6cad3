// The controls' font, made once for each DPI.
#include "platform/win32/dialog_font.h"

#include <string_view>

#include "platform/win32/dpi.h"

namespace kestrune {

namespace {

// The forms were laid out in MS Sans Serif 8 pt. Microsoft Sans Serif is its
// TrueType twin and scales cleanly; Wine ships the former.
constexpr const char* kFaces[] = {"Microsoft Sans Serif", "MS Sans Serif"};

HFONT StockGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The font only if the system really has that face, not a substitute.
HFONT CreateFace(const char* face, int points, UINT dpi) {
    LOGFONTA wanted{};
    wanted.lfHeight = -MulDiv(points, static_cast<int>(dpi), 72);
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfQuality = CLEARTYPE_QUALITY;
    // The faces are short constants; the zeroed rest of the field ends the name.
    std::string_view(face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&wanted);
    if (!font) return nullptr;
    char actual[LF_FACESIZE] = {};
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    GetTextFaceA(screen, LF_FACESIZE, actual);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    if (lstrcmpiA(actual, face) == 0) return font;
    DeleteObject(font);
    return nullptr;
}

// The stock font is sized for the system DPI and the design's points; a
// window on a monitor of another DPI, or another size, needs it scaled.
HFONT CreateGuiFontFor(int points, UINT dpi) {
    for (const char* face : kFaces)
        if (HFONT font = CreateFace(face, points, dpi)) return font;
    LOGFONTA font{};
    if (!GetObjectA(StockGuiFont(), sizeof(font), &font)) return nullptr;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi) * points,
                           static_cast<int>(SystemDpi()) * DialogFonts::kDesignPoints);
    return CreateFontIndirectA(&font);
}

}  // namespace

DialogFonts::~DialogFonts() {
    for (auto& [dpi, font] : fonts_) DeleteObject(font);
}

HFONT DialogFonts::ForDpi(UINT dpi) {
    auto found = fonts_.find(dpi);
    if (found != fonts_.end()) return found->second;
    HFONT font = CreateGuiFontFor(points_, dpi);
    if (!font) return StockGuiFont();
    fonts_.emplace(dpi, font);
    return font;
}

}  // namespace kestrune
