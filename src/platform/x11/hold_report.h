// What the main window's notice line says of the hold while trapped. The
// owner sees at a glance that the pointer and the keyboard are held; when
// either has not been held for a second, the line says which and why, and
// once both are held again, it says so. A grab may be refused for a moment
// (a menu closing, a window not yet shown) and held at the next try, so
// the why waits that long. The line shows the latest of what it is told:
// a notice stays until the hold has something new to say, and the
// standing "held" never hides a notice, only a why it answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/qt/notice_line.h"

namespace kestrune {

// Why a grab is not held.
enum class Refusal {
    None,            // not refused: taken away since, or not yet asked
    AnotherProgram,  // another client holds it (AlreadyGrabbed)
    Frozen,          // another client's grab froze it (GrabFrozen)
    NotShown,        // the window it is confined to is not viewable (GrabNotViewable)
    NoAnswer,        // no reply, or one the server gives for a bad time
    OtherDevice,     // another master pointer or keyboard, or a touch device, not taken
    OwnMenu,         // a menu or box of this program's holds the input meanwhile
};
inline constexpr Refusal kRefusals[] = {
    Refusal::None,     Refusal::AnotherProgram, Refusal::Frozen, Refusal::NotShown,
    Refusal::NoAnswer, Refusal::OtherDevice,    Refusal::OwnMenu};

// The X grab reply's status (0 success, 1 AlreadyGrabbed, 2 InvalidTime,
// 3 NotViewable, 4 Frozen), none for no reply.
Refusal RefusalOfGrabStatus(std::optional<std::uint8_t> status);

struct HoldFacts {
    bool pointerHeld = false;
    bool keyboardHeld = false;
    Refusal pointer = Refusal::None;  // why not, while not held
    Refusal keyboard = Refusal::None;
    bool operator==(const HoldFacts&) const = default;
};

inline bool Whole(const HoldFacts& facts) { return facts.pointerHeld && facts.keyboardHeld; }

inline constexpr long long kWhyAfterMs = 1000;
inline constexpr const char* kHeldText = "Pointer and keyboard held.";

// Which part is not held and why, and what that lets through.
std::string WhyNotHeld(const HoldFacts& facts);

struct LineText {
    LineShows shows;
    std::string text;
    bool operator==(const LineText&) const = default;
};

// What the line is to show now, given what it shows, the why it told last,
// the hold, and how long the hold has not been whole (none: it is whole);
// none to leave it as it is. A why already told is not told again over a
// notice that came after it.
std::optional<LineText> NextLine(LineShows shows, const std::string& lastWhy,
                                 const HoldFacts& facts, std::optional<long long> notWholeForMs);

}  // namespace kestrune
