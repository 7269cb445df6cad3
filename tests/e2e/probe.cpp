#include "probe.h"

#include <cstdio>

namespace e2e {

namespace {

struct Search {
    DWORD processId = 0;
    std::vector<HWND>* found = nullptr;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
    return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (search->processId == 0 || owner == search->processId) search->found->push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD processId) {
    std::vector<HWND> found;
    Search search{processId, &found};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return found;
}

std::vector<HWND> ChildrenOf(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

const char* MarkerText(Window which) {
    switch (which) {
        case Window::Main:
            return "&Free Mouse";
        case Window::Prompt:
            return "Enter your password:";
        case Window::ChangePassword:
            return "Old Password:";
        case Window::Options:
            return "Trap Mouse with the &hotkey:";
    }
    return "";
}

}  // namespace

std::string TextOf(HWND window) {
    char text[512] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

HWND FindControl(HWND window, const std::string& text) {
    for (HWND child : ChildrenOf(window))
        if (TextOf(child) == text) return child;
    return nullptr;
}

HWND FindEdit(HWND window, int n) {
    int seen = 0;
    for (HWND child : ChildrenOf(window)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Edit") == 0 && seen++ == n) return child;
    }
    return nullptr;
}

HWND FindProgramWindow(Window which) {
    for (HWND window : TopLevelWindows(0))
        if (FindControl(window, MarkerText(which))) return window;
    return nullptr;
}

HWND WaitForWindow(Window which, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        HWND window = FindProgramWindow(which);
        if (window && IsWindowVisible(window)) return window;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilGone(Window which, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (!FindProgramWindow(which)) return true;
        Sleep(50);
    }
    return false;
}

// Menus the program pops up are windows of class #32768.
HWND WaitForPopupMenu() {
    for (int waited = 0; waited < 3000; waited += 50) {
        HWND menu = FindWindowA("#32768", nullptr);
        if (menu && IsWindowVisible(menu)) return menu;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilEnabled(HWND control, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (IsWindowEnabled(control)) return true;
        Sleep(50);
    }
    return false;
}

RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientRectOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool IsTopmost(HWND window) {
    return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
bool IsShown(HWND window) { return window && IsWindowVisible(window) && !IsIconic(window); }
bool IsChecked(HWND control) { return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool StillRuns(DWORD processId) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process) return false;
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::vector<HWND> AllWindowsOf(DWORD processId) {
    std::vector<HWND> all;
    for (HWND window : TopLevelWindows(processId)) {
        all.push_back(window);
        for (HWND child : ChildrenOf(window)) all.push_back(child);
    }
    return all;
}

RECT CurrentClip() {
    RECT clip{};
    GetClipCursor(&clip);
    return clip;
}

POINT PointerPosition() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

RECT ScreenRect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool HeldIn(HWND window) {
    return window && IsShown(window) && SameRect(CurrentClip(), ClientRectOf(window));
}

std::string Describe(const RECT& rect) {
    char text[96];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", rect.left, rect.top, rect.right,
                  rect.bottom);
    return text;
}

}  // namespace e2e
