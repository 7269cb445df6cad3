// Another program behind Kestrune: one window over the whole screen that
// counts every click and key it gets. The driver asks it with messages:
// kAskCount returns the count, kAskReset clears it; the window's title is the
// last thing it got.
#include <windows.h>

#include <string>

#include "watchers.h"

namespace {

using e2e::kAskCount;
using e2e::kAskReset;

// Clicks and keys counted since start or since the last kAskReset; the driver reads it as the
// result of kAskCount.
LRESULT gotCount = 0;

// Names the input messages that count as reaching the bystander; nullptr for every other message,
// so Record leaves those uncounted.
const char* InputName(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
            return "key down";
        case WM_SYSKEYDOWN:
            return "system key down";
        case WM_CHAR:
            return "character";
        case WM_SYSCHAR:
            return "system character";
        case WM_LBUTTONDOWN:
            return "left click";
        case WM_RBUTTONDOWN:
            return "right click";
        case WM_MBUTTONDOWN:
            return "middle click";
        case WM_NCLBUTTONDOWN:
            return "left click on the frame";
        case WM_NCRBUTTONDOWN:
            return "right click on the frame";
        default:
            return nullptr;
    }
}

// The two ask messages are compared first, before any input handling. A counted message also sets
// the title to its name and wParam: a key down for 'A' shows "key down 65". Every message, counted
// or not, still goes to DefWindowProcA.
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskCount) return gotCount;
    if (message == kAskReset) {
        gotCount = 0;
        SetWindowTextA(window, "nothing");
        return 0;
    }
    if (const char* name = InputName(message)) {
        ++gotCount;
        SetWindowTextA(window, (std::string(name) + " " + std::to_string(wParam)).c_str());
    }
    // Ends the GetMessageA loop in WinMain once the window is destroyed.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA type{};
    type.lpfnWndProc = Record;
    type.hInstance = instance;
    type.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour index plus one is how a class takes that colour as its background brush.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    type.lpszClassName = "KestruneBystander";
    RegisterClassA(&type);
    // A framed-less visible popup from (0,0) over the primary screen, so input that escapes the
    // program in front lands here; its first title matches what kAskReset writes.
    CreateWindowExA(0, type.lpszClassName, "nothing", WS_POPUP | WS_VISIBLE, 0, 0,
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                    instance, nullptr);
    MSG message;
    // GetMessageA gives 0 on WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
