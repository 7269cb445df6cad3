/*
 * Finds the DPI a form fits the monitor at, trying lower DPIs one at a time.
 */
#include "platform/qt/form_dpi.h"

#include "forms/twips.h"

namespace kestrune {

int DpiThatFits(int dpi, int widthTwips, int heightTwips, int framePixels, const Rect& monitor) {
    const auto fits = [&](int at) {
        return TwipsToPixels(widthTwips, at) + 2 * framePixels <= monitor.Width() &&
               TwipsToPixels(heightTwips, at) + 2 * framePixels <= monitor.Height();
    };
    // A dpi already at or below kLowestDpi is returned unchanged, whether it fits or not.
    int fitting = dpi;
    while (fitting > kLowestDpi && !fits(fitting)) --fitting;
    return fitting;
}

}  // namespace kestrune
