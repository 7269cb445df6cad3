/*
 * Builds what the notice line says of the hold. RefusalOfGrabStatus maps an X grab reply to a
 * Refusal, and WhyNotHeld turns the pointer's and keyboard's refusals into sentences through
 * Reason and Sentence. NextLine uses what the line shows, the why told last and how long the hold
 * has not been whole to decide whether the line changes at all.
 */
#include "platform/x11/hold_report.h"

#include <cctype>

namespace kestrune {

namespace {

// Why, of what: "it", "them", "the keyboard".
std::string Reason(Refusal refusal, const std::string& what) {
    switch (refusal) {
        case Refusal::AnotherProgram:
            return "another program holds " + what;
        case Refusal::Frozen:
            return "another program has frozen " + what;
        case Refusal::NotShown:
            return "the window that holds " + what + " is not shown";
        case Refusal::NoAnswer:
            return "the X server refused " + what;
        case Refusal::OtherDevice:
            // This case ignores what, since it names other devices, not the part asked about.
            return "another pointer or touch device could not be held";
        case Refusal::OwnMenu:
            return "a menu or box of Kestrune's has " + what;
        case Refusal::None:
            break;
    }
    // Refusal::None leaves the switch: nothing refused the grab, so the part was taken away, with
    // "they were" when what is "them".
    return what == "them" ? "they were taken away" : what + " was taken away";
}

std::string Sentence(std::string text) {
    // The first letter is written without a check, so text must not be empty; each Reason result
    // given to it has words.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ". ";
}

}  // namespace

Refusal RefusalOfGrabStatus(std::optional<std::uint8_t> status) {
    if (!status) return Refusal::NoAnswer;
    switch (*status) {
        case 0:
            return Refusal::None;
        case 1:
            return Refusal::AnotherProgram;
        case 3:
            return Refusal::NotShown;
        case 4:
            return Refusal::Frozen;
        // InvalidTime (2) and any status above 4 count as NoAnswer, the same as no reply.
        default:
            return Refusal::NoAnswer;
    }
}

std::string WhyNotHeld(const HoldFacts& facts) {
    const bool pointer = !facts.pointerHeld;
    const bool keyboard = !facts.keyboardHeld;
    if (!pointer && !keyboard) return "";
    // The first sentence, which the line has room for at any font, says what
    // is not held; the rest, why and what that lets through, may be cut
    // short there and is whole in its tooltip.
    std::string why;
    if (pointer && keyboard) {
        why = "Pointer and keyboard not held. ";
        // Equal refusals share one reason. For example, both AnotherProgram gives "Another program
        // holds them.", while different ones are joined by a semicolon in one sentence.
        why += facts.pointer == facts.keyboard
                   ? Sentence(Reason(facts.pointer, "them"))
                   : Sentence(Reason(facts.pointer, "the pointer") + "; " +
                              Reason(facts.keyboard, "the keyboard"));
        why += "The pointer may leave this window, and other programs may get what is typed. ";
    } else if (pointer) {
        why = "Pointer not held. " + Sentence(Reason(facts.pointer, "it")) +
              "It may leave this window. ";
    } else {
        why = "Keyboard not held. " + Sentence(Reason(facts.keyboard, "it")) +
              "Other programs may get what is typed. ";
    }
    return why + "Kestrune keeps trying.";
}

std::optional<LineText> NextLine(LineShows shows, const std::string& lastWhy,
                                 const HoldFacts& facts, std::optional<long long> notWholeForMs) {
    // With the hold whole, only an empty line or a why is replaced by the held text; a notice, or
    // the held text itself, stays as it is.
    if (!notWholeForMs) {
        if (shows == LineShows::Nothing || shows == LineShows::Why)
            return LineText{LineShows::Held, kHeldText};
        return std::nullopt;
    }
    // A hold broken for less than kWhyAfterMs, say 400 ms, leaves the line alone, so a refusal
    // cleared at the next try is never shown.
    if (*notWholeForMs < kWhyAfterMs) return std::nullopt;
    std::string why = WhyNotHeld(facts);
    // The same why is told again only once the line shows Held or Nothing; over a Why or a Notice,
    // only a changed why replaces it.
    const bool toldSince = shows == LineShows::Why || shows == LineShows::Notice;
    if (toldSince && why == lastWhy) return std::nullopt;
    return LineText{LineShows::Why, std::move(why)};
}

}  // namespace kestrune
