// The native controls of a form: made from the design, laid out, and kept
// in step with the controls' properties.
#include "platform/win32/native_controls.h"

#include <stdexcept>

#include "forms/control_order.h"
#include "forms/grown_layout.h"
#include "forms/twips.h"
#include "platform/win32/password_box.h"
#include "platform/win32/text_room.h"

namespace kestrune {

namespace {

constexpr int kFirstControlId = 100;  // above IDOK and IDCANCEL

const char* ClassNameOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::TextBox:
            return WC_EDITA;
        case ControlKind::Label:
        case ControlKind::Picture:
            return WC_STATICA;
        default:
            return WC_BUTTONA;
    }
}

DWORD KindStyle(const ControlDesign& design) {
    switch (design.kind) {
        case ControlKind::Button:
            return design.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        case ControlKind::TextBox:
            return ES_LEFT | ES_AUTOHSCROLL | (design.passwordChar != 0 ? ES_PASSWORD : 0);
        case ControlKind::CheckBox:
            return BS_3STATE;  // not automatic: the runtime toggles the value; 2 shows greyed
        case ControlKind::OptionButton:
            return BS_RADIOBUTTON;  // not automatic: the runtime selects and clears
        case ControlKind::Label:
            return design.centered ? SS_CENTER : SS_LEFT;
        case ControlKind::Frame:
            return BS_GROUPBOX;
        case ControlKind::Picture:
            return SS_ICON | SS_CENTERIMAGE;
        default:
            return 0;
    }
}

DWORD StyleOf(const Control& control, bool startsGroup) {
    const ControlDesign& design = control.Design();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | KindStyle(design);
    if (control.Visible()) style |= WS_VISIBLE;
    if (!control.Enabled()) style |= WS_DISABLED;
    if (TakesFocus(design.kind) && design.tabIndex >= 0) style |= WS_TABSTOP;
    if (startsGroup) style |= WS_GROUP;
    return style;
}

DWORD ExStyleOf(ControlKind kind) { return kind == ControlKind::TextBox ? WS_EX_CLIENTEDGE : 0; }

const Control* FirstButtonWhere(const Form& form, bool ControlDesign::*flag) {
    for (const auto& control : form.Controls())
        if (control->Kind() == ControlKind::Button && control->Design().*flag &&
            HasNativeWindow(control->Design()))
            return control.get();
    return nullptr;
}

// Dialog keys find these ids: Enter sends IDOK, Esc IDCANCEL.
int IdOf(const Control& control, std::size_t designIndex, const Form& form) {
    if (&control == FirstButtonWhere(form, &ControlDesign::isDefault)) return IDOK;
    if (&control == FirstButtonWhere(form, &ControlDesign::isCancel)) return IDCANCEL;
    return kFirstControlId + static_cast<int>(designIndex);
}

// The common controls' own messages (WM_USER up to WM_APP) are never
// copied between programs, as the older controls' messages with pointers
// are, so one sent from another thread carries a pointer into nowhere; this
// program sends none of them. Posted ones never reach a control
// (outside_messages.h).
LRESULT CALLBACK TakeOwnMessagesFromThisThread(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message >= WM_USER && message < WM_APP &&
        (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)))
        return 0;
    return DefSubclassProc(control, message, wParam, lParam);
}

constexpr UINT_PTR kOwnMessagesSubclass = 1;

void SetUpTextBox(HWND box, const ControlDesign& design) {
    if (design.passwordChar != 0) {
        SendMessageA(box, EM_SETPASSWORDCHAR, static_cast<unsigned char>(design.passwordChar), 0);
        KeepTextFromOtherPrograms(box);
    }
    if (design.maxLength > 0)
        SendMessageA(box, EM_LIMITTEXT, static_cast<WPARAM>(design.maxLength), 0);
}

HWND CreateControlWindow(FormWindow& window, HINSTANCE instance, const Control& control,
                         DWORD style, int id) {
    const ControlKind kind = control.Kind();
    const char* text = kind == ControlKind::Picture ? "" : control.TextCStr();
    HWND native =
        CreateWindowExA(ExStyleOf(kind), ClassNameOf(kind), text, style, 0, 0, 0, 0, window.hwnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!native)
        throw std::runtime_error("The control " + control.Name() + " could not be created");
    if (!SetWindowSubclass(native, TakeOwnMessagesFromThisThread, kOwnMessagesSubclass, 0)) {
        DestroyWindow(native);
        throw std::runtime_error("The control " + control.Name() + " could not be guarded");
    }
    if (kind == ControlKind::TextBox) SetUpTextBox(native, control.Design());
    if (kind == ControlKind::CheckBox || kind == ControlKind::OptionButton)
        SendMessageA(native, BM_SETCHECK, static_cast<WPARAM>(control.Value()), 0);
    return native;
}

void SetTabStop(HWND control, bool tabStop) {
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
    const LONG_PTR wanted =
        tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    if (wanted != style) SetWindowLongPtrA(control, GWL_STYLE, wanted);
}

bool IsOption(const NativeControl& native) {
    return native.control->Kind() == ControlKind::OptionButton;
}

// Of a group of option buttons only the chosen one (or, with none chosen,
// the first) is a tab stop, as in dialog boxes: Tab enters the group at the
// choice, and the arrow keys move within it.
void UpdateOptionTabStops(FormWindow& window) {
    auto& controls = window.controls;
    for (std::size_t first = 0; first < controls.size();) {
        if (!IsOption(controls[first])) {
            ++first;
            continue;
        }
        std::size_t end = first;
        std::size_t chosen = first;
        for (; end < controls.size() && IsOption(controls[end]); ++end)
            if (controls[end].control->Value() == 1 && controls[chosen].control->Value() != 1)
                chosen = end;
        for (std::size_t index = first; index < end; ++index)
            SetTabStop(controls[index].hwnd,
                       index == chosen && controls[index].control->Design().tabIndex >= 0);
        first = end;
    }
}

// A control that is losing its visibility or its enabled state must not
// keep the focus, or the keyboard would have nowhere to go.
void MoveFocusAwayFrom(FormWindow& window, HWND control) {
    if (GetFocus() != control) return;
    HWND next = GetNextDlgTabItem(window.hwnd, control, FALSE);
    SetFocus(next && next != control ? next : window.hwnd);
}

void PushText(FormWindow& window, NativeControl& native) {
    if (native.control->Kind() == ControlKind::Picture) return;
    window.pushingText = true;
    if (native.control->HoldsSecret() && native.control->Text().empty())
        EmptyPasswordBox(native.hwnd);
    else
        SetWindowTextA(native.hwnd, native.control->TextCStr());
    window.pushingText = false;
}

// The control's text as its own font draws it. A text box's own text is the
// user's, never measured: only a line's height counts.
TextExtent MeasureText(const NativeControl& native) {
    TextExtent extent;
    HDC dc = GetDC(native.hwnd);
    if (!dc) return extent;
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(native.hwnd, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(dc, &metrics)) {
        extent.height = metrics.tmHeight;
        extent.averageCharWidth = metrics.tmAveCharWidth;
    }
    const std::string_view text = native.control->Text();
    if (native.control->Kind() != ControlKind::TextBox && !text.empty()) {
        RECT room{};
        // Without DT_NOPREFIX: '&' marks the mnemonic and is not drawn, as in the controls.
        if (DrawTextA(dc, text.data(), static_cast<int>(text.size()), &room,
                      DT_CALCRECT | DT_SINGLELINE))
            extent.width = static_cast<int>(room.right - room.left);
    }
    SelectObject(dc, previous);
    ReleaseDC(native.hwnd, dc);
    return extent;
}

Rect WindowRectInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

SIZE GrowForText(FormWindow& window) {
    const ControlMetrics metrics{
        SystemMetricAt(SM_CXMENUCHECK, window.dpi),
        SystemMetricAt(SM_CXEDGE, window.dpi),
        SystemMetricAt(SM_CYEDGE, window.dpi),
    };
    std::vector<LayoutItem> items;
    items.reserve(window.controls.size());
    for (const NativeControl& native : window.controls) {
        const ControlKind kind = native.control->Kind();
        const NeededRoom needed = NeededSize(kind, MeasureText(native), metrics);
        items.push_back(LayoutItem{WindowRectInParent(native.hwnd), needed.width, needed.height,
                                   kind == ControlKind::Frame});
    }
    const FormDesign& design = window.form->Design();
    const GrownLayout grown = GrowToFit(items, TwipsToPixels(design.clientWidth, window.dpi),
                                        TwipsToPixels(design.clientHeight, window.dpi));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect& at = grown.rects[i];
        if (at == items[i].design) continue;
        SetWindowPos(window.controls[i].hwnd, nullptr, at.left, at.top, at.Width(), at.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return SIZE{grown.clientWidth, grown.clientHeight};
}

}  // namespace

void CreateNativeControls(FormWindow& window, HINSTANCE instance) {
    const auto& controls = window.form->Controls();
    std::vector<const ControlDesign*> designs;
    designs.reserve(controls.size());
    for (const auto& control : controls) designs.push_back(&control->Design());

    bool afterOption = false;
    for (std::size_t index : NativeCreationOrder(designs)) {
        const Control& control = *controls[index];
        const bool option = control.Kind() == ControlKind::OptionButton;
        // Every control starts a group but an option button after another:
        // consecutive option buttons are one group for the arrow keys.
        const DWORD style = StyleOf(control, !(option && afterOption));
        const int id = IdOf(control, index, *window.form);
        window.controls.push_back(
            {controls[index].get(), CreateControlWindow(window, instance, control, style, id), id});
        afterOption = option;
    }
    UpdateOptionTabStops(window);
}

SIZE LayoutNativeControls(FormWindow& window, HFONT font, HICON pictureIcon) {
    for (NativeControl& native : window.controls) {
        const ControlDesign& design = native.control->Design();
        // The icon first: setting it resizes the control to the icon.
        if (design.kind == ControlKind::Picture)
            SendMessageA(native.hwnd, STM_SETICON, reinterpret_cast<WPARAM>(pictureIcon), 0);
        MoveWindow(native.hwnd, TwipsToPixels(design.left, window.dpi),
                   TwipsToPixels(design.top, window.dpi), TwipsToPixels(design.width, window.dpi),
                   TwipsToPixels(design.height, window.dpi), TRUE);
        SendMessageA(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    return GrowForText(window);
}

void PushControlProperty(FormWindow& window, NativeControl& native, ControlProperty property) {
    const Control& control = *native.control;
    switch (property) {
        case ControlProperty::Enabled:
            if (!control.Enabled()) MoveFocusAwayFrom(window, native.hwnd);
            EnableWindow(native.hwnd, control.Enabled());
            break;
        case ControlProperty::Visible:
            if (!control.Visible()) MoveFocusAwayFrom(window, native.hwnd);
            ShowWindow(native.hwnd, control.Visible() ? SW_SHOWNA : SW_HIDE);
            break;
        case ControlProperty::Text:
            PushText(window, native);
            break;
        case ControlProperty::Value:
            SendMessageA(native.hwnd, BM_SETCHECK, static_cast<WPARAM>(control.Value()), 0);
            if (control.Kind() == ControlKind::OptionButton) UpdateOptionTabStops(window);
            break;
        case ControlProperty::Interval:
            break;  // timers have no native control
    }
}

bool CanTakeFocus(HWND form, HWND control) {
    return control && IsChild(form, control) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

}  // namespace kestrune
