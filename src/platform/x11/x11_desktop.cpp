// The desktop operations on X11.
//
// The pointer is held the way the X server confines it: an active grab whose
// confine_to is an input-only window at the rectangle. Another client's
// XGrabPointer with no confine_to frees a confined pointer even though that
// grab fails (the server lets the pointer go before it refuses), and nothing
// says so; but this grab still stands, so the pointer's crossing out of the
// rectangle comes here, and grabbing again puts the pointer back. What is
// held is the hold's to say (x11_hold.h), from the server's replies and
// events. No polling and no motion heard: every way out is an event.
//
// The keyboard is grabbed with owner_events: what is typed goes to this
// program's window that has the focus, and to no other program or window
// manager whatever has the focus.
#include "platform/x11/x11_desktop.h"

#include <xcb/randr.h>
#include <xcb/screensaver.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/runtime.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_host.h"
#include "platform/x11/grab_breaking.h"
#include "platform/x11/x11_rules.h"

namespace kestrune {

namespace {

// How soon a refused grab is asked for again: another program (an open
// menu) may hold the pointer or the keyboard for a moment, or hold it for
// good; asked from a timer, the program goes on meanwhile and costs ten
// wake-ups a second, not a busy loop.
constexpr int kRegrabMs = 100;

constexpr std::uint32_t kNetWmStateRemove = 0;
constexpr std::uint32_t kNetWmStateAdd = 1;
// _NET_ACTIVE_WINDOW from a pager or a program acting for the user: the
// window manager does not hold it back as it may a request from an application.
constexpr std::uint32_t kSourceIndicationPager = 2;

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_window_t RootOf(xcb_connection_t* connection) {
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0) screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; screens.rem > 0 && index < screenNumber; ++index) xcb_screen_next(&screens);
    if (screens.rem == 0) screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.data->root;
}

// Adds events to what this client hears from a window, keeping what Qt asked for.
void AlsoSelect(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events) {
    auto attributes = Owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes) return;
    const std::uint32_t mask = attributes->your_event_mask | events;
    if (mask != attributes->your_event_mask)
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

X11Desktop::X11Desktop(QtHost& host, xcb_connection_t* connection, bool canHoldInput)
    : QtDesktop(host),
      connection_(connection),
      canHoldInput_(canHoldInput),
      root_(RootOf(connection)) {
    AlsoSelect(connection_, root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Qt hears of devices coming and going (XI_HierarchyChanged on the
    // root), and this filter with it.
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection_, &xcb_input_id);
    if (xinput && xinput->present) xinputOpcode_ = xinput->major_opcode;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
    if (randr && randr->present) {
        randrEvents_ = randr->first_event;
        xcb_randr_select_input(connection_, root_, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
    }
    regrab_.setSingleShot(true);
    regrab_.setInterval(kRegrabMs);
    QObject::connect(&regrab_, &QTimer::timeout, [this] {
        hold_.RetryDue();
        Drive();
    });
    whyDue_.setSingleShot(true);
    QObject::connect(&whyDue_, &QTimer::timeout, [this] { Report(); });
    // A popup menu or a message box takes the grabs for itself while it is
    // up and lets them go when it closes: take them back then.
    host_->OnModalUiEnded([this] {
        hold_.ModalUi(host_->InModalUi());
        Drive();
    });
    xcb_flush(connection_);
}

X11Desktop::~X11Desktop() {
    host_->OnModalUiEnded(nullptr);
    LetGo();
}

void X11Desktop::LetGo() {
    hold_.WantPointer(std::nullopt);
    hold_.WantKeyboard(false);
    Drive();
}

void X11Desktop::Drive() {
    // A menu or a box opened since the last look: its grabs replaced the hold's.
    if (host_->InModalUi() && !hold_.InModalUi()) hold_.ModalUi(true);
    const HoldAsks asks = hold_.Next();
    if (asks.letGoPointer) {
        UngrabTouchDevices();
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        if (clipWindow_ != 0) xcb_destroy_window(connection_, clipWindow_);
        clipWindow_ = 0;
    }
    if (asks.makeClipWindow) MakeClipWindow();
    if (asks.placeClipWindow) PlaceClipWindow(*hold_.Clip());
    if (asks.grabPointer) {
        pointerRefusal_ = GrabPointer();
        hold_.PointerGrabbed(pointerRefusal_ == Refusal::None);
    }
    if (asks.grabDevices) {
        const bool held = TakeOtherMasters() && GrabTouchDevices();
        hold_.DevicesGrabbed(held);
        if (!held) pointerRefusal_ = Refusal::OtherDevice;
    }
    if (asks.letGoKeyboard) xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    if (asks.grabKeyboard) {
        keyboardRefusal_ = GrabKeyboardOnce();
        const bool held = keyboardRefusal_ == Refusal::None;
        hold_.KeyboardGrabbed(held);
        // Another program holds it, as an open menu does: the focus to the
        // pointer's window closes most menus.
        if (!held)
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT,
                                XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    }
    // A refused grab is asked for again from the timer, until it holds; while
    // everything holds, nothing runs.
    if (!hold_.RetryWanted())
        regrab_.stop();
    else if (!regrab_.isActive())
        regrab_.start();
    xcb_flush(connection_);
    Report();
}

void X11Desktop::Report() {
    if (!hold_.Clip()) {
        notWholeSince_.reset();
        lastWhy_.clear();
        whyDue_.stop();
        return;
    }
    HoldFacts facts{hold_.PointerHeld(), hold_.KeyboardHeld(), pointerRefusal_, keyboardRefusal_};
    if (hold_.InModalUi()) facts.pointer = facts.keyboard = Refusal::OwnMenu;
    std::optional<long long> notWholeFor;
    if (Whole(facts)) {
        notWholeSince_.reset();
        whyDue_.stop();
    } else {
        const auto now = std::chrono::steady_clock::now();
        if (!notWholeSince_) notWholeSince_ = now;
        notWholeFor =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *notWholeSince_).count();
        // Looked at again when the why is due, should nothing else happen.
        if (*notWholeFor < kWhyAfterMs && !whyDue_.isActive())
            whyDue_.start(static_cast<int>(kWhyAfterMs - *notWholeFor));
    }
    const std::optional<LineText> line =
        NextLine(host_->NoticeLineShows(), lastWhy_, facts, notWholeFor);
    if (!line || !host_->ShowInNoticeLine(line->shows, line->text)) return;
    if (line->shows == LineShows::Why) lastWhy_ = line->text;
}

xcb_atom_t X11Desktop::Atom(const char* name) {
    const auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    auto reply = Owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    if (atom != XCB_ATOM_NONE) atoms_[name] = atom;
    return atom;
}

xcb_window_t X11Desktop::XWindowOf(WindowHandle window) const {
    const QWidget* widget = host_->WidgetOf(window);
    return static_cast<xcb_window_t>(widget ? widget->winId() : window);
}

bool X11Desktop::WindowManagerSupports(xcb_atom_t atom) {
    auto reply = Owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int index = 0; index < count; ++index)
        if (atoms[index] == atom) return true;
    return false;
}

MonitorList X11Desktop::Monitors() {
    std::optional<Rect> workArea;
    auto area = Owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (area && area->format == 32 && xcb_get_property_value_length(area.get()) >= 16) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(area.get()));
        const auto at = [values](int index) { return static_cast<std::int32_t>(values[index]); };
        workArea = Rect{at(0), at(1), at(0) + at(2), at(1) + at(3)};
    }
    MonitorList monitors;
    auto reply = Owned(xcb_randr_get_monitors_reply(
        connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
    if (reply) {
        for (auto each = xcb_randr_get_monitors_monitors_iterator(reply.get()); each.rem > 0;
             xcb_randr_monitor_info_next(&each)) {
            const xcb_randr_monitor_info_t& info = *each.data;
            const Rect rect{info.x, info.y, info.x + info.width, info.y + info.height};
            const Monitor monitor{rect, WorkAreaOn(rect, workArea)};
            if (info.primary)
                monitors.insert(monitors.begin(), monitor);
            else
                monitors.push_back(monitor);
        }
    }
    if (monitors.empty()) {
        // No RandR monitors: the screen as one.
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        const Rect rect{0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels};
        monitors.push_back(Monitor{rect, WorkAreaOn(rect, workArea)});
    }
    return monitors;
}

Refusal X11Desktop::GrabPointer() {
    if (clipWindow_ == 0) return Refusal::NotShown;
    // No motion: the pointer's way out is a crossing (or a click) outside
    // the rectangle, and a still or pushed pointer costs nothing.
    const std::uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    auto reply = Owned(xcb_grab_pointer_reply(
        connection_,
        xcb_grab_pointer(connection_, 1, clipWindow_, events, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, clipWindow_, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    return RefusalOfGrabStatus(reply ? std::optional<std::uint8_t>(reply->status) : std::nullopt);
}

void X11Desktop::HoldPointer(WindowHandle, const Rect& rect) {
    const bool starting = !hold_.Clip();
    host_->SetInputHeld(true);
    hold_.WantPointer(rect);
    Drive();
    QuietWindows();
    if (starting) {
        toldOfGrabBreaking_ = false;
        LookForGrabBreakingKeys();
    }
}

void X11Desktop::LookForGrabBreakingKeys() {
    if (!hold_.Clip()) return;
    auto reply = Owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, Atom("_XKB_RULES_NAMES"), XCB_ATOM_STRING, 0, 1024),
        nullptr));
    // No reply, no such property or another type: nothing known, nothing said.
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) return;
    const std::string_view names(
        static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    if (!GrabBreakingKeysOn(names)) {
        toldOfGrabBreaking_ = false;
        return;
    }
    if (toldOfGrabBreaking_) return;
    toldOfGrabBreaking_ = true;
    // Told from the event loop, not from within the trap's start; not at
    // all once the trap is over by then.
    host_->Post([this] {
        if (hold_.Clip()) host_->MessageBox(kGrabBreakingNotice, kAppTitle);
    });
}

void X11Desktop::QuietWindows() {
    constexpr std::uint32_t kCoreMotion =
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_POINTER_MOTION_HINT |
        XCB_EVENT_MASK_BUTTON_1_MOTION | XCB_EVENT_MASK_BUTTON_2_MOTION |
        XCB_EVENT_MASK_BUTTON_3_MOTION | XCB_EVENT_MASK_BUTTON_4_MOTION |
        XCB_EVENT_MASK_BUTTON_5_MOTION | XCB_EVENT_MASK_BUTTON_MOTION;
    bool changed = false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle()) continue;
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (quieted_.count(id) > 0) continue;
        auto attributes = Owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id), nullptr));
        if (!attributes) continue;
        Selections saved;
        saved.core = attributes->your_event_mask;
        const std::uint32_t core = saved.core & ~kCoreMotion;
        if (core != saved.core)
            xcb_change_window_attributes(connection_, id, XCB_CW_EVENT_MASK, &core);
        if (xinputOpcode_ != 0) {
            auto selected = Owned(xcb_input_xi_get_selected_events_reply(
                connection_, xcb_input_xi_get_selected_events(connection_, id), nullptr));
            std::vector<std::uint32_t> quiet;
            for (auto each = selected
                                 ? xcb_input_xi_get_selected_events_masks_iterator(selected.get())
                                 : xcb_input_event_mask_iterator_t{};
                 each.rem > 0; xcb_input_event_mask_next(&each)) {
                std::uint32_t header = 0;
                std::memcpy(&header, each.data, sizeof header);
                const std::uint32_t* bits = xcb_input_event_mask_mask(each.data);
                saved.xi2.push_back(header);
                quiet.push_back(header);
                for (int word = 0; word < each.data->mask_len; ++word) {
                    saved.xi2.push_back(bits[word]);
                    quiet.push_back(word == 0 ? bits[word] &
                                                    ~std::uint32_t{XCB_INPUT_XI_EVENT_MASK_MOTION}
                                              : bits[word]);
                }
                ++saved.xi2Count;
            }
            if (saved.xi2Count > 0)
                xcb_input_xi_select_events(
                    connection_, id, saved.xi2Count,
                    reinterpret_cast<const xcb_input_event_mask_t*>(quiet.data()));
        }
        quieted_[id] = std::move(saved);
        changed = true;
    }
    if (changed) xcb_flush(connection_);
}

void X11Desktop::UnquietWindows() {
    if (quieted_.empty()) return;
    // Only the windows still there: one gone would be an error.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle()) continue;
        const auto found = quieted_.find(static_cast<xcb_window_t>(window->winId()));
        if (found == quieted_.end()) continue;
        const Selections& saved = found->second;
        xcb_change_window_attributes(connection_, found->first, XCB_CW_EVENT_MASK, &saved.core);
        if (saved.xi2Count > 0)
            xcb_input_xi_select_events(
                connection_, found->first, saved.xi2Count,
                reinterpret_cast<const xcb_input_event_mask_t*>(saved.xi2.data()));
    }
    quieted_.clear();
    xcb_flush(connection_);
}

void X11Desktop::MakeClipWindow() {
    clipWindow_ = xcb_generate_id(connection_);
    // Its structure heard: another client that unmaps, moves, resizes,
    // restacks or destroys it is answered at once.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                           XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection_, 0, clipWindow_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
}

void X11Desktop::PlaceClipWindow(const Rect& rect) {
    xcb_map_window(connection_, clipWindow_);
    // Beneath every other window: it must take none of the clicks.
    const std::uint32_t geometry[] = {
        static_cast<std::uint32_t>(rect.left), static_cast<std::uint32_t>(rect.top),
        static_cast<std::uint32_t>(std::max(rect.Width(), 1)),
        static_cast<std::uint32_t>(std::max(rect.Height(), 1)), XCB_STACK_MODE_BELOW};
    xcb_configure_window(connection_, clipWindow_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         geometry);
}

std::optional<std::vector<InputDeviceFacts>> X11Desktop::InputDevices() {
    auto reply = Owned(xcb_input_xi_query_device_reply(
        connection_, xcb_input_xi_query_device(connection_, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!reply) return std::nullopt;
    std::vector<InputDeviceFacts> devices;
    for (auto device = xcb_input_xi_query_device_infos_iterator(reply.get()); device.rem > 0;
         xcb_input_xi_device_info_next(&device)) {
        InputDeviceFacts facts{device.data->deviceid, device.data->type, false,
                               device.data->attachment};
        for (auto each = xcb_input_xi_device_info_classes_iterator(device.data); each.rem > 0;
             xcb_input_device_class_next(&each))
            if (each.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_TOUCH) facts.touch = true;
        devices.push_back(facts);
    }
    return devices;
}

bool X11Desktop::GrabTouchDevices() {
    UngrabTouchDevices();
    // Without XInput there are no touch devices to hold.
    if (xinputOpcode_ == 0) return true;
    if (clipWindow_ == 0) return false;
    const std::optional<std::vector<InputDeviceFacts>> devices = InputDevices();
    if (!devices) return false;
    const std::uint32_t touches = XCB_INPUT_XI_EVENT_MASK_TOUCH_BEGIN |
                                  XCB_INPUT_XI_EVENT_MASK_TOUCH_UPDATE |
                                  XCB_INPUT_XI_EVENT_MASK_TOUCH_END;
    bool held = true;
    for (std::uint16_t id : TouchDevicesToGrab(*devices)) {
        if (GrabDevice(id, touches))
            touchGrabbed_.push_back(id);
        else
            held = false;
    }
    return held;
}

bool X11Desktop::GrabDevice(std::uint16_t id, std::uint32_t events) {
    auto grab = Owned(xcb_input_xi_grab_device_reply(
        connection_,
        xcb_input_xi_grab_device(connection_, clipWindow_, XCB_CURRENT_TIME, XCB_NONE, id,
                                 XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, 1, 1,
                                 &events),
        nullptr));
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

bool X11Desktop::TakeOtherMasters() {
    if (xinputOpcode_ == 0) return true;
    if (clipWindow_ == 0) return false;
    const std::optional<std::vector<InputDeviceFacts>> devices = InputDevices();
    auto client = Owned(xcb_input_xi_get_client_pointer_reply(
        connection_, xcb_input_xi_get_client_pointer(connection_, XCB_NONE), nullptr));
    if (!devices || !client) return false;
    const std::uint16_t corePointer = client->deviceid;
    std::uint16_t coreKeyboard = 0;
    for (const InputDeviceFacts& device : *devices)
        if (device.id == corePointer) coreKeyboard = device.attachment;
    constexpr std::uint16_t kMasterPointer = 1;
    const std::uint32_t pointerEvents = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS |
                                        XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
                                        XCB_INPUT_XI_EVENT_MASK_MOTION;
    const std::uint32_t keyEvents =
        XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE;
    std::vector<xcb_input_remove_master_t> removals;
    bool held = true;
    for (const InputDeviceFacts& master : OtherMasters(*devices, corePointer)) {
        const bool pointer = master.use == kMasterPointer;
        // Held first, so that nothing it carries meanwhile reaches another program.
        if (!GrabDevice(master.id, pointer ? pointerEvents : keyEvents)) held = false;
        if (pointer)
            removals.push_back(xcb_input_remove_master_t{
                XCB_INPUT_HIERARCHY_CHANGE_TYPE_REMOVE_MASTER,
                static_cast<std::uint16_t>(sizeof(xcb_input_remove_master_t) / 4), master.id,
                XCB_INPUT_CHANGE_MODE_ATTACH, 0, corePointer, coreKeyboard});
    }
    // Then gone, its devices back with the core pair: the owner's own mouse
    // and keyboard reach the prompt again. The change that answers says so.
    if (!removals.empty())
        xcb_input_xi_change_hierarchy(
            connection_, static_cast<std::uint8_t>(removals.size()),
            reinterpret_cast<const xcb_input_hierarchy_change_t*>(removals.data()));
    return held;
}

void X11Desktop::UngrabTouchDevices() {
    for (std::uint16_t id : touchGrabbed_)
        xcb_input_xi_ungrab_device(connection_, XCB_CURRENT_TIME, id);
    touchGrabbed_.clear();
}

void X11Desktop::FreePointer() {
    host_->SetInputHeld(false);
    hold_.WantPointer(std::nullopt);
    Drive();
    UnquietWindows();
}

// While the pointer is held, a window of this program that another client
// resized (to 1x1, where nothing can be clicked, or to the whole screen) is
// given its designed size back at once; the keeper then puts it back on its
// monitor. The forms' windows have a fixed size: any other is not theirs.
void X11Desktop::KeepDesignedSize(const xcb_configure_notify_event_t& configure) {
    const QWidget* widget = host_->WidgetOf(configure.window);
    if (!widget || !widget->isVisible() || widget->minimumSize() != widget->maximumSize()) return;
    const QSize designed = widget->minimumSize();
    if (configure.width == designed.width() && configure.height == designed.height()) return;
    const std::uint32_t size[] = {static_cast<std::uint32_t>(designed.width()),
                                  static_cast<std::uint32_t>(designed.height())};
    xcb_configure_window(connection_, configure.window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection_);
}

// While the pointer is held, a state another client had the window manager
// put on a window of this program that takes it from the owner (beneath
// the others, or over the whole screen) is asked away again at once.
void X11Desktop::KeepWindowState(xcb_window_t window) {
    if (!host_->WidgetOf(window)) return;
    auto reply = Owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!reply || reply->format != 32) return;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (const char* unwanted : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_FULLSCREEN"}) {
        const xcb_atom_t atom = Atom(unwanted);
        if (std::find(states, states + count, atom) != states + count)
            AskWindowManager(window, Atom("_NET_WM_STATE"),
                             {kNetWmStateRemove, atom, 0, kSourceIndicationPager, 0});
    }
    xcb_flush(connection_);
}

void X11Desktop::AskWindowManager(xcb_window_t window, xcb_atom_t type,
                                  const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t index = 0; index < data.size(); ++index)
        message.data.data32[index] = data[index];
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void X11Desktop::Raise(xcb_window_t window) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void X11Desktop::KeepAbove(WindowHandle window, bool topmost) {
    const xcb_window_t xWindow = XWindowOf(window);
    above_[xWindow] = topmost;
    if (topmost) AlsoSelect(connection_, xWindow, XCB_EVENT_MASK_VISIBILITY_CHANGE);
    const xcb_atom_t state = Atom("_NET_WM_STATE_ABOVE");
    if (WindowManagerSupports(state))
        AskWindowManager(
            xWindow, Atom("_NET_WM_STATE"),
            {topmost ? kNetWmStateAdd : kNetWmStateRemove, state, 0, kSourceIndicationPager, 0});
    if (topmost) Raise(xWindow);
    xcb_flush(connection_);
}

void X11Desktop::BringToFront(WindowHandle window) {
    QWidget* widget = host_->WidgetOf(window);
    if (!widget || !widget->isVisible()) return;
    const xcb_window_t xWindow = XWindowOf(window);
    const xcb_atom_t active = Atom("_NET_ACTIVE_WINDOW");
    if (WindowManagerSupports(active)) {
        AskWindowManager(xWindow, active, {kSourceIndicationPager, XCB_CURRENT_TIME, 0, 0, 0});
    } else {
        // No window manager: the focus is set here, and the window raised.
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, xWindow, XCB_CURRENT_TIME);
        Raise(xWindow);
    }
    xcb_flush(connection_);
}

bool X11Desktop::ForegroundIsOurs() {
    auto reply =
        Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply && host_->IsOurs(reply->focus);
}

Refusal X11Desktop::GrabKeyboardOnce() {
    auto reply =
        Owned(xcb_grab_keyboard_reply(connection_,
                                      xcb_grab_keyboard(connection_, 1, root_, XCB_CURRENT_TIME,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                      nullptr));
    return RefusalOfGrabStatus(reply ? std::optional<std::uint8_t>(reply->status) : std::nullopt);
}

bool X11Desktop::GuardKeyboard(bool on) {
    hold_.WantKeyboard(on);
    Drive();
    // While a menu or a message box is up, taken when it closes.
    return !on || hold_.KeyboardHeld() || host_->InModalUi();
}

bool X11Desktop::RegisterHotKey(WindowHandle window, int id, std::uint32_t modifiers,
                                std::uint32_t key) {
    UnregisterHotKey(window, id);
    const std::uint32_t keysym = KeysymOfVirtualKey(key);
    if (keysym == 0) return false;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    if (!symbols) return false;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t keycode = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    if (keycode == XCB_NO_SYMBOL) return false;
    const std::uint16_t xModifiers = XModifiersOf(modifiers);
    std::vector<std::uint16_t> grabbed;
    for (std::uint16_t variant : WithLockVariants(xModifiers)) {
        auto error = Owned(xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, variant, keycode,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        if (error) {
            // Another program holds the chord (BadAccess): none of it is ours.
            for (std::uint16_t done : grabbed) xcb_ungrab_key(connection_, keycode, root_, done);
            xcb_flush(connection_);
            return false;
        }
        grabbed.push_back(variant);
    }
    hotKeys_[{window, id}] = HotKey{window, id, keycode, WithoutLocks(xModifiers)};
    return true;
}

void X11Desktop::UnregisterHotKey(WindowHandle window, int id) {
    const auto found = hotKeys_.find({window, id});
    if (found == hotKeys_.end()) return;
    for (std::uint16_t variant : WithLockVariants(found->second.modifiers))
        xcb_ungrab_key(connection_, found->second.keycode, root_, variant);
    hotKeys_.erase(found);
    xcb_flush(connection_);
}

int ScreenDpi(xcb_connection_t* connection) {
    auto reply = Owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, RootOf(connection), XCB_ATOM_RESOURCE_MANAGER,
                         XCB_ATOM_STRING, 0, 1 << 16),
        nullptr));
    if (!reply || reply->format != 8) return DpiFromResources("");
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return DpiFromResources(
        std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))));
}

int FormDpi(xcb_connection_t* connection, int widthTwips, int heightTwips) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    Rect smallest{0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels};
    auto reply = Owned(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, RootOf(connection), 1), nullptr));
    for (auto each = reply ? xcb_randr_get_monitors_monitors_iterator(reply.get())
                           : xcb_randr_monitor_info_iterator_t{};
         each.rem > 0; xcb_randr_monitor_info_next(&each)) {
        const xcb_randr_monitor_info_t& info = *each.data;
        if (info.width < smallest.Width()) smallest.right = smallest.left + info.width;
        if (info.height < smallest.Height()) smallest.bottom = smallest.top + info.height;
    }
    return DpiThatFits(ScreenDpi(connection), widthTwips, heightTwips, FormWidget::kFramePixels,
                       smallest);
}

std::uint32_t X11Desktop::MillisecondsSinceInput() {
    auto reply = Owned(xcb_screensaver_query_info_reply(
        connection_, xcb_screensaver_query_info(connection_, root_), nullptr));
    // Without the extension nobody is ever idle: the idle trap never comes.
    return reply ? reply->ms_since_user_input : 0;
}

void X11Desktop::OnKeyPress(const xcb_key_press_event_t& event) {
    if (event.event != root_) return;
    const std::uint16_t modifiers = WithoutLocks(event.state);
    for (const auto& [key, hotKey] : hotKeys_) {
        if (hotKey.keycode != event.detail || hotKey.modifiers != modifiers) continue;
        const WindowHandle window = hotKey.window;
        const int id = hotKey.id;
        // As WM_HOTKEY is posted: seen when the program next takes its events.
        host_->Post([this, window, id] {
            Form* form = host_->FormOf(window);
            if (form && host_->Rt()) host_->Rt()->HotKeyPressed(*form, id);
        });
    }
}

bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
    switch (type) {
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto& crossing = *reinterpret_cast<const xcb_enter_notify_event_t*>(event);
            if (!hold_.Clip() || clipWindow_ == 0) break;
            if (crossing.mode == XCB_NOTIFY_MODE_UNGRAB && crossing.event == clipWindow_)
                hold_.PointerUngrabbed();  // ended without this program letting go
            else if (crossing.mode == XCB_NOTIFY_MODE_NORMAL)
                hold_.PointerSeenAt(crossing.root_x, crossing.root_y);
            Drive();
            break;
        }
        case XCB_BUTTON_PRESS: {
            const auto& press = *reinterpret_cast<const xcb_button_press_event_t*>(event);
            if (!hold_.Clip()) break;
            hold_.PointerSeenAt(press.root_x, press.root_y);
            Drive();
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto& focus = *reinterpret_cast<const xcb_focus_in_event_t*>(event);
            // A popup menu's own grabs are Qt's to hear.
            if (host_->InModalUi()) break;
            // A keyboard grab (this program's, or the hotkey's while it is
            // pressed) moves the focus to the grab's window as far as these
            // events tell, though keys still reach the window that had it:
            // Qt, told so, would take that window for inactive and let its
            // buttons' Alt keys do nothing. It is not told.
            if (focus.mode == XCB_NOTIFY_MODE_GRAB) return true;
            if (focus.mode == XCB_NOTIFY_MODE_UNGRAB) {
                // Let go without this program's word: taken again.
                hold_.KeyboardUngrabbed();
                Drive();
                return true;
            }
            break;
        }
        case XCB_VISIBILITY_NOTIFY: {
            const auto& visibility = *reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
            const auto found = above_.find(visibility.window);
            if (found != above_.end() && found->second &&
                visibility.state != XCB_VISIBILITY_UNOBSCURED) {
                Raise(visibility.window);
                xcb_flush(connection_);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& destroy = *reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (clipWindow_ != 0 && destroy.window == clipWindow_) {
                clipWindow_ = 0;
                hold_.ClipWindowDestroyed();
                Drive();
            } else if (const QWidget* form = host_->WidgetOf(destroy.window);
                       form && form->winId() == destroy.window) {
                // A form's window, which this program destroys only with its
                // form (whose record is gone by then): another client's doing,
                // which would leave the owner nothing to click. Made again at
                // once, where it was and above the others as it was.
                const auto above = above_.find(destroy.window);
                const bool wasAbove = above != above_.end() && above->second;
                if (above != above_.end()) above_.erase(above);
                const WindowHandle made = host_->RemakeFormWindow(destroy.window);
                if (made != 0 && wasAbove) KeepAbove(made, true);
                return true;
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = *reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (clipWindow_ != 0 && configure.window == clipWindow_) {
                hold_.ClipWindowConfigured(
                    Rect{configure.x, configure.y, configure.x + configure.width,
                         configure.y + configure.height},
                    configure.above_sibling == XCB_NONE);
                Drive();
            } else if (hold_.Clip()) {
                KeepDesignedSize(configure);
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            // While the pointer is held, a window of this program that another
            // program unmapped (Qt did not hide it) is mapped again at once.
            const auto& unmap = *reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (clipWindow_ != 0 && unmap.window == clipWindow_) {
                hold_.ClipWindowUnmapped();
                Drive();
                break;
            }
            const QWidget* widget = hold_.Clip() ? host_->WidgetOf(unmap.window) : nullptr;
            if (widget && widget->isVisible() && !widget->isMinimized()) {
                xcb_map_window(connection_, unmap.window);
                const auto above = above_.find(unmap.window);
                if (above != above_.end() && above->second) Raise(unmap.window);
                xcb_flush(connection_);
            }
            break;
        }
        case XCB_KEY_PRESS:
            OnKeyPress(*reinterpret_cast<const xcb_key_press_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto& property = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property.window == root_ && property.atom == Atom("_NET_WORKAREA") &&
                host_->Events() && host_->Rt())
                host_->Rt()->Deliver([this] { host_->Events()->DisplaysChanged(); });
            else if (property.window == root_ && property.atom == Atom("_XKB_RULES_NAMES"))
                LookForGrabBreakingKeys();
            else if (hold_.Clip() && property.atom == Atom("_NET_WM_STATE"))
                KeepWindowState(property.window);
            break;
        }
        case XCB_GE_GENERIC: {
            const auto& generic = *reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (xinputOpcode_ == 0 || generic.extension != xinputOpcode_ || !hold_.Clip()) break;
            if (generic.event_type == XCB_INPUT_HIERARCHY) {
                // A device came or went: another program's master is taken
                // at once, and the touch devices are grabbed anew.
                hold_.DevicesChanged();
                Drive();
            } else if (generic.event_type == XCB_INPUT_ENTER ||
                       generic.event_type == XCB_INPUT_LEAVE) {
                // Qt hears its windows' crossings through XInput 2: one out
                // of the rectangle is a pointer set loose.
                const auto& crossing = *reinterpret_cast<const xcb_input_enter_event_t*>(event);
                if (crossing.mode != XCB_INPUT_NOTIFY_MODE_NORMAL) break;
                hold_.PointerSeenAt(crossing.root_x >> 16, crossing.root_y >> 16);
                Drive();
            }
            break;
        }
        default:
            if (randrEvents_ != 0 && type == randrEvents_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY &&
                host_->Events() && host_->Rt())
                host_->Rt()->Deliver([this] { host_->Events()->DisplaysChanged(); });
            break;
    }
    return false;
}

}  // namespace kestrune
