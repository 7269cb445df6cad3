// A fresh simulated Windows desk, and the program running on it, for tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/runtime.h"
#include "platform/sim/sim_autostart.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_guardian.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_keyboard.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_settings.h"
#include "platform/sim/sim_user.h"
#include "program/frm_change_pass.h"
#include "program/frm_pass.h"
#include "program/frm_trap.h"
#include "program/program.h"

namespace kestrune::testing {

struct SimMachine {
    sim::SimScreen screen;
    sim::SimDesktop desktop{screen};
    sim::SimSettings settings;
    sim::SimAutostart autostart;
    sim::SimGuardian guardian;
    sim::SimHost host{screen};
    Runtime runtime{host, desktop, settings, autostart, guardian};
    sim::SimUser user{screen, host, runtime};
    sim::SimKeyboard keyboard{screen};
};

// What start-up reads: the password as the program stores it, and the options.
std::string StoredForm(const std::string& plain);

class ProgramTest : public ::testing::Test {
protected:
    void StorePassword(const std::string& plain) {
        m.settings.PutText("Password", StoredForm(plain));
    }
    void StoreSetting(const std::string& name, const std::string& value) {
        m.settings.PutText(name, value);
    }

    // A new desk with nothing running, for the next case of a table.
    void Fresh() {
        program.reset();
        std::destroy_at(&m);
        std::construct_at(&m);
    }
    // Starts the program and lets its first timer ticks run.
    void Start() {
        program = std::make_unique<Program>(m.runtime);
        m.host.Attach(*program);
        program->Start();
        m.host.RunFor(50);
    }

    FrmTrap& Main() { return *program->frmTrap.IfExists(); }
    Rect MainRect() { return m.desktop.WindowRect(Main().hWnd()); }
    // The part a trapped pointer is held in: inside the frame.
    Rect MainClientRect() { return m.desktop.ClientRectOnScreen(Main().hWnd()); }
    Rect WindowRect(const std::string& formName) { return m.screen.FindByName(formName)->rect; }
    bool Trapped() { return program->Lock.IsTrapped(); }
    bool IsShown(const std::string& formName) {
        const sim::SimWindow* window = m.screen.FindByName(formName);
        return window && window->visible && !window->minimized;
    }
    // Tries to push the pointer to every corner of the screen; true when it reaches them all.
    bool PointerReachesScreenCorners();
    // True when the pointer, pushed towards every corner, never leaves rect.
    bool PointerHeldIn(const Rect& rect);
    // The last count inputs the window got, oldest first.
    std::vector<std::string> LastInputTo(WindowHandle window, std::size_t count) const;

    // When the prompt next appears, types entry and presses Enter (or Esc).
    void AnswerPrompt(const std::string& entry) {
        m.host.WhenShown("frmPass", [this, entry] {
            m.user.TypeInto("frmPass", "txtPassword", entry);
            m.user.PressEnter("frmPass");
        });
    }
    void CancelPrompt() {
        m.host.WhenShown("frmPass", [this] { m.user.PressEsc("frmPass"); });
    }

    SimMachine m;
    std::unique_ptr<Program> program;
};

}  // namespace kestrune::testing
