/*
 * Plain rules for the X11 desktop, with no X calls of their own: they turn hotkey virtual keys and
 * modifier bits into X keysyms and masks, spread a chord over the lock combinations a key grab
 * must cover, read Xft.dpi from the resource text, pick the XInput 2 devices a trap grabs, and fit
 * the desktop's work area to one monitor. Each takes plain values and returns plain values, so the
 * callers that talk to the server only act on what comes back.
 */
#include "platform/x11/x11_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <system_error>

#include "forms/twips.h"

namespace kestrune {

namespace {

constexpr std::uint32_t kVkF1 = 0x70;
constexpr std::uint32_t kVkF12 = 0x7B;
constexpr std::uint32_t kKeysymF1 = 0xFFBE;
constexpr std::uint32_t kKeysymLowerA = 0x61;
constexpr int kDefaultDpi = 96;
constexpr int kHighestDpi = 480;

}  // namespace

std::uint32_t KeysymOfVirtualKey(std::uint32_t virtualKey) {
    // Uppercase letter keys give lowercase keysyms: 'C' gives kKeysymLowerA + 2; digit keys
    // already equal their keysyms.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return kKeysymLowerA + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    // F1 to F12 run in order in both numberings, so the offset carries over: F5 is kVkF1 + 4,
    // giving kKeysymF1 + 4.
    if (virtualKey >= kVkF1 && virtualKey <= kVkF12) return kKeysymF1 + (virtualKey - kVkF1);
    return 0;
}

std::uint16_t XModifiersOf(std::uint32_t hotkeyModifiers) {
    std::uint16_t modifiers = 0;
    if (hotkeyModifiers & 1) modifiers |= kXMod1Mask;
    if (hotkeyModifiers & 2) modifiers |= kXControlMask;
    if (hotkeyModifiers & 4) modifiers |= kXShiftMask;
    if (hotkeyModifiers & 8) modifiers |= kXMod4Mask;
    return modifiers;
}

std::array<std::uint16_t, 4> WithLockVariants(std::uint16_t modifiers) {
    // Locks are stripped first, so a chord passed in with NumLock still yields four distinct
    // masks: Ctrl+Alt (12) gives 12, 14, 28 and 30.
    const std::uint16_t bare = WithoutLocks(modifiers);
    return {bare, static_cast<std::uint16_t>(bare | kXLockMask),
            static_cast<std::uint16_t>(bare | kXMod2Mask),
            static_cast<std::uint16_t>(bare | kXLockMask | kXMod2Mask)};
}

// A state of 0x11C (button 1 down with Ctrl, Alt and NumLock) gives 12, matching the grab made for
// Ctrl+Alt.
std::uint16_t WithoutLocks(std::uint16_t state) {
    // The low eight bits are the modifiers; above them the pointer buttons.
    return static_cast<std::uint16_t>(state & 0xFF & ~(kXLockMask | kXMod2Mask));
}

int DpiFromResources(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    int dpi = kDefaultDpi;
    // The loop never stops early, so the last valid Xft.dpi line wins; a line that fails a check
    // keeps the value before it.
    while (std::getline(lines, line)) {
        static constexpr std::string_view kName = "Xft.dpi:";
        if (line.compare(0, kName.size(), kName) != 0) continue;
        // The resources write a decimal point whatever the locale, and Qt sets
        // the C library's locale from the session's: from_chars ignores it.
        std::string_view value(line);
        // Blanks after the name are skipped; an all-blank value makes find_first_not_of return
        // npos, clamped to the size, leaving an empty view that from_chars rejects.
        value.remove_prefix(std::min(value.find_first_not_of(" \t", kName.size()), value.size()));
        if (!value.empty() && value.front() == '+') value.remove_prefix(1);
        double read = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), read);
        if (error != std::errc{}) continue;
        const std::string_view rest = value.substr(static_cast<std::size_t>(end - value.data()));
        // Anything but blanks after the number rejects the line: "96.5 " is read, "96x" is not.
        if (rest.find_first_not_of(" \t") != std::string_view::npos) continue;
        // Written negated so a NaN, which fails every comparison, is rejected too; 96.5 rounds to
        // 97.
        if (!(read >= kLowestDpi && read <= kHighestDpi)) continue;
        dpi = static_cast<int>(std::lround(read));
    }
    return dpi;
}

std::vector<std::uint16_t> TouchDevicesToGrab(const std::vector<InputDeviceFacts>& devices) {
    constexpr std::uint16_t kSlavePointer = 3;
    constexpr std::uint16_t kSlaveKeyboard = 4;
    constexpr std::uint16_t kFloatingSlave = 5;
    std::vector<std::uint16_t> grabbed;
    for (const InputDeviceFacts& device : devices) {
        const bool physical = device.use == kSlavePointer || device.use == kSlaveKeyboard ||
                              device.use == kFloatingSlave;
        if (physical && device.touch) grabbed.push_back(device.id);
    }
    return grabbed;
}

std::vector<InputDeviceFacts> OtherMasters(const std::vector<InputDeviceFacts>& devices,
                                           std::uint16_t corePointer) {
    constexpr std::uint16_t kMasterPointer = 1;
    constexpr std::uint16_t kMasterKeyboard = 2;
    std::uint16_t coreKeyboard = 0;
    // Masters list their paired master as attachment; if corePointer is not listed as a master
    // pointer, coreKeyboard stays 0 and only corePointer is left out.
    for (const InputDeviceFacts& device : devices)
        if (device.id == corePointer && device.use == kMasterPointer)
            coreKeyboard = device.attachment;
    std::vector<InputDeviceFacts> others;
    for (const InputDeviceFacts& device : devices) {
        const bool master = device.use == kMasterPointer || device.use == kMasterKeyboard;
        if (master && device.id != corePointer && device.id != coreKeyboard)
            others.push_back(device);
    }
    return others;
}

Rect WorkAreaOn(const Rect& monitor, const std::optional<Rect>& desktopWorkArea) {
    if (!desktopWorkArea) return monitor;
    // Monitor 0,0,1920,1080 with a work area of 0,32,3840,1080 gives 0,32,1920,1080.
    const Rect area{std::max(monitor.left, desktopWorkArea->left),
                    std::max(monitor.top, desktopWorkArea->top),
                    std::min(monitor.right, desktopWorkArea->right),
                    std::min(monitor.bottom, desktopWorkArea->bottom)};
    // Panels and docks leave most of a monitor: a work area that leaves less
    // than half of it either way is not theirs but some program's (any client
    // may set it), and would put a window where no one can reach it.
    if (2 * area.Width() < monitor.Width() || 2 * area.Height() < monitor.Height()) return monitor;
    return area;
}

}  // namespace kestrune
