// Which designed controls become native windows, and in which order.
#include "forms/control_order.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace kestrune {

namespace {

struct OrderKey {
    int tabIndex;
    int beforeThatControl;  // 0: placed just before the control with that tab index
    std::size_t designIndex;

    bool operator<(const OrderKey& other) const {
        return std::tie(tabIndex, beforeThatControl, designIndex) <
               std::tie(other.tabIndex, other.beforeThatControl, other.designIndex);
    }
};

}  // namespace

bool HasNativeWindow(const ControlDesign& design) {
    return design.kind != ControlKind::Timer && design.kind != ControlKind::MenuItem;
}

bool TakesFocus(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::TextBox ||
           kind == ControlKind::CheckBox || kind == ControlKind::OptionButton;
}

std::vector<std::size_t> NativeCreationOrder(const std::vector<const ControlDesign*>& designs) {
    std::vector<OrderKey> keys;
    std::vector<std::size_t> frames;
    int nextTabIndex = INT_MAX;
    // Backwards, so each control knows the tab index of the next one after it.
    for (std::size_t index = designs.size(); index-- > 0;) {
        const ControlDesign& design = *designs[index];
        if (!HasNativeWindow(design)) continue;
        if (design.kind == ControlKind::Frame) {
            frames.insert(frames.begin(), index);
        } else if (design.tabIndex >= 0) {
            keys.push_back({design.tabIndex, 1, index});
            nextTabIndex = design.tabIndex;
        } else {
            keys.push_back({nextTabIndex, 0, index});
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::size_t> order;
    order.reserve(keys.size() + frames.size());
    for (const OrderKey& key : keys) order.push_back(key.designIndex);
    order.insert(order.end(), frames.begin(), frames.end());
    return order;
}

}  // namespace kestrune
