// The Windows host's windows and the calls made on them: the program's hidden
// window, and each form's window with its controls, made, shown, hidden and destroyed.
#include "platform/win32/win32_host.h"

#include <stdexcept>

#include "forms/twips.h"
#include "platform/win32/app_files.h"
#include "platform/win32/dpi.h"
#include "platform/win32/handles.h"
#include "platform/win32/native_controls.h"
#include "platform/win32/one_copy.h"

namespace kestrune {

namespace {

constexpr const char* kFormClassName = "KestruneForm";
constexpr int kIconPixelsAt96Dpi = 32;

// A fixed dialog frame with no title bar: the forms have no caption and no
// control box, so there is no system menu, minimize or maximize button.
constexpr DWORD kFormStyle = WS_POPUP | WS_DLGFRAME;

DWORD FormExStyle(const FormDesign& design) {
    return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | (design.showInTaskbar ? WS_EX_APPWINDOW : 0);
}

void RegisterClassOnce(HINSTANCE instance, const char* name, WNDPROC procedure, HICON icon) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error(std::string("The window class ") + name +
                                 " could not be registered");
}

// Sizes the window so that its client area, inside whatever frame Windows
// draws at this DPI, is exactly width by height pixels. The frame is measured,
// so the window must be larger than its frame to start with.
void SizeClientArea(HWND window, int width, int height) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(window, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetOwner(HWND window, HWND owner) {
    SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

}  // namespace

Win32Host::RecordsInUse::RecordsInUse(Win32Host& host) : host_(&host) { ++host_->recordUsers_; }

Win32Host::RecordsInUse::~RecordsInUse() {
    if (--host_->recordUsers_ == 0) host_->destroyed_.clear();
}

Win32Host::Win32Host(HINSTANCE instance, int fontPoints)
    : instance_(instance), icons_(instance), fonts_(fontPoints) {
    RegisterWindowClasses();
    CreateAppWindow();
}

Win32Host::~Win32Host() {
    for (auto& [form, window] : windows_) {
        SetWindowLongPtrA(window->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(window->hwnd);
    }
    windows_.clear();
    SetWindowLongPtrA(appWindow_, GWLP_USERDATA, 0);
    WTSUnRegisterSessionNotification(appWindow_);
    DestroyWindow(appWindow_);
}

void Win32Host::RegisterWindowClasses() {
    RegisterClassOnce(instance_, kFormClassName, FormWindowProc, nullptr);
    RegisterClassOnce(instance_, kAppWindowClassName, AppWindowProc, icons_.Standard());
}

void Win32Host::CreateAppWindow() {
    appWindow_ = CreateWindowExA(0, kAppWindowClassName, kAppTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, instance_, nullptr);
    if (!appWindow_) throw std::runtime_error("The program's window could not be created");
    SetWindowLongPtrA(appWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    taskbarCreatedMessage_ = RegisterWindowMessageA("TaskbarCreated");
    // Were the program ever run elevated, the shell's broadcast would be filtered out.
    ChangeWindowMessageFilterEx(appWindow_, taskbarCreatedMessage_, MSGFLT_ALLOW, nullptr);
    anotherCopyMessage_ = AnotherCopyMessage();
    ChangeWindowMessageFilterEx(appWindow_, anotherCopyMessage_, MSGFLT_ALLOW, nullptr);
    // Without it the session's lock and unlock go unheard, and a keyboard
    // guard they left dead waits for its next renewal (a few seconds).
    WTSRegisterSessionNotification(appWindow_, NOTIFY_FOR_THIS_SESSION);
    // Not let through the message filter: a program of lower integrity may not end this one.
    endRequestMessage_ = EndRequestMessage();
}

long long Win32Host::NowMs() { return static_cast<long long>(GetTickCount64()); }

void Win32Host::Attach(Runtime& runtime) { runtime_ = &runtime; }

FormWindow* Win32Host::Find(const Form& form) {
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second.get();
}

HWND Win32Host::FormWindowOf(HWND anyWindow) const {
    if (!anyWindow) return nullptr;
    HWND root = GetAncestor(anyWindow, GA_ROOT);
    for (const auto& [form, window] : windows_)
        if (window->hwnd == root) return root;
    return nullptr;
}

WindowHandle Win32Host::CreateFormWindow(Form& form) {
    // Made about the right size at first: the frame is measured from it.
    const UINT dpi = SystemDpi();
    HWND hwnd = CreateWindowExA(FormExStyle(form.Design()), kFormClassName, "", kFormStyle, 0, 0,
                                TwipsToPixels(form.Design().clientWidth, dpi),
                                TwipsToPixels(form.Design().clientHeight, dpi), appWindow_, nullptr,
                                instance_, nullptr);
    if (!hwnd) throw std::runtime_error("The window " + form.Name() + " could not be created");
    auto window = std::make_unique<FormWindow>();
    window->host = this;
    window->form = &form;
    window->hwnd = hwnd;
    window->dpi = WindowDpi(hwnd);
    try {
        CreateNativeControls(*window, instance_);
    } catch (...) {
        DestroyWindow(hwnd);
        throw;
    }
    LayOut(*window);
    if (form.Design().hasIcon) SetWindowIcons(hwnd);
    // Attached last: what Windows sends while the window is being built is
    // not an event of the form.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
    windows_[&form] = std::move(window);
    return FromHwnd(hwnd);
}

void Win32Host::LayOut(FormWindow& window) {
    const int iconPixels = MulDiv(kIconPixelsAt96Dpi, static_cast<int>(window.dpi), kDefaultDpi);
    const SIZE client =
        LayoutNativeControls(window, fonts_.ForDpi(window.dpi), icons_.Sized(iconPixels));
    SizeClientArea(window.hwnd, client.cx, client.cy);
}

void Win32Host::SetWindowIcons(HWND window) {
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_.Standard()));
    SendMessageA(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(icons_.Sized(GetSystemMetrics(SM_CXSMICON))));
}

void Win32Host::DestroyFormWindow(Form& form) {
    auto found = windows_.find(&form);
    if (found == windows_.end()) return;
    RecordsInUse inUse(*this);
    destroyed_.push_back(std::move(found->second));
    windows_.erase(found);
    FormWindow& window = *destroyed_.back();
    KillTimersOf(window);
    // Windows destroys owned windows with their owner: hand the forms this
    // one owns (a hidden dialog it showed) back to the program's window.
    for (const auto& [other, otherWindow] : windows_)
        if (GetWindow(otherWindow->hwnd, GW_OWNER) == window.hwnd)
            SetOwner(otherWindow->hwnd, appWindow_);
    // Detached first: its last messages are no longer events of the form.
    SetWindowLongPtrA(window.hwnd, GWLP_USERDATA, 0);
    DestroyWindow(window.hwnd);
    // A message sent from outside (WM_ENDSESSION) is handled inside
    // GetMessage, which then keeps waiting: wake the loop so it sees no form is left.
    if (windows_.empty()) PostMessageA(appWindow_, WM_NULL, 0, 0);
}

void Win32Host::ShowFormWindow(Form& form, Form* owner) {
    RecordsInUse inUse(*this);
    FormWindow* window = Find(form);
    if (!window) return;
    FormWindow* ownerWindow = owner ? Find(*owner) : nullptr;
    SetOwner(window->hwnd, ownerWindow ? ownerWindow->hwnd : appWindow_);
    if (!window->placed) PlaceOnFirstShow(*window, ownerWindow ? ownerWindow->hwnd : nullptr);
    // Showing activates it, which gives the focus and raises Activate.
    const HWND hwnd = window->hwnd;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
}

void Win32Host::HideFormWindow(Form& form) {
    RecordsInUse inUse(*this);
    if (FormWindow* window = Find(form)) ShowWindow(window->hwnd, SW_HIDE);
}

void Win32Host::RefreshFormWindow(Form& form) {
    if (FormWindow* window = Find(form))
        RedrawWindow(window->hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Host::EnableFormWindow(Form& form, bool enabled) {
    RecordsInUse inUse(*this);
    if (FormWindow* window = Find(form)) EnableWindow(window->hwnd, enabled);
}

void Win32Host::ControlChanged(Form& form, Control& control, ControlProperty property) {
    RecordsInUse inUse(*this);
    FormWindow* window = Find(form);
    NativeControl* native = window ? window->For(control) : nullptr;
    if (native) PushControlProperty(*window, *native, property);
}

void Win32Host::SetFocusTo(Form& form, Control& control) {
    RecordsInUse inUse(*this);
    FormWindow* window = Find(form);
    NativeControl* native = window ? window->For(control) : nullptr;
    if (!native) return;
    // A hidden form gets it when it is next activated.
    if (!IsWindowVisible(window->hwnd))
        window->focus = native->hwnd;
    else if (CanTakeFocus(window->hwnd, native->hwnd))
        SetFocus(native->hwnd);
}

IconHandle Win32Host::AppIcon() { return FromHicon(icons_.Standard()); }

float Win32Host::TwipsPerPixelX() { return TwipsPerPixel(SystemDpi()); }

void Win32Host::MessageBox(const std::string& text, const std::string& title) {
    RecordsInUse inUse(*this);
    ::MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK);
}

std::string Win32Host::ExePath() { return ExecutablePath(); }

}  // namespace kestrune
