// What the Linux face's Qt tests share: one Qt application a test program,
// and the simulated system a runtime needs beside the face's own host.
#pragma once

#include <QApplication>

#include "forms/runtime.h"
#include "platform/sim/sim_autostart.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_guardian.h"
#include "platform/sim/sim_screen.h"
#include "platform/sim/sim_settings.h"

namespace kestrune {

// Made on the first call, on Qt's platform plugin ("offscreen", or "xcb" on
// the display the test runs with), at the scale the test sets, unscaled.
QApplication& TestApp(const char* platform);

// The simulated system under a real host: nothing here traps for real, and
// no guardian is started.
struct SimSystem {
    explicit SimSystem(FormHost& host) : runtime{host, desktop, settings, autostart, guardian} {}
    sim::SimScreen screen;
    sim::SimDesktop desktop{screen};
    sim::SimSettings settings;
    sim::SimAutostart autostart;
    sim::SimGuardian guardian;
    Runtime runtime;
};

}  // namespace kestrune
