// The room a native control needs for its text: see text_room.h.
#include "platform/win32/text_room.h"

#include <algorithm>

namespace kestrune {

NeededRoom NeededSize(ControlKind kind, TextExtent text, ControlMetrics metrics) {
    switch (kind) {
        case ControlKind::Button:
            // The edge, then a pixel between it and the focus rectangle, and
            // the rectangle's own pixel, on each side.
            return {text.width + 2 * (metrics.edgeX + 2), text.height + 2 * metrics.edgeY};
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            return {metrics.checkBox + text.averageCharWidth / 2 + text.width,
                    std::max(metrics.checkBox, text.height)};
        case ControlKind::TextBox:
            return {0, text.height + 2 * metrics.edgeY};
        case ControlKind::Label:
            return {text.width, text.height};
        default:
            return {0, 0};
    }
}

}  // namespace kestrune
