// The password prompt: the only way to end a trap. While it is up it is
// topmost and holds the pointer; the right password frees the pointer.
#pragma once

#include "program/frm_pass_design.h"
#include "program/program_form.h"

namespace kestrune {

class FrmPass : public ProgramForm {
public:
    explicit FrmPass(Program& program);

    KESTRUNE_FRM_PASS_CONTROLS(KESTRUNE_CONTROL_MEMBER)

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void tmrOnTop_Timer();
    void cmdOkay_Click();
    void cmdCancel_Click();
    void tmrWait_Timer();

private:
    // Okay stays disabled until tmrWait ends the wait the tally is due.
    void WaitAfterWrongPassword();
};

}  // namespace kestrune
