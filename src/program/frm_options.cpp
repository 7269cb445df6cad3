// The Options dialog: the hotkey and the idle minutes, checked, put in use and
// stored when the owner chooses Okay.
#include "program/frm_options.h"

#include <exception>
#include <string>
#include <string_view>

#include "lock/quick_trap.h"
#include "program/frm_trap.h"
#include "protect/settings.h"

namespace kestrune {

namespace {

constexpr const char* kBadHotKeyMessage =
    "Please choose Ctrl or Alt (or both) for the hotkey, and as its key a letter, a digit "
    "or F1 to F12.";
constexpr const char* kBadMinutesMessage =
    "Please enter the minutes as a whole number from 0 to 999. With 0 Kestrune does not "
    "trap the mouse by itself.";
constexpr const char* kNotSavedMessage =
    "The new options are in use, but they could not be saved. They will be gone when "
    "Kestrune next starts.";

// Strips spaces, and only spaces, from both ends; empty or all-space text gives "". Example: "  F5
// " has first 2 and last 3, so substr(2, 2) gives "F5".
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

// The lacked text depends on whether the desktop offers hotkeys and knows idle time, and the
// design lays it out in lblLacked.
FrmOptions::FrmOptions(Program& program)
    : ProgramForm(program, FrmOptionsDesign(QuickTrapsLackedText(program.Api().OffersHotKeys(),
                                                                 program.Api().KnowsIdleTime()))) {
    OnClick(chkHotKey, [this] { chkHotKey_Click(); });
    OnClick(cmdOkay, [this] { cmdOkay_Click(); });
    OnClick(cmdCancel, [this] { cmdCancel_Click(); });
}

void FrmOptions::Form_Load() {
    FrmTrap& main = Prog().frmTrap();
    // With no hotkey the default stands ready, greyed, for when the box is ticked.
    const KeyChord shown = main.TrapHotKey().value_or(kDefaultTrapHotKey);
    chkHotKey.SetValue(main.TrapHotKey() ? 1 : 0);
    chkCtrl.SetValue((shown.modifiers & kModControl) != 0 ? 1 : 0);
    chkAlt.SetValue((shown.modifiers & kModAlt) != 0 ? 1 : 0);
    chkShift.SetValue((shown.modifiers & kModShift) != 0 ? 1 : 0);
    txtKey.SetText(KeyNameOf(shown.key));
    txtIdle.SetText(std::to_string(main.TrapAfterIdle()));
    // Runs after the tick is set so that the chord boxes are enabled or greyed to match it.
    chkHotKey_Click();
}

void FrmOptions::Form_Activate() { SetFocusTo(chkHotKey); }

void FrmOptions::chkHotKey_Click() {
    const bool on = chkHotKey.Value() == 1;
    for (Control* control : {&chkCtrl, &chkAlt, &chkShift, &txtKey}) control->SetEnabled(on);
}

// Nothing when the trimmed key text names no key code or the ticked modifiers and key fail
// UsableAsHotKey.
std::optional<KeyChord> FrmOptions::EnteredChord() {
    const std::optional<std::uint32_t> key = KeyCodeOf(Trimmed(txtKey.Text()));
    if (!key) return std::nullopt;
    KeyChord chord{0, *key};
    if (chkCtrl.Value() == 1) chord.modifiers |= kModControl;
    if (chkAlt.Value() == 1) chord.modifiers |= kModAlt;
    if (chkShift.Value() == 1) chord.modifiers |= kModShift;
    if (!UsableAsHotKey(chord)) return std::nullopt;
    return chord;
}

// Checks run in order: the hotkey only while ticked, then the minutes. Each failure shows its
// message, moves focus to the offending box and leaves the dialog open. An unticked box leaves
// hotKey empty, which turns the hotkey off.
void FrmOptions::cmdOkay_Click() {
    if (Closing()) return;
    std::optional<KeyChord> hotKey;
    if (chkHotKey.Value() == 1) {
        hotKey = EnteredChord();
        if (!hotKey) {
            Rt().MsgBox(kBadHotKeyMessage);
            SetFocusTo(txtKey);
            return;
        }
    }
    const std::optional<int> minutes = ParseIdleMinutes(Trimmed(txtIdle.Text()));
    if (!minutes) {
        Rt().MsgBox(kBadMinutesMessage);
        SetFocusTo(txtIdle);
        return;
    }
    FrmTrap& main = Prog().frmTrap();
    // Read before UseTrapOptions replaces them, so the writes below can tell what changed.
    const std::optional<KeyChord> earlierHotKey = main.TrapHotKey();
    const int earlierMinutes = main.TrapAfterIdle();
    // KeepQuickTraps fails only after a refused RegisterHotKey, which needs a wanted chord, so
    // hotKey holds a value here. The earlier options stay in use.
    if (!main.UseTrapOptions(hotKey, *minutes)) {
        Rt().MsgBox("The hotkey " + KeyChordText(*hotKey) +
                    " is in use by another program. Please choose another one.");
        SetFocusTo(txtKey);
        return;
    }
    // Only what the owner changed is written: a stored value that could not
    // be read stays as it was found.
    try {
        // Two empty optionals compare equal, so a hotkey that was off and stays off is not
        // written.
        if (hotKey != earlierHotKey)
            Rt().SaveSetting(kSettingTrapHotkey, HotKeySettingText(hotKey));
        if (*minutes != earlierMinutes)
            Rt().SaveSetting(kSettingTrapAfterIdle, std::to_string(*minutes));
    } catch (const std::exception&) {
        // The new options stay in use and the dialog still closes.
        Rt().MsgBox(kNotSavedMessage);
    }
    // Marks the dialog as closing first, so a second Okay or Cancel returns at its Closing check.
    StartClosing();
    Rt().Unload(*this);
}

// Leaves the options in use as they were; nothing is written.
void FrmOptions::cmdCancel_Click() {
    if (Closing()) return;
    StartClosing();
    Rt().Unload(*this);
}

}  // namespace kestrune
