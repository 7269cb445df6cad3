// Kestrune on Windows: the program's forms on the real desktop.
#include <exception>

#include "forms/runtime.h"
#include "lock/start_request.h"
#include "platform/win32/dpi.h"
#include "platform/win32/installer_requests.h"
#include "platform/win32/one_copy.h"
#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_guardian.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_settings.h"
#include "platform/win32/windows_api.h"
#include "program/program.h"

namespace {

void LoadCommonControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
}

int Run(HINSTANCE instance, const kestrune::StartOptions& options) {
    kestrune::Win32Desktop desktop;
    kestrune::Win32Settings settings;
    kestrune::Win32AutostartEntry autostart;
    kestrune::Win32Guardian guardian(options.quickRestarts);
    kestrune::Win32Host host(instance);
    kestrune::Runtime runtime(host, desktop, settings, autostart, guardian);
    kestrune::Program program(runtime);
    host.Attach(program);
    if (options.request == kestrune::StartRequest::RunTrapped)
        program.StartAfterCrash();
    else
        program.Start();
    runtime.Run();
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // The installer's requests are run by a copy that never becomes the
    // running one; the guardian becomes it when it brings the program back.
    kestrune::StartOptions options = kestrune::ReadCommandLine(commandLine ? commandLine : "");
    switch (options.request) {
        case kestrune::StartRequest::EndRunningCopy:
            return kestrune::EndRunningCopy(options.quiet);
        case kestrune::StartRequest::RemoveOwnAutostart:
            return kestrune::RemoveOwnAutostart();
        case kestrune::StartRequest::RestoreOwnAutostart:
            return kestrune::RestoreOwnAutostart(options.command);
        case kestrune::StartRequest::Guard: {
            const kestrune::GuardianDecision decision = kestrune::WaitAsGuardian(options);
            if (!decision.restartTrapped) return 0;
            options = {};
            options.request = kestrune::StartRequest::RunTrapped;
            options.quickRestarts = decision.quickRestarts;
            break;
        }
        case kestrune::StartRequest::Run:
        case kestrune::StartRequest::RunTrapped:
            break;
    }
    // Held until the process ends; a copy that finds it taken hands over and
    // ends before it reads or writes anything.
    const HANDLE oneCopy = CreateMutexA(nullptr, FALSE, kestrune::kOneCopyMutexName);
    switch (kestrune::StartAsOneCopy(oneCopy != nullptr, GetLastError() == ERROR_ALREADY_EXISTS)) {
        case kestrune::OneCopyStart::Refuse:
            MessageBoxA(nullptr, kestrune::kOneCopyUnknownMessage, kestrune::kAppTitle,
                        MB_OK | MB_ICONERROR);
            return 1;
        case kestrune::OneCopyStart::HandOver:
            kestrune::HandOverToRunningCopy();
            return 0;
        case kestrune::OneCopyStart::Run:
            break;
    }
    kestrune::BecomeDpiAware();
    LoadCommonControls();
    try {
        return Run(instance, options);
    } catch (const std::exception& error) {
        // Only start-up can get here: the runtime reports a handler's errors itself.
        MessageBoxA(nullptr, error.what(), kestrune::kAppTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
}
