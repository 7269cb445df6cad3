// The password prompt: the only way to end a trap. While it is up it is
// topmost and holds the pointer; the right password frees the pointer.
#pragma once

#include "program/program_form.h"

namespace kestrune {

class FrmPass : public ProgramForm {
public:
    explicit FrmPass(Program& program);

    Control& lblPrompt;
    Control& txtPassword;
    Control& cmdOkay;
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
    // Okay stays disabled until tmrWait ends the wait the tally is due.
    void WaitAfterWrongPassword();
};

}  // namespace kestrune
