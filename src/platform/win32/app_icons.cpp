// The program's icon, loaded once for each size its windows need.
#include "platform/win32/app_icons.h"

#include "platform/win32/resources/resource_ids.h"

namespace kestrune {

namespace {

// Windows' own application icon stands in should the resource be missing,
// so that the tray icon is never blank.
HICON Fallback() { return LoadIconA(nullptr, IDI_APPLICATION); }

}  // namespace

AppIcons::~AppIcons() {
    for (auto& [pixels, icon] : sized_) DestroyIcon(icon);
}

HICON AppIcons::Standard() {
    if (!standard_) standard_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_KESTRUNE));
    if (!standard_) standard_ = Fallback();
    return standard_;
}

HICON AppIcons::Sized(int pixels) {
    auto found = sized_.find(pixels);
    if (found != sized_.end()) return found->second;
    HANDLE icon = LoadImageA(instance_, MAKEINTRESOURCEA(IDI_KESTRUNE), IMAGE_ICON, pixels, pixels,
                             LR_DEFAULTCOLOR);
    if (!icon) return Standard();
    sized_.emplace(pixels, static_cast<HICON>(icon));
    return static_cast<HICON>(icon);
}

}  // namespace kestrune
