// The Options dialog: the hotkey that traps the pointer and the minutes
// without input after which the program traps it by itself. Only while
// the pointer is free.
#pragma once

#include <optional>

#include "lock/key_chord.h"
#include "program/frm_options_design.h"
#include "program/program_form.h"

namespace kestrune {

class FrmOptions : public ProgramForm {
public:
    explicit FrmOptions(Program& program);

    KESTRUNE_FRM_OPTIONS_CONTROLS(KESTRUNE_CONTROL_MEMBER)

    void Form_Load() override;
    void Form_Activate() override;
    void chkHotKey_Click();
    void cmdOkay_Click();
    void cmdCancel_Click();

private:
    // The hotkey as entered; nothing when the entry is not a usable chord.
    std::optional<KeyChord> EnteredChord();
};

}  // namespace kestrune
