/*
 * Helpers for the program tests. StoredForm enciphers a plain password once per key in
 * kCipherKeys, each pass taking the previous pass's output, to give the value start-up reads. The
 * pointer checks push the simulated user to each screen corner and read where the simulated screen
 * left the pointer.
 */
#include <gtest/gtest.h>

#include "sim_machine.h"

#include <algorithm>

#include "protect/cipher.h"
#include "protect/cipher_keys.h"

namespace kestrune::testing {

std::string StoredForm(const std::string& plain) {
    std::string text = plain;
    SecretText passed;
    for (const char* key : kCipherKeys) {
        CipherPass(text, FoldKey(key), CipherDirection::Encipher, passed);
        text = passed.View();
    }
    return text;
}

namespace {

constexpr Point kCorners[] = {{0, 0},
                              {sim::SimScreen::kWidth - 1, 0},
                              {0, sim::SimScreen::kHeight - 1},
                              {sim::SimScreen::kWidth - 1, sim::SimScreen::kHeight - 1}};

}  // namespace

bool ProgramTest::PointerReachesScreenCorners() {
    for (Point corner : kCorners) {
        m.user.MovePointer(corner);
        if (!(m.screen.Pointer() == corner)) return false;
    }
    return true;
}

std::vector<std::string> ProgramTest::LastInputTo(WindowHandle window, std::size_t count) const {
    const std::vector<std::string> all = m.screen.InputTo(window);
    // Takes the last min(count, size) entries. With 5 inputs, count 3 gives the last 3, and count
    // 9 gives all 5 without stepping before begin.
    return {all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
}

bool ProgramTest::PointerHeldIn(const Rect& rect) {
    for (Point corner : kCorners) {
        m.user.MovePointer(corner);
        const Point at = m.screen.Pointer();
        if (!rect.Contains(at.x, at.y)) return false;
    }
    return true;
}

}  // namespace kestrune::testing
