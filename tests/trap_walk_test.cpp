// A person at the machine does anything, in any order and at any moment:
// clicks on controls, windows, their frames and between them, Esc, Enter,
// Tab, right and wrong passwords, the icon, keys held down across steps,
// other programs taking the foreground (also just as the person types) or
// moving the window into gaps between monitors or off them all, monitors
// plugged in and out, also while a window slides away. After every step the
// pointer must be held, in a window wholly on a monitor, while the program
// says it is trapped, no key press or click of that step reached another
// program, and the foreground is back with the program within one tick; once
// free the pointer is free; and at no time does the system have a key down
// that no one holds. The walk is seeded and replays exactly; a failing one
// prints its seed and its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim_machine.h"

namespace kestrune::testing {
namespace {

constexpr const char* kPassword = "secret";
constexpr int kSteps = 4000;
// 21 once found a re-trap, left pending by a dialog closed a moment before,
// trapping the owner again after the right password with the keys given back.
// Several once found the main window, back from a dialog on its way out,
// below another program's window that a click in the clip then reached.
// (10 no longer frees the pointer within its steps since the walk does more,
// nor 3 in the Windows build, where the same seed walks another way.)
constexpr std::uint32_t kSeeds[] = {1,  2,  4,  5,  6,  7,  8,  9,  11, 12,
                                    13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// The desks a walk starts on and the displays can change to: one monitor,
// its resolution lowered, two side by side (the second at 144 DPI), a small one left of a large
// primary (a gap below it), and one lower than the primary (gaps above it
// and below the primary). Taskbars of 40 px on the primary monitors.
using Layout = std::vector<sim::SimMonitor>;
const Layout kLayouts[] = {
    {{{0, 0, 1024, 768}, {0, 0, 1024, 768}, 96}},
    {{{0, 0, 800, 600}, {0, 0, 800, 560}, 96}},
    {{{0, 0, 1024, 768}, {0, 0, 1024, 728}, 96}, {{1024, 0, 2048, 768}, {1024, 0, 2048, 768}, 144}},
    {{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96}, {{-1024, 0, 0, 768}, {-1024, 0, 0, 768}, 96}},
    {{{0, 0, 1024, 768}, {0, 0, 1024, 728}, 96},
     {{1024, 300, 2304, 1324}, {1024, 300, 2304, 1324}, 96}},
};

bool WhollyOnAMonitor(const Rect& r, const Layout& monitors) {
    for (const sim::SimMonitor& monitor : monitors) {
        const Rect& area = monitor.workArea;
        if (r.left >= area.left && r.top >= area.top && r.right <= area.right &&
            r.bottom <= area.bottom)
            return true;
    }
    return false;
}

class TrapWalk {
public:
    // The desk's own events (displays, layouts, windows moved from outside)
    // draw from a stream of their own, so that they leave the person's
    // actions of a seed as they were.
    explicit TrapWalk(std::uint32_t seed) : seed_(seed), random_(seed), deskRandom_(~seed) {}

    // Runs the walk; returns an empty text, or what went wrong and how it got there.
    std::string Run() {
        try {
            while (stepsLeft_ > 0 && failure_.empty()) {
                if (!machine_ || !machine_->m.runtime.AnyFormLoaded()) {
                    if (machine_) CheckEnded();
                    StartProgram();
                }
                machine_->m.host.RunFor(1000);
            }
        } catch (const sim::SimulationStuck& stuck) {
            Fail("stuck: " +
                 stuck.what);  // after a failure the walk stops, and a dialog's loop with it
        }
        if (failure_.empty()) return "";
        std::ostringstream report;
        report << "seed " << seed_ << ": " << failure_ << "\nsteps (most recent last):\n";
        const size_t first = log_.size() > 60 ? log_.size() - 60 : 0;
        for (size_t i = first; i < log_.size(); ++i) report << "  " << log_[i] << "\n";
        return report.str();
    }

    int Restarts() const { return restarts_; }
    int Frees() const { return frees_; }

private:
    struct Desk {
        SimMachine m;
        Program program{m.runtime};
        WindowHandle notepad = 0;
        WindowHandle calculator = 0;
    };

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    int DeskPick(int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(deskRandom_);
    }

    void StartProgram() {
        ++restarts_;
        wasTrapped_ = false;
        faultToTell_ = false;
        machine_.reset();  // the program goes before the machine it ran on
        machine_ = std::make_unique<Desk>();
        Desk& desk = *machine_;
        // Half the starts on a desk of several monitors.
        const size_t layout =
            DeskPick(2) == 0 ? 0
                             : static_cast<size_t>(DeskPick(static_cast<int>(std::size(kLayouts))));
        desk.m.screen.ChangeDisplays(kLayouts[layout]);
        desk.m.settings.PutText("Password", StoredForm(kPassword));
        if (Chance(30)) desk.m.settings.PutText("TrapOnStart", "True");
        // As under Wine without a window manager, or as on Windows.
        desk.m.screen.SetFramesTakeNoClicks(Chance(50));
        desk.notepad = desk.m.screen.AddWindow("Notepad", Rect{0, 0, 300, 200}, nullptr);
        desk.calculator = desk.m.screen.AddWindow("Calculator", Rect{700, 500, 1000, 760}, nullptr);
        desk.m.screen.SetVisible(desk.notepad, true);
        desk.m.screen.SetVisible(desk.calculator, true);
        log_.push_back("-- a fresh start on desk " + std::to_string(layout));
        desk.m.host.Attach(desk.program);
        desk.program.Start();
        desk.m.host.After(1, [this, &desk] { Step(desk); });
    }

    // One person action, then the check; the next step is already on the
    // clock, so steps go on inside dialogs and slides the action opens.
    void Step(Desk& desk) {
        if (!failure_.empty() || !desk.m.runtime.AnyFormLoaded()) return;
        static constexpr int kWaitsInTicks[] = {0, 0, 0, 1, 1, 2, 3, 5, 10, 30};
        const int wait =
            kWaitsInTicks[Pick(std::size(kWaitsInTicks))] * kTimerFloorMs + Pick(kTimerFloorMs);
        if (--stepsLeft_ > 0 || DialogUp(desk))
            desk.m.host.After(wait, [this, &desk] { Step(desk); });
        const bool trappedBefore = desk.program.Lock.IsTrapped();
        const std::vector<std::string> othersGotBefore = OthersGot(desk);
        if (stepsLeft_ <= 0) {
            WindDown(desk);
        } else if (DeskPick(100) < 6) {
            DeskActs(desk);
        } else {
            Act(desk);
        }
        const std::vector<std::string> othersGot = OthersGot(desk);
        if (trappedBefore && desk.program.Lock.IsTrapped() &&
            othersGot.size() != othersGotBefore.size())
            return Fail("trapped, yet another program got " + othersGot.back());
        if (!desk.m.keyboard.LeftDown().empty())
            return Fail("the system has key " + desk.m.keyboard.LeftDown().front() +
                        " down, yet no one holds it");
        if (desk.m.runtime.AnyFormLoaded()) Check(desk);
    }

    void Do(Desk& desk, const std::string& what, const std::function<void()>& action) {
        std::ostringstream line;
        line << "t=" << desk.m.host.Now() << " " << what;
        log_.push_back(line.str());
        action();
    }

    // Every press and click another program's windows got; a release may
    // follow its press there. Windows drops the clip when the foreground
    // changes: a click in that moment, before the program's next tick, may
    // land anywhere (the check below holds that moment to one tick).
    static std::vector<std::string> OthersGot(Desk& desk) {
        std::vector<std::string> got;
        for (WindowHandle handle : desk.m.screen.ZOrder()) {
            const sim::SimWindow* window = desk.m.screen.Find(handle);
            if (window->Ours()) continue;
            for (const std::string& input : desk.m.screen.InputTo(handle))
                if (input.ends_with(" down") || input == "click")
                    got.push_back(window->name + ": " + input);
        }
        for (const std::string& input : desk.m.screen.InputTo(0))
            if (input == "click") got.push_back("the desktop: click");
        return got;
    }

    static bool DialogUp(Desk& desk) {
        return desk.program.frmPass.Exists() || desk.program.frmChangePass.Exists();
    }

    // The program's shown windows, front first as a person sees them.
    std::vector<Form*> ShownForms(Desk& desk) {
        std::vector<Form*> forms;
        for (WindowHandle handle : desk.m.screen.ZOrder()) {
            const sim::SimWindow* window = desk.m.screen.Find(handle);
            if (window->form && window->visible && !window->minimized)
                forms.push_back(window->form);
        }
        return forms;
    }

    std::string ForegroundName(Desk& desk) {
        const sim::SimWindow* window = desk.m.screen.Find(desk.m.screen.Foreground());
        return window ? window->name : "";
    }

    // The walk ends once no dialog is left: a click into one, then Esc; one
    // moved off the screen with its owner is closed from the taskbar.
    void WindDown(Desk& desk) {
        for (Form* form : ShownForms(desk)) {
            if (form->Name() == "frmTrap") continue;
            const Rect rect = desk.m.screen.Find(form->hWnd())->rect;
            const std::string name = form->Name();
            Do(desk, "click into " + name + " and Esc to wind down", [&] {
                if (!desk.m.user.ClickAt(Point{rect.left + 4, rect.top + 4}) &&
                    desk.m.screen.Foreground() != form->hWnd())
                    desk.m.user.Close(name);
                else
                    desk.m.user.PressEsc(name);
            });
            return;
        }
    }

    void Act(Desk& desk) {
        sim::SimUser& user = desk.m.user;
        const std::vector<Form*> shown = ShownForms(desk);
        const std::string front = ForegroundName(desk);
        switch (Pick(25)) {
            case 0:
            case 1:
            case 2:
            case 3: {  // a click on a control of a shown window
                if (shown.empty()) break;
                Form* form = shown[static_cast<size_t>(Pick(static_cast<int>(shown.size())))];
                std::vector<std::string> names;
                for (const auto& control : form->Controls())
                    if (control->Visible() && control->Design().width > 0 &&
                        control->Kind() != ControlKind::Frame)
                        names.push_back(control->Name());
                if (names.empty()) break;
                const std::string name =
                    names[static_cast<size_t>(Pick(static_cast<int>(names.size())))];
                const Rect rect = user.ScreenRectOf(form->Name(), name);
                Do(desk, "click " + form->Name() + "." + name, [&] {
                    user.ClickAt(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
                });
                break;
            }
            case 4: {  // a click near or on a window, between its controls
                if (shown.empty()) break;
                const Rect rect = desk.m.screen.Find(shown[0]->hWnd())->rect;
                const Point at{rect.left - 20 + Pick(rect.Width() + 40),
                               rect.top - 20 + Pick(rect.Height() + 40)};
                Do(desk, "click near " + shown[0]->Name() + " at " + Describe(at),
                   [&] { user.ClickAt(at); });
                break;
            }
            case 5: {  // a click anywhere
                const Point at = Anywhere(desk, 0, false);
                Do(desk, "click at " + Describe(at), [&] { user.ClickAt(at); });
                break;
            }
            case 6:
                Do(desk, "Esc on " + front, [&] { user.PressEsc(front); });
                break;
            case 7:
                Do(desk, "Enter on " + front, [&] { user.PressEnter(front); });
                break;
            case 8:
                Do(desk, "Tab on " + front, [&] { user.PressTab(front); });
                break;
            case 9:
            case 10: {  // typing into the box that has the focus, or the first one
                Form* form = desk.m.host.FormAt(desk.m.screen.Foreground());
                if (!form) break;
                std::string box = desk.m.host.FocusedControl(*form);
                if (box.empty() || form->C(box).Kind() != ControlKind::TextBox) {
                    box.clear();
                    for (const auto& control : form->Controls())
                        if (control->Kind() == ControlKind::TextBox && control->Visible() &&
                            control->Enabled()) {
                            box = control->Name();
                            break;
                        }
                }
                if (box.empty()) break;
                static const char* const kEntries[] = {kPassword, "SeCrEt", "secret",
                                                       "guess",   "",       "secret "};
                const std::string entry = kEntries[Pick(std::size(kEntries))];
                Do(desk, "type '" + entry + "' into " + form->Name() + "." + box,
                   [&] { user.TypeInto(form->Name(), box, entry); });
                break;
            }
            case 11: {  // another program takes the foreground, or passes it on to a third
                const WindowHandle to = Chance(50) ? desk.notepad : desk.calculator;
                Do(desk, "another program in the foreground",
                   [&] { desk.m.screen.SetForeground(to); });
                break;
            }
            case 12: {  // the icon, with whatever its popup offers
                static const std::pair<TrayClick, const char*> kClicks[] = {
                    {TrayClick::Click, "click"},
                    {TrayClick::DoubleClick, "double click"},
                    {TrayClick::ContextMenu, "context menu"}};
                static const char* const kItems[] = {"", "mnuShow", "mnuHide", "mnuTrap",
                                                     "mnuExit"};
                const auto& chosen = kClicks[Pick(std::size(kClicks))];
                const TrayClick click = chosen.first;
                const char* const name = chosen.second;
                const std::string item = kItems[Pick(std::size(kItems))];
                Do(desk, std::string("the icon, ") + name + " then '" + item + "'", [&] {
                    desk.m.host.ChooseFromNextPopup(item);
                    user.UseTrayIcon(click);
                });
                break;
            }
            case 13:  // Alt+F4
                Do(desk, "Alt+F4 on " + front, [&] {
                    if (desk.m.host.FormAt(desk.m.screen.Foreground())) user.Close(front);
                });
                break;
            case 14: {  // another program minimizes, hides or moves the main window
                FrmTrap* main = desk.program.frmTrap.IfExists();
                if (!main) break;
                switch (Pick(3)) {
                    case 0:
                        Do(desk, "minimize the main window",
                           [&] { desk.m.host.SetFormWindowState(*main, kWindowStateMinimized); });
                        break;
                    case 1:
                        Do(desk, "hide the main window",
                           [&] { desk.m.screen.SetVisible(main->hWnd(), false); });
                        break;
                    default: {
                        const Point to{Pick(3000) - 1500, Pick(2000) - 1000};
                        Do(desk, "move the main window to " + Describe(to),
                           [&] { desk.m.screen.Move(main->hWnd(), to.x, to.y); });
                    }
                }
                break;
            }
            case 15: {  // a task-switching chord, or an ordinary key
                static const char* const kChords[] = {
                    "Alt+Tab", "Alt+Shift+Tab", "Alt+Esc", "Ctrl+Esc", "Ctrl+Shift+Esc",
                    "Win",     "Win+R",         "Win+D",   "Apps",     "A"};
                const std::string chord = kChords[Pick(std::size(kChords))];
                Do(desk, "press " + chord, [&] { desk.m.keyboard.Press(chord); });
                break;
            }
            case 17: {  // another program takes the foreground just as the person types
                const WindowHandle to = Chance(50) ? desk.notepad : desk.calculator;
                static const char* const kKeys[] = {"A", "Enter", "Space", "Tab", "Alt+F4", "Esc"};
                const std::string key = kKeys[Pick(std::size(kKeys))];
                if (Chance(50)) {
                    Do(desk, "another program takes the foreground as " + key + " is typed", [&] {
                        desk.m.screen.SetForeground(to);
                        desk.m.keyboard.Press(key);
                    });
                    break;
                }
                // Or between the system taking each key event and delivering it.
                Do(desk, "another program takes the foreground while " + key + " is on its way",
                   [&] {
                       desk.m.screen.OnKeyInFlight([&] { desk.m.screen.SetForeground(to); });
                       desk.m.keyboard.Press(key);
                       desk.m.screen.OnKeyInFlight(nullptr);
                   });
                break;
            }
            case 18:
            case 19: {  // a key held down, or let go, across steps
                static const char* const kKeys[] = {"Tab", "Alt", "Esc", "Ctrl",
                                                    "R",   "Win", "A",   "Shift"};
                const std::string key = kKeys[Pick(std::size(kKeys))];
                const bool held = desk.m.keyboard.Held().count(key) != 0;
                Do(desk, (held ? "let go of " : "hold down ") + key, [&] {
                    if (held) {
                        desk.m.keyboard.Up(key);
                    } else {
                        desk.m.keyboard.Down(key);
                    }
                });
                break;
            }
            case 20:  // the session is unlocked again
                Do(desk, "the session comes back",
                   [&] { desk.m.runtime.Deliver([&] { desk.program.SessionResumed(); }); });
                break;
            case 21: {  // a fault inside the program: a handler throws
                const bool trapped = desk.program.Lock.IsTrapped();
                Do(desk, "a handler fails",
                   [&] { desk.m.runtime.Deliver([] { throw std::runtime_error("injected"); }); });
                if (trapped && !desk.program.Lock.IsTrapped())
                    return Fail("a fault in a handler freed the pointer");
                if (trapped && !faultToTell_) faultAt_ = desk.m.host.Now();
                faultToTell_ = faultToTell_ || trapped;
                break;
            }
            case 22: {  // another program posts a quit to the program's thread
                const bool trapped = desk.program.Lock.IsTrapped();
                Do(desk, "another program posts WM_QUIT", [&] { desk.m.host.PostQuit(); });
                if (trapped && !desk.program.Lock.IsTrapped())
                    return Fail("a posted quit freed the pointer");
                break;
            }
            case 16:  // the owner, at a prompt: types the password and presses Enter
                if (front != "frmPass") break;
                Do(desk, "the owner types the password and Enter", [&] {
                    user.TypeInto(front, "txtPassword", kPassword);
                    user.PressEnter(front);
                });
                break;
            default:
                Do(desk, "wait", [] {});
        }
    }

    // Monitors plugged in or out and resolutions changed; another program
    // moves the program's front window, a dialog as well, into a gap
    // between monitors, half off one, or off them all.
    void DeskActs(Desk& desk) {
        if (DeskPick(3) == 0) {
            const size_t layout =
                static_cast<size_t>(DeskPick(static_cast<int>(std::size(kLayouts))));
            Do(desk, "the displays change to desk " + std::to_string(layout),
               [&] { desk.m.screen.ChangeDisplays(kLayouts[layout]); });
            return;
        }
        const std::vector<Form*> shown = ShownForms(desk);
        if (!shown.empty()) MoveFromOutside(desk, *shown[0], true);
    }

    // A point anywhere on the desktop's bounding rectangle, gaps included, or
    // up to margin pixels beyond it.
    Point Anywhere(Desk& desk, int margin, bool deskDraw) {
        const Rect all = desk.m.screen.VirtualScreen();
        const auto pick = [&](int count) { return deskDraw ? DeskPick(count) : Pick(count); };
        return Point{all.left - margin + pick(all.Width() + 2 * margin),
                     all.top - margin + pick(all.Height() + 2 * margin)};
    }

    void MoveFromOutside(Desk& desk, Form& form, bool deskDraw) {
        const Point to = Anywhere(desk, 200, deskDraw);
        Do(desk, "move " + form.Name() + " to " + Describe(to),
           [&] { desk.m.screen.Move(form.hWnd(), to.x, to.y); });
    }

    static std::string Describe(Point at) {
        std::ostringstream text;
        text << at.x << "," << at.y;
        return text.str();
    }
    static std::string Describe(const Rect& r) {
        std::ostringstream text;
        text << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
        return text.str();
    }

    void Fail(const std::string& what) {
        if (failure_.empty()) failure_ = what + "\n" + State();
    }

    // What a person and another program could see at the failure.
    std::string State() {
        if (!machine_) return "";
        Desk& desk = *machine_;
        std::ostringstream state;
        state << "at t=" << desk.m.host.Now() << ": "
              << (desk.program.Lock.IsTrapped() ? "trapped" : "free") << ", foreground '"
              << ForegroundName(desk) << "', clip "
              << (desk.m.screen.Clip() ? Describe(*desk.m.screen.Clip()) : std::string("none"))
              << ", pointer " << Describe(desk.m.screen.Pointer()) << "\n  front to back:";
        for (WindowHandle handle : desk.m.screen.ZOrder()) {
            const sim::SimWindow* window = desk.m.screen.Find(handle);
            if (window->visible)
                state << " " << window->name << (window->topmost ? "(topmost)" : "");
        }
        state << "\n";
        for (Form* form : {static_cast<Form*>(desk.program.frmTrap.IfExists()),
                           static_cast<Form*>(desk.program.frmPass.IfExists()),
                           static_cast<Form*>(desk.program.frmChangePass.IfExists())}) {
            if (!form) continue;
            const sim::SimWindow* window = desk.m.screen.Find(form->hWnd());
            state << "  " << form->Name() << " " << Describe(window->rect)
                  << (window->visible ? " shown" : " hidden")
                  << (window->minimized ? " minimized" : "") << (window->enabled ? "" : " disabled")
                  << (desk.m.host.TimerRunning(*form, "tmrOnTop") ? " confining" : "")
                  << (static_cast<ProgramForm*>(form)->Closing() ? " closing" : "") << "\n";
        }
        return state.str();
    }

    // The window that must hold the pointer while trapped: the dialog that
    // is up (shown and not on its way out), else the main window.
    static ProgramForm* ExpectedHolder(Desk& desk) {
        const auto up = [](ProgramForm* form) {
            return form && form->Visible() && !form->Closing() && !form->Unloading();
        };
        if (FrmPass* prompt = desk.program.frmPass.IfExists(); up(prompt)) return prompt;
        if (FrmChangePass* dialog = desk.program.frmChangePass.IfExists(); up(dialog))
            return dialog;
        return desk.program.frmTrap.IfExists();
    }

    void Check(Desk& desk) {
        sim::SimScreen& screen = desk.m.screen;
        const auto onScreen = [&](const Rect& r) { return WhollyOnAMonitor(r, screen.Displays()); };
        const Point at = screen.Pointer();
        if (wasTrapped_ && (desk.program.Lock.Mode() == LockMode::Free)) ++frees_;
        wasTrapped_ = desk.program.Lock.IsTrapped();
        if (screen.OffScreenClipCount() > 0)
            return Fail("a clip was set wholly off the screen, freeing it");
        if (!desk.program.Lock.IsTrapped()) {
            if ((desk.program.Lock.Mode() == LockMode::Free) && screen.Clip())
                Fail("free, yet the pointer is held in " + Describe(*screen.Clip()));
            if ((desk.program.Lock.Mode() == LockMode::Free) &&
                (screen.KeyboardGuarded() || screen.SystemKeysOff()))
                Fail("free, yet the task-switching keys are held back");
            return;
        }
        if (!screen.KeyboardGuarded() || !screen.SystemKeysOff())
            return Fail("trapped, yet the task-switching keys reach the system");
        // The owner is told of a fault by the next step (the word is posted).
        if (faultToTell_ && desk.m.host.Now() > faultAt_) {
            const auto& boxes = desk.m.host.MessageBoxes();
            if (std::none_of(boxes.begin(), boxes.end(), [](const std::string& box) {
                    return box.find("Something went wrong") != std::string::npos;
                }))
                return Fail("trapped after a fault, yet the owner was not told");
            faultToTell_ = false;
        }
        FrmTrap* main = desk.program.frmTrap.IfExists();
        if (!main || main->Closing() || main->Unloading()) return;  // the program is ending
        const sim::SimWindow* mainWindow = screen.Find(main->hWnd());
        if (!mainWindow->visible || mainWindow->minimized || !onScreen(mainWindow->rect))
            return Fail("trapped, yet the main window is not shown wholly on a monitor: " +
                        Describe(mainWindow->rect));
        ProgramForm* holder = ExpectedHolder(desk);
        const sim::SimWindow* holderWindow = screen.Find(holder->hWnd());
        if (!onScreen(holderWindow->rect))
            return Fail("trapped, yet " + holder->Name() +
                        " is not wholly on a monitor: " + Describe(holderWindow->rect));
        const Rect rect = holderWindow->ClientRect();
        for (Form* form :
             {static_cast<Form*>(main), static_cast<Form*>(desk.program.frmPass.IfExists()),
              static_cast<Form*>(desk.program.frmChangePass.IfExists())}) {
            if (!form) continue;
            if (desk.m.host.TimerRunning(*form, "tmrOnTop") != (form == holder))
                return Fail(
                    "trapped, yet " + form->Name() + "'s confinement is " +
                    (form == holder ? "not running" : "running besides " + holder->Name() + "'s"));
        }
        if (!desk.m.host.FormAt(screen.Foreground()) &&
            desk.m.host.Now() - desk.m.host.ForegroundChangedAt() > kTimerFloorMs)
            return Fail("trapped, yet another program has had the foreground for more than a tick");
        if (!screen.Clip()) {
            // Another program taking the foreground drops the clip; the
            // confinement takes it back at its next tick.
            const bool foreign = desk.m.host.FormAt(screen.Foreground()) == nullptr;
            if (foreign && desk.m.host.Now() - desk.m.host.ForegroundChangedAt() <= kTimerFloorMs)
                return;
            return Fail("trapped, yet nothing holds the pointer (foreground " +
                        ForegroundName(desk) + ")");
        }
        if (!(*screen.Clip() == rect))
            return Fail("trapped, yet the clip " + Describe(*screen.Clip()) + " is not " +
                        holder->Name() + "'s " + Describe(rect));
        if (!rect.Contains(at.x, at.y))
            Fail("trapped, yet the pointer is outside " + holder->Name());
    }

    // After the program ended, the pointer goes anywhere.
    void CheckEnded() {
        sim::SimScreen& screen = machine_->m.screen;
        for (const sim::SimMonitor& monitor : screen.Displays()) {
            const Point corners[] = {{monitor.rect.left, monitor.rect.top},
                                     {monitor.rect.right - 1, monitor.rect.bottom - 1}};
            for (Point corner : corners) {
                screen.MovePointer(corner);
                if (!(screen.Pointer() == corner))
                    return Fail("the program has ended, yet the pointer is held");
            }
        }
        if (machine_->program.Lock.IsTrapped())
            log_.push_back("(ended while trapped: only by the session)");
        if (screen.KeyboardGuarded())
            Fail("the program has ended, yet its keyboard hook is still set");
    }

    std::uint32_t seed_;
    std::mt19937 random_;
    std::mt19937 deskRandom_;
    int stepsLeft_ = kSteps;
    int restarts_ = 0;
    int frees_ = 0;
    bool wasTrapped_ = false;
    bool faultToTell_ = false;  // a fault while trapped, not yet seen told
    long long faultAt_ = 0;
    std::unique_ptr<Desk> machine_;
    std::vector<std::string> log_;
    std::string failure_;
};

TEST(TrapWalk, WhateverAPersonDoesThePointerIsHeldWhileTrappedAndFreeOtherwise) {
    for (const std::uint32_t seed : kSeeds) {
        TrapWalk walk(seed);
        const std::string failure = walk.Run();
        if (!failure.empty()) ADD_FAILURE() << failure;
        EXPECT_GT(walk.Restarts(), 1) << "seed " << seed << ": the walk never ended the program";
        EXPECT_GT(walk.Frees(), 0) << "seed " << seed << ": the walk never freed the pointer";
    }
}

}  // namespace
}  // namespace kestrune::testing
