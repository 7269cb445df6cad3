// Kestrune on Linux: the program's forms on an X11 desktop.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include "forms/runtime.h"
#include "lock/program.h"
#include "platform/x11/config_home.h"
#include "platform/x11/file_settings.h"
#include "platform/x11/logind_watch.h"
#include "platform/x11/one_copy_lock.h"
#include "platform/x11/qt_host.h"
#include "platform/x11/qt_text.h"
#include "platform/x11/session_kind.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/xdg_autostart.h"

namespace {

// SIGTERM (as the session ends, or from kill) is turned into an event of the
// loop through this pair: a signal handler may do nothing but write.
int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

void ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, kestrune::kAppTitle, kestrune::FromAnsi(text),
                    QMessageBox::Ok);
    box.exec();
}

int Run(QApplication& app, xcb_connection_t* connection, const std::string& configDir,
        kestrune::x11::OneCopyLock& oneCopy) {
    kestrune::x11::FileSettings settings(configDir);
    kestrune::x11::XdgAutostart autostart(configDir);
    // The twips of the designs become pixels at the desktop's DPI; Qt's own
    // scaling stays off, so a pixel here is a pixel of the screen.
    kestrune::QtHost host(kestrune::ScreenDpi(connection));
    const bool wayland = kestrune::x11::IsWaylandSession(std::getenv("WAYLAND_DISPLAY"),
                                                         std::getenv("XDG_SESSION_TYPE"));
    kestrune::X11Desktop desktop(host, connection, !wayland);
    app.installNativeEventFilter(&desktop);
    kestrune::Runtime runtime(host, desktop, settings, autostart);
    kestrune::Program program(runtime);
    host.Attach(program);

    QSocketNotifier terminate(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&terminate, &QSocketNotifier::activated, [&runtime] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(signalPipe[0], &byte, 1);
        runtime.SessionEnded(true);
    });
    // The session manager ends the session, or logind shuts the machine
    // down: as Windows' WM_ENDSESSION.
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [&runtime](QSessionManager&) { runtime.SessionEnded(true); });
    kestrune::x11::LogindWatch shutdown([&runtime] { runtime.SessionEnded(true); });

    // Another copy started and knocked: as on Windows, it is handed over to this one.
    QSocketNotifier knocks(oneCopy.WatchFd(), QSocketNotifier::Read);
    QObject::connect(&knocks, &QSocketNotifier::activated, [&oneCopy, &runtime, &program] {
        if (oneCopy.TakeKnocks().comeForward > 0)
            runtime.Deliver([&program] { program.AnotherCopyStarted(); });
    });

    program.Start();
    if (wayland)
        runtime.Post([&runtime] { runtime.MsgBox(kestrune::x11::kWaylandSessionMessage); });
    runtime.Run();
    app.removeNativeEventFilter(&desktop);
    return 0;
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
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) return *answered;
    // Qt ends the process with an abort when it finds no display: asked
    // here first, so that the person is told and the exit status says so.
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(probe) == 0;
    xcb_disconnect(probe);
    if (!reachable) {
        std::cerr << "kestrune: needs an X11 display, and none answers at DISPLAY\n";
        return 1;
    }
    // Holding the pointer and the keyboard takes X11: Qt is asked for it even
    // where it would choose Wayland, and Qt's own scaling stays off.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        std::cerr << "kestrune: cannot set up its signal handling\n";
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("kestrune");
    QApplication::setApplicationDisplayName(kestrune::kAppTitle);
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        std::cerr << "kestrune: needs an X11 display\n";
        return 1;
    }
    const auto configDir =
        kestrune::x11::ConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!configDir) {
        ShowError("Kestrune cannot find your config folder: set HOME or XDG_CONFIG_HOME.");
        return 1;
    }
    // Held until the process ends; a copy that finds it taken hands over and
    // ends before it reads or writes anything.
    const kestrune::x11::LockFolder folder =
        kestrune::x11::FindLockFolder(std::getenv("XDG_RUNTIME_DIR"), geteuid());
    kestrune::x11::OneCopyLock oneCopy(folder, kestrune::x11::DisplayKey(std::getenv("DISPLAY")),
                                       geteuid());
    switch (oneCopy.Outcome()) {
        case kestrune::OneCopyStart::Refuse:
            ShowError(std::string(kestrune::x11::kOneCopyRefusedMessage) + " " + oneCopy.Problem());
            return 1;
        case kestrune::OneCopyStart::HandOver:
            return 0;
        case kestrune::OneCopyStart::Run:
            break;
    }
    try {
        return Run(app, x11->connection(), *configDir, oneCopy);
    } catch (const std::exception& error) {
        // Only start-up can get here: the runtime reports a handler's errors itself.
        ShowError(error.what());
        return 1;
    }
}
