#include "platform/win32/dialog_font.h"

#include "platform/win32/dpi.h"

namespace kestrune {

namespace {

HFONT StockGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The stock font is sized for the system DPI; a window on a monitor of
// another DPI needs it scaled.
HFONT CreateGuiFontFor(UINT dpi) {
    LOGFONTA font{};
    if (!GetObjectA(StockGuiFont(), sizeof(font), &font)) return nullptr;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return CreateFontIndirectA(&font);
}

}  // namespace

DialogFonts::~DialogFonts() {
    for (auto& [dpi, font] : fonts_) DeleteObject(font);
}

HFONT DialogFonts::ForDpi(UINT dpi) {
    auto found = fonts_.find(dpi);
    if (found != fonts_.end()) return found->second;
    HFONT font = CreateGuiFontFor(dpi);
    if (!font) return StockGuiFont();
    fonts_.emplace(dpi, font);
    return font;
}

}  // namespace kestrune
