// The Linux face's rules, apart from the X calls that ask them: how a
// Windows hotkey chord becomes an X key grab, the screen's DPI from the X
// resources, and a monitor's work area from the desktop's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/form_dpi.h"
#include "platform/types.h"

namespace kestrune {

// The X modifier masks these rules use.
inline constexpr std::uint16_t kXShiftMask = 1;
inline constexpr std::uint16_t kXLockMask = 2;
inline constexpr std::uint16_t kXControlMask = 4;
inline constexpr std::uint16_t kXMod1Mask = 8;   // Alt
inline constexpr std::uint16_t kXMod2Mask = 16;  // NumLock
inline constexpr std::uint16_t kXMod4Mask = 64;  // Super

// The keysym of a hotkey's virtual key (a letter, a digit or F1 to F12),
// or 0 for any other key.
std::uint32_t KeysymOfVirtualKey(std::uint32_t virtualKey);

// The X modifiers of a hotkey's modifiers (Alt 1, Ctrl 2, Shift 4, Windows 8).
std::uint16_t XModifiersOf(std::uint32_t hotkeyModifiers);

// A key grab matches the modifiers exactly, and CapsLock and NumLock count:
// the chord is grabbed with each of them on and off.
std::array<std::uint16_t, 4> WithLockVariants(std::uint16_t modifiers);

// The modifiers of a key event as the grab was made: without CapsLock,
// NumLock and the pointer buttons.
std::uint16_t WithoutLocks(std::uint16_t state);

// An input device as XInput 2 lists it: its id, its use (1 master pointer,
// 2 master keyboard, 3 slave pointer, 4 slave keyboard, 5 floating slave),
// whether it has a touch class, and the device it is attached to (a
// master's is its paired master).
struct InputDeviceFacts {
    std::uint16_t id = 0;
    std::uint16_t use = 0;
    bool touch = false;
    std::uint16_t attachment = 0;
};

// Every master pointer and master keyboard but the pair the core grabs hold
// (corePointer and the keyboard paired with it): another program may add a
// master and move the physical devices onto it, and what they carry then
// goes past the core grabs. In the order listed.
std::vector<InputDeviceFacts> OtherMasters(const std::vector<InputDeviceFacts>& devices,
                                           std::uint16_t corePointer);

// The devices a trap grabs beside the core pointer and keyboard: every
// physical device (a slave, attached or floating) that reports touches,
// since a touch is not a motion of the pointer and that grab does not hold
// it. Grabbed, a slave is kept from its master for as long.
std::vector<std::uint16_t> TouchDevicesToGrab(const std::vector<InputDeviceFacts>& devices);

// The screen's DPI from the X resources (the RESOURCE_MANAGER text), as
// desktops set it with Xft.dpi; 96 without it, and for a value no screen has.
int DpiFromResources(const std::string& resources);

// The part of the monitor that windows may use: the desktop's work area (one
// rectangle over all monitors, from _NET_WORKAREA) within the monitor, or the
// whole monitor when there is no work area or it leaves less than half of the
// monitor's width or height (no panel takes that much: another program set it).
Rect WorkAreaOn(const Rect& monitor, const std::optional<Rect>& desktopWorkArea);

}  // namespace kestrune
