// Growing a layout for its text: see grown_layout.h.
#include "forms/grown_layout.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace kestrune {

namespace {

// The ranges are half-open, so edges that only touch do not overlap: [0,10) and [10,20) give
// false.
bool Overlap(int aStart, int aEnd, int bStart, int bEnd) { return aStart < bEnd && bStart < aEnd; }

// How far each item moves along one axis. Items are taken in the order of
// their design start, those sharing a start together, so every item that
// comes before one is settled first: an item moves as far as the end of the
// furthest-moved and -grown item before it in its band, and those sharing
// its start move with it.
template <typename Start, typename End, typename BandStart, typename BandEnd>
std::vector<int> Shifts(const std::vector<LayoutItem>& items, const std::vector<int>& growth,
                        Start start, End end, BandStart bandStart, BandEnd bandEnd) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps items that share a start in their input order, and the loop below relies
    // on those items lying next to each other.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return start(items[a].design) < start(items[b].design);
    });
    std::vector<int> shift(items.size(), 0);
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first;
        // [first, last) is the group of items with the same start along this axis.
        while (last < order.size() &&
               start(items[order[last]].design) == start(items[order[first]].design))
            ++last;
        int moved = 0;
        for (std::size_t k = first; k < last; ++k) {
            const Rect& item = items[order[k]].design;
            // Containers never move. They are also skipped below as items that come earlier, so a
            // frame's growth pushes nothing.
            if (items[order[k]].container) continue;
            for (std::size_t j = 0; j < first; ++j) {
                const std::size_t before = order[j];
                const Rect& earlier = items[before].design;
                // Only an earlier item that ends at or before this item's start counts, so items
                // that overlap along the axis do not push each other.
                if (items[before].container || end(earlier) > start(item)) continue;
                if (!Overlap(bandStart(earlier), bandEnd(earlier), bandStart(item), bandEnd(item)))
                    continue;
                // For example, A spans 0..50 and grows by 20, and B starts at 60 in the same row,
                // so B shifts by 20. C at 100 in that row gets the larger of A's 0+20 and B's
                // 20+0, which is 20.
                moved = std::max(moved, shift[before] + growth[before]);
            }
        }
        // Every item in the group takes the same shift, so a shared left (or top) edge stays
        // shared.
        for (std::size_t k = first; k < last; ++k)
            if (!items[order[k]].container) shift[order[k]] = moved;
        first = last;
    }
    return shift;
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

GrownLayout GrowToFit(const std::vector<LayoutItem>& items, int clientWidth, int clientHeight) {
    const std::size_t count = items.size();
    std::vector<int> growWidth(count, 0), growHeight(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (items[i].container) continue;
        // Growth is never negative, and an item whose needed size is 0 or already fits gets 0.
        // Containers get no growth here; they grow later from what they hold.
        growWidth[i] = std::max(0, items[i].neededWidth - items[i].design.Width());
        growHeight[i] = std::max(0, items[i].neededHeight - items[i].design.Height());
    }
    // Horizontal shifts move along left/right, and the items' vertical extents decide who shares a
    // row. The vertical pass swaps the two axes.
    const std::vector<int> shiftX = Shifts(
        items, growWidth, [](const Rect& r) { return r.left; },
        [](const Rect& r) { return r.right; }, [](const Rect& r) { return r.top; },
        [](const Rect& r) { return r.bottom; });
    const std::vector<int> shiftY = Shifts(
        items, growHeight, [](const Rect& r) { return r.top; },
        [](const Rect& r) { return r.bottom; }, [](const Rect& r) { return r.left; },
        [](const Rect& r) { return r.right; });

    GrownLayout layout;
    layout.rects.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& d = items[i].design;
        // Each rectangle is its design moved by its shift, with its right and bottom pushed out by
        // its growth.
        layout.rects[i] =
            Rect{d.left + shiftX[i], d.top + shiftY[i], d.right + shiftX[i] + growWidth[i],
                 d.bottom + shiftY[i] + growHeight[i]};
    }
    // A container keeps its right and bottom margins around what it holds,
    // and the form its own around everything.
    const auto keepMargins = [&](const Rect& outer, auto holds) {
        // Starting at the outer left and top means a container holding nothing keeps its design
        // size.
        int designRight = outer.left, designBottom = outer.top;
        int right = outer.left, bottom = outer.top;
        for (std::size_t i = 0; i < count; ++i) {
            if (!holds(i)) continue;
            designRight = std::max(designRight, items[i].design.right);
            designBottom = std::max(designBottom, items[i].design.bottom);
            right = std::max(right, layout.rects[i].right);
            bottom = std::max(bottom, layout.rects[i].bottom);
        }
        // For example, a frame with right edge 200 whose held items reach 180 in design keeps a
        // margin of 20. If they now reach 230, it grows to 250. The max keeps it from ever
        // shrinking.
        return Rect{outer.left, outer.top, std::max(outer.right, right + outer.right - designRight),
                    std::max(outer.bottom, bottom + outer.bottom - designBottom)};
    };
    for (std::size_t c = 0; c < count; ++c) {
        if (!items[c].container) continue;
        const Rect& frame = items[c].design;
        const Rect grown = keepMargins(
            frame, [&](std::size_t i) { return i != c && Within(items[i].design, frame); });
        layout.rects[c].right = grown.right;
        layout.rects[c].bottom = grown.bottom;
    }
    const Rect form =
        keepMargins(Rect{0, 0, clientWidth, clientHeight}, [](std::size_t) { return true; });
    layout.clientWidth = form.right;
    layout.clientHeight = form.bottom;
    return layout;
}

}  // namespace kestrune
