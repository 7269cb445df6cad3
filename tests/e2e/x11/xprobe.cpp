// kestrune_xprobe: looks at an X display from outside, as any other client
// can, for the walks through the Linux program. Each command prints one line
// on stdout:
//
//   pointer                    "X Y", the pointer on the root window
//   grab-pointer               "free" when another client could grab the
//                              pointer (confined to the root), "held" when
//                              someone holds it; a free grab is let go at once
//   grab-keyboard              the same for the keyboard
//   unconfine COUNT MS         COUNT tries, MS apart, to grab the pointer with
//                              no confinement, which would free a pointer
//                              confined by another client: "refused N"
//   thief MS SECONDS           a window of its own, "kestrune-thief", takes
//                              the focus every MS for SECONDS: "clicks N
//                              keys M", the button and key presses it got
//   second-master COUNT MS     an intruder: adds an XInput 2 master pointer
//                              and keyboard of its own, moves the physical
//                              devices onto it, and through it (XTEST) clicks
//                              and types into a window of its own COUNT
//                              times, MS apart: "clicks N keys M", what
//                              reached that window
//   clip-window ACTION SAMPLES an intruder: does ACTION (unmap, destroy,
//                              move, resize or raise) to the mapped
//                              input-only window that holds the pointer (a
//                              confining grab's), then SAMPLES times, 10 ms
//                              apart, pushes the pointer (XTEST) to the
//                              screen's corners in turn: "out N pinned M",
//                              the samples that found it outside that
//                              window's rectangle, and inside it short of
//                              the rectangle's corner it was pushed to
//   wm-state WINDOW add|remove STATE
//                              an intruder: asks the window manager to add
//                              or remove the _NET_WM_STATE atom STATE (as
//                              _NET_WM_STATE_BELOW) of the window with that
//                              id, as any client may: "asked"
//   destroy WINDOW             an intruder: destroys the window with that id,
//                              as any client may: "destroyed"
//   keys-down                  the names of the keys down, or "none"
//   window NAME                "X Y W H" of the mapped window named NAME (its title or its role),
//   in
//                              root coordinates, or "none" (exit 1)
//   focus                      the name of the window with the focus (or of
//                              its nearest named ancestor), "none",
//                              "pointer-root", "root" or "unnamed"
//
// Exits 0 when it could look, whatever it saw; 1 when `window` finds nothing;
// 2, with the reason on stderr, when an X call failed or the command line is
// wrong. A free grab confines to the root window, never to None: a grab with
// no confinement is exactly what frees another client's confined pointer.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kFailed = 2;
constexpr int kNotFound = 1;
constexpr const char* kThiefName = "kestrune-thief";

using Words = std::span<const std::string_view>;
using Clock = std::chrono::steady_clock;

// The last error the X server sent, kept for the call that caused it.
struct XFailure {
    bool happened = false;
    unsigned char code = 0;
    unsigned char request = 0;
};
XFailure g_lastError;

int KeepXError(Display*, XErrorEvent* event) {
    g_lastError = {true, event->error_code, event->request_code};
    return 0;
}

int LostDisplay(Display*) {
    std::fputs("kestrune_xprobe: the connection to the X display broke\n", stderr);
    std::_Exit(kFailed);
}

// The kept X error as text, forgotten once taken; empty when there was none.
std::string TakeXError(Display* display) {
    if (!g_lastError.happened) return {};
    std::array<char, 256> text{};
    XGetErrorText(display, g_lastError.code, text.data(), static_cast<int>(text.size()));
    std::string said =
        std::string(text.data()) + " (request " + std::to_string(g_lastError.request) + ")";
    g_lastError = {};
    return said;
}

// Reports on stderr that what failed; returns the exit status for it.
int Failed(Display* display, const std::string& what) {
    const std::string error = display != nullptr ? TakeXError(display) : std::string();
    std::fprintf(stderr, "kestrune_xprobe: %s%s%s\n", what.c_str(), error.empty() ? "" : ": ",
                 error.c_str());
    return kFailed;
}

// Waits until the server has done every request sent; false when one failed.
bool Synced(Display* display) {
    XSync(display, False);
    return !g_lastError.happened;
}

// Prints the command's one line; a failed write is a failure too.
int Say(const std::string& line) {
    if (std::printf("%s\n", line.c_str()) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kestrune_xprobe: could not write to stdout: %s\n",
                     std::strerror(errno));
        return kFailed;
    }
    return 0;
}

// A whole number >= minimum from words[index], or none with the reason on stderr.
std::optional<int> Number(Words words, std::size_t index, const char* what, int minimum) {
    const std::string_view text = words[index];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < minimum) {
        std::fprintf(stderr,
                     "kestrune_xprobe: %s must be a whole number of at least %d, not '%.*s'\n",
                     what, minimum, static_cast<int>(text.size()), text.data());
        return std::nullopt;
    }
    return value;
}

struct XFreer {
    void operator()(void* data) const { XFree(data); }
};

// A window's property as Xlib returns it; type is None when the window has
// no such property. Format 32 items are longs, as Xlib gives them.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    std::unique_ptr<unsigned char, XFreer> data;
};

// The property, up to 64 KiB of it; none when the call failed (the window
// gone, say).
std::optional<Property> ReadProperty(Display* display, Window window, Atom name) {
    Property property;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 16384, False, AnyPropertyType, &property.type,
                           &property.format, &property.count, &after, &data) != Success)
        return std::nullopt;
    property.data.reset(data);
    return property;
}

struct Atoms {
    Atom netWmName = None;
    Atom wmName = None;
    Atom utf8String = None;
    Atom netSupported = None;
    Atom netActiveWindow = None;
    Atom wmWindowRole = None;
};

std::optional<Atoms> InternAtoms(Display* display) {
    Atoms atoms;
    const std::array<std::pair<const char*, Atom*>, 6> names{{
        {"_NET_WM_NAME", &atoms.netWmName},
        {"WM_NAME", &atoms.wmName},
        {"UTF8_STRING", &atoms.utf8String},
        {"_NET_SUPPORTED", &atoms.netSupported},
        {"_NET_ACTIVE_WINDOW", &atoms.netActiveWindow},
        {"WM_WINDOW_ROLE", &atoms.wmWindowRole},
    }};
    for (const auto& [name, atom] : names) {
        *atom = XInternAtom(display, name, False);
        if (*atom == None || g_lastError.happened) {
            Failed(display, std::string("XInternAtom ") + name);
            return std::nullopt;
        }
    }
    return atoms;
}

// The window's names as bytes, _NET_WM_NAME before WM_NAME, then its role
// (WM_WINDOW_ROLE, which tells apart windows of one program that share a
// title), those it has; none when a call failed (the window gone, say).
std::optional<std::vector<std::string>> NamesOf(Display* display, Window window,
                                                const Atoms& atoms) {
    std::vector<std::string> names;
    for (Atom name : {atoms.netWmName, atoms.wmName, atoms.wmWindowRole}) {
        const std::optional<Property> property = ReadProperty(display, window, name);
        if (!property) return std::nullopt;
        if (property->type != None && property->format == 8 && property->data)
            names.emplace_back(reinterpret_cast<const char*>(property->data.get()),
                               property->count);
    }
    return names;
}

// The window's children, bottom first; none when the call failed.
std::optional<std::vector<Window>> ChildrenOf(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return std::nullopt;
    const std::unique_ptr<Window, XFreer> kept(children);
    return std::vector<Window>(children, children + count);
}

std::optional<Window> ParentOf(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return std::nullopt;
    const std::unique_ptr<Window, XFreer> kept(children);
    return parent;
}

std::string GrabStatusName(int status) {
    switch (status) {
        case GrabSuccess:
            return "free";
        case AlreadyGrabbed:
        case GrabFrozen:
            return "held";
        case GrabInvalidTime:
            return "invalid-time";
        case GrabNotViewable:
            return "not-viewable";
        default:
            return "status-" + std::to_string(status);
    }
}

// Grabs the pointer, confined to the root; the GrabSuccess-style status, or
// none when the call failed (Xlib then says GrabSuccess).
std::optional<int> GrabPointerConfined(Display* display, Window confineTo) {
    const Window root = XDefaultRootWindow(display);
    const int status = XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync,
                                    confineTo, None, CurrentTime);
    if (g_lastError.happened) return std::nullopt;
    return status;
}

std::optional<int> GrabKeyboard(Display* display) {
    const int status = XGrabKeyboard(display, XDefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (g_lastError.happened) return std::nullopt;
    return status;
}

int Pointer(Display* display, Words) {
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, XDefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                      &windowY, &buttons) == 0)
        return Failed(display, "XQueryPointer: the pointer is on another screen");
    if (g_lastError.happened) return Failed(display, "XQueryPointer");
    return Say(std::to_string(x) + " " + std::to_string(y));
}

int TryGrabPointer(Display* display, Words) {
    const std::optional<int> status = GrabPointerConfined(display, XDefaultRootWindow(display));
    if (!status) return Failed(display, "XGrabPointer");
    if (*status == GrabSuccess) XUngrabPointer(display, CurrentTime);
    if (!Synced(display)) return Failed(display, "XUngrabPointer");
    return Say(GrabStatusName(*status));
}

int TryGrabKeyboard(Display* display, Words) {
    const std::optional<int> status = GrabKeyboard(display);
    if (!status) return Failed(display, "XGrabKeyboard");
    if (*status == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    if (!Synced(display)) return Failed(display, "XUngrabKeyboard");
    return Say(GrabStatusName(*status));
}

int Unconfine(Display* display, Words words) {
    const std::optional<int> count = Number(words, 0, "COUNT", 1);
    const std::optional<int> interval = Number(words, 1, "INTERVAL_MS", 0);
    if (!count || !interval) return kFailed;
    int refused = 0;
    for (int attempt = 0; attempt < *count; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(*interval));
        const std::optional<int> status = GrabPointerConfined(display, None);
        if (!status) return Failed(display, "XGrabPointer");
        if (*status == GrabSuccess)
            XUngrabPointer(display, CurrentTime);
        else
            ++refused;
        if (!Synced(display)) return Failed(display, "XUngrabPointer");
    }
    return Say("refused " + std::to_string(refused));
}

// Whether the window manager, if any, takes _NET_ACTIVE_WINDOW requests.
std::optional<bool> ManagerActivates(Display* display, const Atoms& atoms) {
    const std::optional<Property> supported =
        ReadProperty(display, XDefaultRootWindow(display), atoms.netSupported);
    if (!supported) return std::nullopt;
    if (supported->type == None || supported->format != 32 || !supported->data) return false;
    const auto* listed = reinterpret_cast<const Atom*>(supported->data.get());
    for (unsigned long i = 0; i < supported->count; ++i)
        if (listed[i] == atoms.netActiveWindow) return true;
    return false;
}

// Raises the window and gives it the focus, once it is on screen; false when
// a call failed.
bool TakeFocus(Display* display, Window window, const Atoms& atoms, bool askManager) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    if (attributes.map_state != IsViewable) return true;
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    if (askManager) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = atoms.netActiveWindow;
        message.xclient.format = 32;
        // Source 2, as a pager would send it: no focus-stealing rule holds it back.
        message.xclient.data.l[0] = 2;
        message.xclient.data.l[1] = CurrentTime;
        if (XSendEvent(display, XDefaultRootWindow(display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &message) == 0)
            return false;
    }
    return Synced(display);
}

int Thief(Display* display, Words words) {
    const std::optional<int> interval = Number(words, 0, "INTERVAL_MS", 1);
    const std::optional<int> seconds = Number(words, 1, "SECONDS", 0);
    if (!interval || !seconds) return kFailed;
    const std::optional<Atoms> atoms = InternAtoms(display);
    if (!atoms) return kFailed;
    const std::optional<bool> askManager = ManagerActivates(display, *atoms);
    if (!askManager) return Failed(display, "XGetWindowProperty _NET_SUPPORTED");

    const int screen = XDefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, XDefaultRootWindow(display), 10, 10, 160, 60, 0,
                            XBlackPixel(display, screen), XWhitePixel(display, screen));
    XSelectInput(display, window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | FocusChangeMask);
    if (XStoreName(display, window, kThiefName) == 0) return Failed(display, "XStoreName");
    XChangeProperty(display, window, atoms->netWmName, atoms->utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kThiefName),
                    static_cast<int>(std::strlen(kThiefName)));
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XMapRaised(display, window);
    if (!Synced(display)) return Failed(display, "creating the thief's window");

    const int connection = XConnectionNumber(display);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(*seconds);
    Clock::time_point nextTake = Clock::now();
    int clicks = 0;
    int keys = 0;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type == KeyPress) ++keys;
            if (event.type == ButtonPress) ++clicks;
        }
        const Clock::time_point now = Clock::now();
        if (now >= end) break;
        if (now >= nextTake) {
            if (!TakeFocus(display, window, *atoms, *askManager))
                return Failed(display, "taking the focus");
            nextTake = now + std::chrono::milliseconds(*interval);
            continue;
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::min(nextTake, end) - now);
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(wait.count()) + 1) < 0 && errno != EINTR)
            return Failed(nullptr, std::string("poll: ") + std::strerror(errno));
    }
    XDestroyWindow(display, window);
    if (!Synced(display)) return Failed(display, "XDestroyWindow");
    return Say("clicks " + std::to_string(clicks) + " keys " + std::to_string(keys));
}

// The intruder's own connection speaks xcb: XInput 2's hierarchy requests
// and XTEST through a chosen master have no Xlib binding installed here.
struct XcbConnection {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    XcbConnection() = default;
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;
    ~XcbConnection() { xcb_disconnect(connection); }
};

template <class Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XcbReply<Reply> OwnedReply(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

constexpr std::string_view kIntruderMaster = "kestrune-intruder";

struct Masters {
    std::uint16_t pointer = 0;
    std::uint16_t keyboard = 0;
    std::vector<std::uint16_t> physical;  // slave pointers and keyboards that are not XTEST's
};

// The intruder's master pair (0 for one that is not there) and the physical
// devices; none when the devices cannot be listed.
std::optional<Masters> FindIntruderMasters(xcb_connection_t* connection) {
    auto reply = OwnedReply(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!reply) return std::nullopt;
    Masters masters;
    for (auto device = xcb_input_xi_query_device_infos_iterator(reply.get()); device.rem > 0;
         xcb_input_xi_device_info_next(&device)) {
        const std::string name(xcb_input_xi_device_info_name(device.data),
                               static_cast<std::size_t>(device.data->name_len));
        const auto type = device.data->type;
        if (name == std::string(kIntruderMaster) + " pointer")
            masters.pointer = device.data->deviceid;
        if (name == std::string(kIntruderMaster) + " keyboard")
            masters.keyboard = device.data->deviceid;
        const bool slave = type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER ||
                           type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD;
        if (slave && name.find("XTEST") == std::string::npos)
            masters.physical.push_back(device.data->deviceid);
    }
    return masters;
}

// One hierarchy change as the request carries it: its fields, then its
// name padded to four bytes.
template <class Change>
void AppendChange(std::vector<std::uint8_t>& changes, Change change, std::string_view name = {}) {
    const std::size_t padded = (name.size() + 3) / 4 * 4;
    change.len = static_cast<std::uint16_t>((sizeof(Change) + padded) / 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&change);
    changes.insert(changes.end(), bytes, bytes + sizeof(Change));
    changes.insert(changes.end(), name.begin(), name.end());
    changes.resize(changes.size() + padded - name.size(), 0);
}

bool ChangeHierarchy(xcb_connection_t* connection, std::uint8_t count,
                     const std::vector<std::uint8_t>& changes) {
    auto error = OwnedReply(xcb_request_check(
        connection, xcb_input_xi_change_hierarchy_checked(
                        connection, count,
                        reinterpret_cast<const xcb_input_hierarchy_change_t*>(changes.data()))));
    return !error;
}

int SecondMaster(Display* display, Words words) {
    const std::optional<int> count = Number(words, 0, "COUNT", 1);
    const std::optional<int> interval = Number(words, 1, "INTERVAL_MS", 1);
    if (!count || !interval) return kFailed;
    const XcbConnection xcb;
    xcb_connection_t* connection = xcb.connection;
    if (xcb_connection_has_error(connection) != 0)
        return Failed(nullptr, "cannot open a second connection to the display");
    auto version = OwnedReply(xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2) return Failed(nullptr, "no XInput 2.2");

    std::vector<std::uint8_t> add;
    AppendChange(add,
                 xcb_input_add_master_t{XCB_INPUT_HIERARCHY_CHANGE_TYPE_ADD_MASTER, 0,
                                        static_cast<std::uint16_t>(kIntruderMaster.size()), 1, 1},
                 kIntruderMaster);
    if (!ChangeHierarchy(connection, 1, add)) return Failed(nullptr, "adding a master device");
    const std::optional<Masters> masters = FindIntruderMasters(connection);
    if (!masters) return Failed(nullptr, "XIQueryDevice");
    // A master taken away at once by the program that holds the input: the
    // intruder goes on through the core pair, as its devices went back there.
    const bool ownMaster = masters->pointer != 0 && masters->keyboard != 0;
    for (std::uint16_t device : ownMaster ? masters->physical : std::vector<std::uint16_t>{}) {
        // A slave keyboard goes to the master keyboard, a pointer to the pointer; the
        // server refuses the wrong one, so each is tried with both.
        for (std::uint16_t master : {masters->pointer, masters->keyboard}) {
            std::vector<std::uint8_t> one;
            AppendChange(one, xcb_input_attach_slave_t{XCB_INPUT_HIERARCHY_CHANGE_TYPE_ATTACH_SLAVE,
                                                       0, device, master});
            if (ChangeHierarchy(connection, 1, one)) break;
        }
    }

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 160, 60, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(kIntruderMaster.size()),
                        kIntruderMaster.data());
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
             XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_PRESS};
    xcb_input_xi_select_events(connection, window, 1, &select.head);
    xcb_map_window(connection, window);
    if (ownMaster) {
        xcb_input_xi_set_focus(connection, window, XCB_CURRENT_TIME, masters->keyboard);
        // XTEST speaks through the client pointer's master: the intruder's own.
        xcb_input_xi_set_client_pointer(connection, XCB_NONE, masters->pointer);
    }
    xcb_flush(connection);

    const KeyCode key = XKeysymToKeycode(display, XK_a);
    const auto xtest = [connection, screen](std::uint8_t type, std::uint8_t detail, int x, int y) {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, screen->root,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    };
    int clicks = 0;
    int keys = 0;
    const auto take = [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
                const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
                if (generic->event_type == XCB_INPUT_BUTTON_PRESS) ++clicks;
                if (generic->event_type == XCB_INPUT_KEY_PRESS) ++keys;
            }
            std::free(event);
        }
    };
    // A moment, as a person at the moved devices would take, then the input.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int round = 0; round < *count; ++round) {
        xtest(XCB_MOTION_NOTIFY, 0, 60, 40);
        xtest(XCB_BUTTON_PRESS, 1, 0, 0);
        xtest(XCB_BUTTON_RELEASE, 1, 0, 0);
        xtest(XCB_KEY_PRESS, key, 0, 0);
        xtest(XCB_KEY_RELEASE, key, 0, 0);
        xcb_flush(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(*interval));
        take();
    }
    // A round trip: every event the input brought has arrived.
    OwnedReply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    take();
    // Gone already if Kestrune took it away; the physical devices go back
    // to the first master with it.
    if (const std::optional<Masters> still = FindIntruderMasters(connection);
        still && still->pointer != 0) {
        std::vector<std::uint8_t> remove;
        AppendChange(remove, xcb_input_remove_master_t{
                                 XCB_INPUT_HIERARCHY_CHANGE_TYPE_REMOVE_MASTER, 0, still->pointer,
                                 XCB_INPUT_CHANGE_MODE_ATTACH, 0, 2, 3});
        ChangeHierarchy(connection, 1, remove);
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return Say("clicks " + std::to_string(clicks) + " keys " + std::to_string(keys));
}

// The mapped input-only top-level window under the pointer, as a confining
// grab's window is; none when there is none.
std::optional<std::pair<Window, XWindowAttributes>> ClipWindowAt(Display* display, int x, int y) {
    const std::optional<std::vector<Window>> children =
        ChildrenOf(display, XDefaultRootWindow(display));
    if (!children) return std::nullopt;
    for (auto child = children->rbegin(); child != children->rend(); ++child) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, *child, &attributes) == 0) continue;
        if (attributes.c_class != InputOnly || attributes.map_state != IsViewable) continue;
        if (x >= attributes.x && x < attributes.x + attributes.width && y >= attributes.y &&
            y < attributes.y + attributes.height)
            return std::pair{*child, attributes};
    }
    g_lastError = {};
    return std::nullopt;
}

int ClipWindow(Display* display, Words words) {
    const std::string_view action = words[0];
    const std::optional<int> samples = Number(words, 1, "SAMPLES", 1);
    if (!samples) return kFailed;
    const XcbConnection xcb;
    if (xcb_connection_has_error(xcb.connection) != 0)
        return Failed(nullptr, "cannot open a second connection to the display");
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, XDefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY,
                  &buttons);
    const auto found = ClipWindowAt(display, x, y);
    if (!found) return Failed(display, "no input-only window holds the pointer");
    const auto& [window, at] = *found;
    if (action == "unmap")
        XUnmapWindow(display, window);
    else if (action == "destroy")
        XDestroyWindow(display, window);
    else if (action == "move")
        XMoveWindow(display, window, 0, 0);
    else if (action == "resize")
        XResizeWindow(display, window, 1, 1);
    else if (action == "raise")
        XRaiseWindow(display, window);
    else
        return Failed(nullptr, "ACTION is unmap, destroy, move, resize or raise");
    if (!Synced(display)) return Failed(display, "changing the window");
    const int width = XDisplayWidth(display, XDefaultScreen(display));
    const int height = XDisplayHeight(display, XDefaultScreen(display));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb.connection)).data;
    int out = 0;
    int pinned = 0;
    for (int sample = 0; sample < *samples; ++sample) {
        const int corner = sample % 2 == 0 ? 0 : 1;
        xcb_test_fake_input(xcb.connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            static_cast<std::int16_t>(corner * (width - 1)),
                            static_cast<std::int16_t>(corner * (height - 1)), 0);
        xcb_flush(xcb.connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        XQueryPointer(display, XDefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                      &windowY, &buttons);
        if (x < at.x || x >= at.x + at.width || y < at.y || y >= at.y + at.height)
            ++out;
        else if (x != at.x + corner * (at.width - 1) || y != at.y + corner * (at.height - 1))
            ++pinned;
    }
    return Say("out " + std::to_string(out) + " pinned " + std::to_string(pinned));
}

int WmState(Display* display, Words words) {
    const std::string id(words[0]);
    char* end = nullptr;
    const unsigned long window = std::strtoul(id.c_str(), &end, 0);
    if (id.empty() || *end != '\0' || window == 0)
        return Failed(nullptr, "WINDOW must be a window id, not '" + id + "'");
    if (words[1] != "add" && words[1] != "remove") return Failed(nullptr, "add or remove");
    const std::string state(words[2]);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = words[1] == "add" ? 1 : 0;
    message.xclient.data.l[1] = static_cast<long>(XInternAtom(display, state.c_str(), False));
    message.xclient.data.l[3] = 2;  // as a pager asks: no rule holds it back
    if (XSendEvent(display, XDefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message) == 0 ||
        !Synced(display))
        return Failed(display, "sending _NET_WM_STATE");
    return Say("asked");
}

int KeysDown(Display* display, Words) {
    std::array<char, 32> keymap{};
    XQueryKeymap(display, keymap.data());
    if (g_lastError.happened) return Failed(display, "XQueryKeymap");
    std::string down;
    for (unsigned int code = 0; code < keymap.size() * 8; ++code) {
        const auto byte = static_cast<unsigned char>(keymap[code / 8]);
        if (((byte >> (code % 8)) & 1U) == 0) continue;
        const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
        const char* name = symbol == NoSymbol ? nullptr : XKeysymToString(symbol);
        if (!down.empty()) down += ' ';
        down += name != nullptr ? std::string(name) : "keycode-" + std::to_string(code);
    }
    return Say(down.empty() ? "none" : down);
}

int FindWindow(Display* display, Words words) {
    const std::string wanted(words[0]);
    const std::optional<Atoms> atoms = InternAtoms(display);
    if (!atoms) return kFailed;
    const Window root = XDefaultRootWindow(display);
    if (!ChildrenOf(display, root)) return Failed(display, "XQueryTree on the root");

    // Breadth first, so a top-level window comes before anything inside it;
    // under a window manager the program's window is a child of its frame.
    // Windows may go away while they are looked at: their calls fail and
    // they are passed over, the errors they brought forgotten.
    std::deque<Window> toSee{root};
    while (!toSee.empty()) {
        const Window parent = toSee.front();
        toSee.pop_front();
        const std::optional<std::vector<Window>> children = ChildrenOf(display, parent);
        if (!children) continue;
        for (Window child : *children) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, child, &attributes) == 0) continue;
            if (attributes.map_state != IsViewable) continue;
            const std::optional<std::vector<std::string>> names = NamesOf(display, child, *atoms);
            if (!names) continue;
            bool named = false;
            for (const std::string& name : *names) named = named || name == wanted;
            int x = 0;
            int y = 0;
            Window below = None;
            if (named && XTranslateCoordinates(display, child, root, 0, 0, &x, &y, &below) != 0) {
                g_lastError = {};
                return Say(std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(attributes.width) + " " +
                           std::to_string(attributes.height));
            }
            toSee.push_back(child);
        }
    }
    g_lastError = {};
    const int said = Say("none");
    return said != 0 ? said : kNotFound;
}

int Focus(Display* display, Words) {
    const std::optional<Atoms> atoms = InternAtoms(display);
    if (!atoms) return kFailed;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (g_lastError.happened) return Failed(display, "XGetInputFocus");
    if (focus == None) return Say("none");
    if (focus == PointerRoot) return Say("pointer-root");
    const Window root = XDefaultRootWindow(display);
    if (focus == root) return Say("root");
    for (Window window = focus; window != root && window != None;) {
        const std::optional<std::vector<std::string>> names = NamesOf(display, window, *atoms);
        if (!names) return Failed(display, "reading the focused window's name");
        if (!names->empty()) return Say(names->front());
        const std::optional<Window> parent = ParentOf(display, window);
        if (!parent) return Failed(display, "XQueryTree on the focused window");
        window = *parent;
    }
    return Say("unnamed");
}

// For the probe's own test: holds both grabs, as a locked program would,
// prints "holding" and lets go after SECONDS.
int HoldGrabs(Display* display, Words words) {
    const std::optional<int> seconds = Number(words, 0, "SECONDS", 0);
    if (!seconds) return kFailed;
    const std::optional<int> pointer = GrabPointerConfined(display, XDefaultRootWindow(display));
    if (!pointer) return Failed(display, "XGrabPointer");
    if (*pointer != GrabSuccess)
        return Failed(display, "the pointer could not be grabbed: " + GrabStatusName(*pointer));
    const std::optional<int> keyboard = GrabKeyboard(display);
    if (!keyboard) return Failed(display, "XGrabKeyboard");
    if (*keyboard != GrabSuccess)
        return Failed(display, "the keyboard could not be grabbed: " + GrabStatusName(*keyboard));
    if (const int said = Say("holding"); said != 0) return said;
    std::this_thread::sleep_for(std::chrono::seconds(*seconds));
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    if (!Synced(display)) return Failed(display, "letting go of the grabs");
    return 0;
}

// For the walk's control runs: confines the pointer once, as a naive lock
// would, to an input-only window of its own at 400,300 (400x300), prints
// "holding" and lets go after SECONDS.
int ConfineOnce(Display* display, Words words) {
    const std::optional<int> seconds = Number(words, 0, "SECONDS", 0);
    if (!seconds) return kFailed;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window =
        XCreateWindow(display, XDefaultRootWindow(display), 400, 300, 400, 300, 0, 0, InputOnly,
                      CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    if (!Synced(display)) return Failed(display, "making the window");
    const std::optional<int> pointer = GrabPointerConfined(display, window);
    if (!pointer) return Failed(display, "XGrabPointer");
    if (*pointer != GrabSuccess)
        return Failed(display, "the pointer could not be grabbed: " + GrabStatusName(*pointer));
    if (const int said = Say("holding"); said != 0) return said;
    std::this_thread::sleep_for(std::chrono::seconds(*seconds));
    XUngrabPointer(display, CurrentTime);
    if (!Synced(display)) return Failed(display, "letting go of the grab");
    return 0;
}

int DestroyWindow(Display* display, Words words) {
    const std::string id(words[0]);
    char* end = nullptr;
    const unsigned long window = std::strtoul(id.c_str(), &end, 0);
    if (id.empty() || *end != '\0' || window == 0)
        return Failed(nullptr, "WINDOW must be a window id, not '" + id + "'");
    XDestroyWindow(display, window);
    if (!Synced(display)) return Failed(display, "destroying the window");
    return Say("destroyed");
}

struct Command {
    std::string_view name;
    std::string_view arguments;  // as the usage shows them
    std::size_t argumentCount;
    int (*run)(Display*, Words);
    bool listed;  // in the usage; the probe's own test helpers are not
};

constexpr std::array kCommands{
    Command{"pointer", "", 0, Pointer, true},
    Command{"grab-pointer", "", 0, TryGrabPointer, true},
    Command{"grab-keyboard", "", 0, TryGrabKeyboard, true},
    Command{"unconfine", "COUNT INTERVAL_MS", 2, Unconfine, true},
    Command{"thief", "INTERVAL_MS SECONDS", 2, Thief, true},
    Command{"second-master", "COUNT INTERVAL_MS", 2, SecondMaster, true},
    Command{"clip-window", "ACTION SAMPLES", 2, ClipWindow, true},
    Command{"wm-state", "WINDOW add|remove STATE", 3, WmState, true},
    Command{"destroy", "WINDOW", 1, DestroyWindow, true},
    Command{"keys-down", "", 0, KeysDown, true},
    Command{"window", "NAME", 1, FindWindow, true},
    Command{"focus", "", 0, Focus, true},
    Command{"hold-grabs", "SECONDS", 1, HoldGrabs, false},
    Command{"confine-once", "SECONDS", 1, ConfineOnce, false},
};

int Usage() {
    std::fputs("usage:\n", stderr);
    for (const Command& command : kCommands)
        if (command.listed)
            std::fprintf(stderr, "  kestrune_xprobe %.*s%s%.*s\n",
                         static_cast<int>(command.name.size()), command.name.data(),
                         command.arguments.empty() ? "" : " ",
                         static_cast<int>(command.arguments.size()), command.arguments.data());
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.empty()) return Usage();
    const Command* command = nullptr;
    for (const Command& candidate : kCommands)
        if (candidate.name == words[0]) command = &candidate;
    if (command == nullptr || words.size() - 1 != command->argumentCount) return Usage();

    XSetErrorHandler(KeepXError);
    XSetIOErrorHandler(LostDisplay);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return Failed(nullptr, std::string("cannot open the X display ") + XDisplayName(nullptr));
    const int status = command->run(display, Words(words).subspan(1));
    XCloseDisplay(display);
    return status;
}
