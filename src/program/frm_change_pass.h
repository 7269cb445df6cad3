// The change-password dialog: sets the first password or changes it, in
// either lock state; during a trap it holds the pointer itself.
#pragma once

#include "program/frm_change_pass_design.h"
#include "program/program_form.h"

namespace kestrune {

class FrmChangePass : public ProgramForm {
public:
    explicit FrmChangePass(Program& program);

    KESTRUNE_FRM_CHANGE_PASS_CONTROLS(KESTRUNE_CONTROL_MEMBER)

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void tmrOnTop_Timer();
    void cmdOkay_Click();
    void cmdCancel_Click();
    void tmrWait_Timer();

private:
    bool AcceptsNewPassword();
    // Okay stays disabled until tmrWait ends the wait the tally is due.
    void WaitAfterWrongPassword();
    // Empties the three password boxes, overwriting what they held.
    void WipeBoxes();
};

}  // namespace kestrune
