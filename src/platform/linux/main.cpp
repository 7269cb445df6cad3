// Kestrune on Linux: the program's forms on an X11 or a Wayland desktop.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <QSocketNotifier>
#include <QThreadPool>

#include "forms/runtime.h"
#include "lock/start_request.h"
#include "platform/linux/logind_watch.h"
#include "platform/posix/config_home.h"
#include "platform/posix/file_settings.h"
#include "platform/posix/fork_guardian.h"
#include "platform/posix/left_notice.h"
#include "platform/posix/one_copy_lock.h"
#include "platform/posix/session_kind.h"
#include "platform/posix/xdg_autostart.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_text.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/wording.h"
#include "platform/x11/x11_desktop.h"
#include "program/frm_change_pass_design.h"
#include "program/frm_options_design.h"
#include "program/frm_pass_design.h"
#include "program/frm_trap_design.h"
#include "program/program.h"

namespace {

// SIGTERM, SIGHUP and SIGINT (the session ending, its terminal closing, kill,
// Ctrl+C) are turned into an event of the loop through this pair: a signal
// handler may do nothing but write.
int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// A signal that reports a fault: sent by another process it is ignored, as
// every signal but the three above; raised by this program's own fault (by
// the kernel, or its own abort) it ends the program as it would have.
void OnFaultSignal(int number, siginfo_t* info, void*) {
    if (info->si_code <= 0 && info->si_pid != getpid()) return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    raise(number);  // delivered as this handler returns, if not at once
}

// Only the session's end, its terminal, kill's default and Ctrl+C end the
// program (and the X connection's loss); a stray signal from another
// program of the user, whose default would end it with the pointer free,
// is ignored.
void HandleSignals() {
    struct sigaction terminate {};
    terminate.sa_handler = OnTerminate;
    sigemptyset(&terminate.sa_mask);
    for (int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &terminate, nullptr);
    struct sigaction fault {};
    fault.sa_sigaction = OnFaultSignal;
    fault.sa_flags = SA_SIGINFO;
    sigemptyset(&fault.sa_mask);
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigaction(number, &fault, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int number : {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                       SIGSTKFLT, SIGQUIT, SIGXCPU, SIGXFSZ})
        sigaction(number, &ignore, nullptr);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaction(number, &ignore, nullptr);
}

void ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, kestrune::kAppTitle, kestrune::FromAnsi(text),
                    QMessageBox::Ok);
    box.exec();
}

std::string ArgumentsAsLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) line += std::string(argv[i]) + ' ';
    return line;
}

// connection: Qt's X connection, null when Qt runs on Wayland.
int Run(QApplication& app, xcb_connection_t* connection, const std::string& configDir,
        kestrune::posix::OneCopyLock& oneCopy, const kestrune::StartOptions& options) {
    kestrune::posix::FileSettings settings(configDir);
    kestrune::posix::XdgAutostart autostart(configDir);
    kestrune::posix::ForkGuardian guardian(options.quickRestarts);
    // The twips of the designs become pixels at the desktop's DPI; Qt's own
    // scaling stays off, so a pixel here is a pixel of the screen.
    int widest = 0;
    int tallest = 0;
    for (const kestrune::FormDesign& design :
         {kestrune::FrmTrapDesign(kestrune::kLinuxWording), kestrune::FrmPassDesign(),
          kestrune::FrmChangePassDesign(), kestrune::FrmOptionsDesign()}) {
        widest = std::max(widest, design.clientWidth);
        tallest = std::max(tallest, design.clientHeight);
    }
    // A form grows where its text needs more room than the design gave it
    // (the desktop's font is wider than the designs' dialog font): the DPI
    // leaves a fifth more for that, so the grown forms fit the monitor too.
    constexpr int kGrowthRoomFifths = 6;
    widest = widest * kGrowthRoomFifths / 5;
    tallest = tallest * kGrowthRoomFifths / 5;
    kestrune::QtHost host(connection ? kestrune::FormDpi(connection, widest, tallest)
                                     : kestrune::WaylandFormDpi(widest, tallest));
    const bool waylandSession = kestrune::posix::IsWaylandSession(std::getenv("WAYLAND_DISPLAY"),
                                                                  std::getenv("XDG_SESSION_TYPE"));
    std::unique_ptr<kestrune::X11Desktop> x11Desktop;
    std::unique_ptr<kestrune::WaylandDesktop> waylandDesktop;
    kestrune::Desktop* desktop = nullptr;
    if (connection) {
        // Through Xwayland, X grabs hold only the programs that run there too.
        x11Desktop = std::make_unique<kestrune::X11Desktop>(host, connection, !waylandSession);
        app.installNativeEventFilter(x11Desktop.get());
        desktop = x11Desktop.get();
    } else {
        waylandDesktop = std::make_unique<kestrune::WaylandDesktop>(host);
        desktop = waylandDesktop.get();
    }
    kestrune::Runtime runtime(host, *desktop, settings, autostart, guardian);
    kestrune::Program program(runtime);
    host.Attach(program);

    QSocketNotifier terminate(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&terminate, &QSocketNotifier::activated, [&runtime, &host] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(signalPipe[0], &byte, 1);
        host.EndSession([&runtime] { runtime.SessionEnded(true); });
    });
    // The session manager ends the session: as Windows' WM_ENDSESSION.
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [&runtime, &host](QSessionManager&) {
                         host.EndSession([&runtime] { runtime.SessionEnded(true); });
                     });
    kestrune::posix::LogindWatch shutdown(
        [&runtime, &program] { runtime.Deliver([&program] { program.ShutdownAnnounced(); }); });

    // Another copy started and knocked: as on Windows, it is handed over to this one.
    QSocketNotifier knocks(oneCopy.WatchFd(), QSocketNotifier::Read);
    QObject::connect(&knocks, &QSocketNotifier::activated, [&oneCopy, &runtime, &program] {
        if (oneCopy.TakeKnocks().comeForward > 0)
            runtime.Deliver([&program] { program.AnotherCopyStarted(); });
    });

    // What the last session's end could not tell the owner, told now.
    if (const auto stateDir =
            kestrune::posix::StateHome(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"))) {
        const std::string leftNotices = kestrune::posix::LeftNoticesPath(*stateDir);
        host.OnNoticeUnshown([leftNotices](const std::string& text) {
            if (!kestrune::posix::LeaveNotice(leftNotices, text))
                std::cerr << "kestrune: and it cannot be kept for the next start in " << leftNotices
                          << '\n';
        });
        const std::string left = kestrune::posix::TakeLeftNotices(leftNotices);
        if (!left.empty())
            runtime.Post([&runtime, left] {
                runtime.MsgBox(
                    "When your last session ended, Kestrune could not tell you "
                    "this:\n\n" +
                    left);
            });
    }
    if (options.request == kestrune::StartRequest::RunTrapped)
        program.StartAfterCrash();
    else
        program.Start();
    // What this desktop does not let Kestrune hold, said once: in a box, and
    // on the standard error for the session's journal.
    const char* cannotHold = nullptr;
    if (waylandSession && !desktop->CanHoldInput())
        cannotHold = kestrune::posix::kWaylandSessionMessage;
    else if (waylandDesktop && !waylandDesktop->CanHoldKeys())
        cannotHold = kestrune::kKeysNotHeldMessage;
    if (cannotHold) {
        std::cerr << "kestrune: " << cannotHold << '\n';
        runtime.Post([&runtime, cannotHold] { runtime.MsgBox(cannotHold); });
    }
    runtime.Run();
    if (x11Desktop) app.removeNativeEventFilter(x11Desktop.get());
    return 0;
}

// The X display the command line names with -display, if it names one.
std::optional<std::string> DisplayArgument(int argc, char** argv) {
    for (int index = 1; index + 1 < argc; ++index)
        if (std::string(argv[index]) == "-display") return argv[index + 1];
    return std::nullopt;
}

// The X display Qt will open: the one -display names, else $DISPLAY.
std::string DisplayName(int argc, char** argv) {
    if (std::optional<std::string> named = DisplayArgument(argc, argv)) return *named;
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// Whether that display takes a client: Qt would abort without one.
bool DisplayOpens(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

constexpr const char* kUsage = "Usage: kestrune [--help | --version]\n";

// --help and --version answer at once, with no display needed, as
// kestrune(1) says; any other word with two dashes is refused. Words with one
// dash are left to Qt (-display, and -session from the session manager).
// Returns the exit status when the program is to end here.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help") {
            std::cout << kUsage
                      << "Traps the mouse pointer in its window while you are away; only your\n"
                         "password frees it. Without options it starts, or brings forward the\n"
                         "copy already running on this display.\n\n"
                         "  --help     show this text and exit\n"
                         "  --version  show the version and the licence and exit\n\n"
                         "Settings: ~/.config/kestrune/kestrune.conf. See kestrune(1).\n";
            return 0;
        }
        if (word == "--version") {
            std::cout << "kestrune " KESTRUNE_VERSION
                         "\n"
                         "Copyright (c) 2026 Olvenmark\n"
                         "MIT licence: you may use, copy, change and give it away; it comes\n"
                         "with no warranty. See /usr/share/doc/kestrune/copyright.\n";
            return 0;
        }
        if (word.starts_with("--")) {
            std::cerr << "kestrune: unknown option " << word << "\n" << kUsage;
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // The guardian waits before anything else is set up: it needs no
    // display, until it goes on as the program.
    kestrune::StartOptions options = kestrune::ReadCommandLine(ArgumentsAsLine(argc, argv));
    if (options.request == kestrune::StartRequest::Guard) {
        kestrune::posix::NameProcessKestrune();
        const kestrune::GuardianDecision decision = kestrune::posix::WaitAsGuardian(options);
        if (!decision.restartTrapped) return 0;
        options = {};
        options.request = kestrune::StartRequest::RunTrapped;
        options.quickRestarts = decision.quickRestarts;
    } else if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) {
        return *answered;
    }
    // From here to the end of the run the process may hold the password: no
    // core dump is written, and no other process of the same user may
    // attach a debugger or read its memory. (The guardian above holds no
    // password and stays an ordinary process.) A refusal is said and the run
    // goes on, as without it.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        std::cerr << "kestrune: cannot keep other programs out of its memory; a core dump "
                     "could hold the password\n";
    // In a Wayland session the program runs on Wayland, where the compositor
    // may confine the pointer to its window (Xwayland's grabs would hold
    // only the programs that run there too), and on X11 where Qt has no
    // Wayland platform; elsewhere, or told a display with -display, on X11.
    // Qt's own scaling stays off.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const bool onWayland =
        waylandDisplay != nullptr && waylandDisplay[0] != '\0' && !DisplayArgument(argc, argv);
    setenv("QT_QPA_PLATFORM", onWayland ? "wayland;xcb" : "xcb", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        std::cerr << "kestrune: cannot set up its signal handling\n";
        return 1;
    }
    // Read before Qt takes -display out of the arguments.
    // On Wayland the compositor's socket, followed through links to the one
    // place it is, names the display: two compositors of the user may both
    // call theirs wayland-1, in different runtime folders.
    std::string display = DisplayName(argc, argv);
    if (onWayland) {
        display =
            kestrune::posix::WaylandSocketPath(std::getenv("XDG_RUNTIME_DIR"), waylandDisplay);
        if (char* real = realpath(display.c_str(), nullptr)) {
            display = real;
            std::free(real);
        }
    }
    if (!onWayland && !DisplayOpens(display)) {
        std::cerr << "kestrune: cannot open the X display"
                  << (display.empty() ? std::string(" (DISPLAY is not set)") : " " + display)
                  << "; Kestrune needs an X11 or a Wayland session\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("kestrune");
    QApplication::setApplicationDisplayName(kestrune::kAppTitle);
    // The menu entry's name (kestrune.desktop): on Wayland the compositor
    // knows the program by it, and GNOME remembers by it that the owner let
    // Kestrune inhibit the desktop's shortcuts.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrune"));
    // Qt paints a large area (the frame round the main window's controls,
    // drawn at every change of a button on it) in parts on threads of its
    // global pool, whose idle threads end 30 s after their last task, each
    // waking to end. They wait for the next paint without end instead: a
    // trapped program left alone then wakes for none of them.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // Qt's pixmap cache, which the style fills with the small pixmaps it
    // paints the controls from, trims itself on a 30 s timer for as long as
    // it holds anything, and a trap's repaint fills it again: it holds
    // nothing, and the style draws those few pixmaps anew at each paint.
    QPixmapCache::setCacheLimit(0);
    HandleSignals();

    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection && QGuiApplication::platformName() != QStringLiteral("wayland")) {
        std::cerr << "kestrune: needs an X11 or a Wayland display\n";
        return 1;
    }
    const auto configDir =
        kestrune::posix::ConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!configDir) {
        ShowError("Kestrune cannot find your config folder: set HOME or XDG_CONFIG_HOME.");
        return 1;
    }
    // Held until the process ends; a copy that finds it taken hands over and
    // ends before it reads or writes anything. Found from the user and the
    // display the program opened, never from what the environment says of
    // them: a copy started with another XDG_RUNTIME_DIR, or told its display
    // with -display, finds the same lock.
    const std::string runtimeFolder = "/run/user/" + std::to_string(geteuid());
    const kestrune::posix::LockFolder folder =
        kestrune::posix::FindLockFolder(runtimeFolder.c_str(), geteuid());
    kestrune::posix::OneCopyLock oneCopy(
        folder, kestrune::posix::DisplayKey(display.empty() ? nullptr : display.c_str()),
        geteuid());
    switch (oneCopy.Outcome()) {
        case kestrune::OneCopyStart::Refuse:
            ShowError(std::string(kestrune::posix::kOneCopyRefusedMessage) + " " +
                      oneCopy.Problem());
            return 1;
        case kestrune::OneCopyStart::HandOver:
            return 0;
        case kestrune::OneCopyStart::Run:
            break;
    }
    try {
        return Run(app, connection, *configDir, oneCopy, options);
    } catch (const std::exception& error) {
        // Only start-up can get here: the runtime reports a handler's errors itself.
        ShowError(error.what());
        return 1;
    }
}
