// The change-password dialog: sets the first password or changes it, in
// either lock state; during a trap it holds the pointer itself.
#pragma once

#include "program/program_form.h"

namespace kestrune {

class FrmChangePass : public ProgramForm {
public:
    explicit FrmChangePass(Program& program);

    Control& txtOld;
    Control& txtNew;
    Control& txtNewConfirm;
    Control& cmdOkay;    // Okay
    Control& cmdCancel;  // Cancel
    Control& tmrOnTop;
    Control& tmrWait;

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
