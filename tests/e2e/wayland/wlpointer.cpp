// kestrune_wlpointer: drives and watches a Wayland desktop from outside, as
// any other client of the compositor can, for the walks through Kestrune's
// Wayland face (tests/e2e/wayland/session.sh). Two modes:
//
//   pointer          one virtual pointer (zwlr_virtual_pointer_v1) kept for
//                    the whole walk: a new one per move would take the seat's
//                    pointer away and give it back each time. Beside it one
//                    virtual keyboard that types nothing: with no device of
//                    its own, the seat has a keyboard, and windows keyboard
//                    focus, only while a wtype runs. Says "pointer W H", the
//                    output's size, once both exist. Then reads commands
//                    on stdin, one a line, and answers each on stdout once the
//                    compositor has done it (a round trip):
//                      move DX DY   moves the pointer by DX,DY      "moved DX DY"
//                      abs X Y      puts it at X,Y on the output    "at X Y"
//                      click        the left button down and up     "clicked"
//                    A line it cannot read is answered "error <why>" and the
//                    pointer stays; end of input ends it.
//   probe APP_ID [hold]
//                    a window of its own, with APP_ID as app id and title,
//                    that says on stdout, a line each, what reaches it:
//                      seat CAPS                  the seat's devices: "pointer",
//                                                 "keyboard", both, or "none"
//                      configure W H activated|inactive
//                                                 the size and state the
//                                                 compositor gave the window
//                      ready W H                  first drawn, W by H
//                      enter X Y | motion X Y | leave
//                                                 the pointer, in the window
//                      button left|right|middle|CODE pressed|released
//                      focus-in | focus-out       the keyboard's focus
//                      key NAME pressed|released  the key's symbol in the
//                                                 keymap the compositor sent
//                      closed                     asked to close; exits 0
//                    With "hold", once drawn it asks, as a locked program
//                    would, that the pointer be confined to it (persistent)
//                    and the compositor's shortcuts inhibited, and says:
//                      confined | unconfined      the confinement's state
//                      inhibited | not-inhibited  the inhibitor's state
//                    so the walks can show a hold they can see.
//
// Exits 2, with the reason on stderr, when it cannot connect, the compositor
// lacks what it needs, the command line is wrong or the connection breaks.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kFailed = 2;

int Failed(const std::string& what) {
    std::fprintf(stderr, "kestrune_wlpointer: %s\n", what.c_str());
    return kFailed;
}

// Prints one line; a failed write ends the program, as nobody then listens.
void Say(const std::string& line) {
    if (std::printf("%s\n", line.c_str()) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kestrune_wlpointer: could not write to stdout: %s\n",
                     std::strerror(errno));
        std::exit(kFailed);
    }
}

std::uint32_t NowMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The reason the connection broke, protocol errors named.
std::string Broken(wl_display* display) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    if (interface != nullptr)
        return "protocol error " + std::to_string(code) + " on " + interface->name;
    return std::string("the connection to the compositor broke: ") +
           std::strerror(wl_display_get_error(display));
}

std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- pointer -------------------------------------------------------------

struct PointerDesk {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    wl_output* output = nullptr;
    int outputs = 0;
    int width = 0;
    int height = 0;
};

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
            if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
            auto* desk = static_cast<PointerDesk*>(data);
            desk->width = width;
            desk->height = height;
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void*, wl_output*, int32_t) {},
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const wl_registry_listener kPointerRegistry = {
    .global =
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* desk = static_cast<PointerDesk*>(data);
            const std::string_view which = interface;
            if (which == wl_seat_interface.name && desk->seat == nullptr) {
                desk->seat =
                    static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
                desk->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
                    registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
            } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
                desk->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(wl_registry_bind(
                    registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
            } else if (which == wl_output_interface.name) {
                ++desk->outputs;
                if (desk->output != nullptr) return;
                desk->output = static_cast<wl_output*>(
                    wl_registry_bind(registry, name, &wl_output_interface, 1));
                wl_output_add_listener(desk->output, &kOutputListener, desk);
            }
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

// Does one command line to the pointer; returns the answer to print.
std::string Obey(const PointerDesk& desk, zwlr_virtual_pointer_v1* pointer,
                 const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty()) return "error an empty line";
    const std::string& verb = words[0];
    if (verb == "click" && words.size() == 1) {
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT,
                                       WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
        return "clicked";
    }
    if ((verb == "move" || verb == "abs") && words.size() == 3) {
        const std::optional<int> x = Whole(words[1]);
        const std::optional<int> y = Whole(words[2]);
        if (!x || !y) return "error not two whole numbers: " + line;
        if (verb == "move") {
            zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_int(*x),
                                           wl_fixed_from_int(*y));
            zwlr_virtual_pointer_v1_frame(pointer);
            return "moved " + words[1] + " " + words[2];
        }
        if (*x < 0 || *y < 0 || *x >= desk.width || *y >= desk.height)
            return "error " + words[1] + "," + words[2] + " is off the " +
                   std::to_string(desk.width) + "x" + std::to_string(desk.height) + " output";
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer, NowMs(), static_cast<uint32_t>(*x), static_cast<uint32_t>(*y),
            static_cast<uint32_t>(desk.width), static_cast<uint32_t>(desk.height));
        zwlr_virtual_pointer_v1_frame(pointer);
        return "at " + words[1] + " " + words[2];
    }
    return "error not a command: " + line;
}

// A virtual keyboard with XKB's default layout; none, with the reason on
// stderr, when the layout cannot be compiled or handed over.
zwp_virtual_keyboard_v1* Keyboard(const PointerDesk& desk) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = context == nullptr ? nullptr
                                            : xkb_keymap_new_from_names(
                                                  context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* layout =
        keymap == nullptr ? nullptr : xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    if (layout == nullptr) {
        Failed("cannot compile the default keymap");
        return nullptr;
    }
    const std::size_t size = std::strlen(layout) + 1;
    const int fd = memfd_create("kestrune-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, layout, size) == static_cast<ssize_t>(size);
    std::free(layout);
    if (!written) {
        Failed(std::string("cannot hand the keymap over: ") + std::strerror(errno));
        if (fd >= 0) close(fd);
        return nullptr;
    }
    zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(desk.keyboards, desk.seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
    close(fd);
    return keyboard;
}

int RunPointer(wl_display* display) {
    PointerDesk desk;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kPointerRegistry, &desk);
    // The globals, then the output's mode.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0)
        return Failed(Broken(display));
    if (desk.manager == nullptr || desk.keyboards == nullptr || desk.seat == nullptr)
        return Failed(
            "the compositor lacks zwlr_virtual_pointer_manager_v1, "
            "zwp_virtual_keyboard_manager_v1 or wl_seat");
    // Absolute moves span the whole layout; with one output that is its mode.
    if (desk.outputs != 1 || desk.width <= 0 || desk.height <= 0)
        return Failed("absolute moves need exactly one output with a mode, found " +
                      std::to_string(desk.outputs));
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(desk.manager, desk.seat);
    zwp_virtual_keyboard_v1* keyboard = Keyboard(desk);
    if (keyboard == nullptr) return kFailed;
    if (wl_display_roundtrip(display) < 0) return Failed(Broken(display));
    Say("pointer " + std::to_string(desk.width) + " " + std::to_string(desk.height));
    for (std::string line; std::getline(std::cin, line);) {
        const std::string answer = Obey(desk, pointer, line);
        if (wl_display_roundtrip(display) < 0) return Failed(Broken(display));
        Say(answer);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    return 0;
}

// ---- probe ---------------------------------------------------------------

struct Probe {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    zwp_pointer_constraints_v1* constraints = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* inhibitors = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keys = nullptr;
    int width = 0;  // as the compositor last asked; 0 leaves it to us
    int height = 0;
    bool drawn = false;
    bool ready = false;  // drawn once, "ready" still to say
    bool closed = false;
    std::string failure;  // set when drawing failed: ends the probe
};

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

// A buffer of w x h opaque pixels in shared memory; none, with the reason in
// probe.failure, when the memory cannot be had.
wl_buffer* Canvas(Probe& probe, int w, int h) {
    const int stride = w * 4;
    const auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
    const int fd = memfd_create("kestrune-probe", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        probe.failure = std::string("no shared memory for the window: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        probe.failure = std::string("cannot map the window's memory: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    auto* words = static_cast<std::uint32_t*>(pixels);
    for (std::size_t i = 0; i < size / 4; ++i) words[i] = 0xff607080;
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(probe.shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w, h, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void Draw(Probe& probe) {
    const int w = probe.width > 0 ? probe.width : kDefaultWidth;
    const int h = probe.height > 0 ? probe.height : kDefaultHeight;
    wl_buffer* buffer = Canvas(probe, w, h);
    if (buffer == nullptr) return;
    wl_surface_attach(probe.surface, buffer, 0, 0);
    wl_surface_damage(probe.surface, 0, 0, w, h);
    wl_surface_commit(probe.surface);
    // The compositor keeps its own copy of an shm pool; the old buffer's
    // memory is not written again, so it may go now.
    if (probe.buffer != nullptr) wl_buffer_destroy(probe.buffer);
    probe.buffer = buffer;
    if (!probe.drawn) probe.ready = true;
    probe.drawn = true;
}

std::string ButtonName(uint32_t button) {
    switch (button) {
        case BTN_LEFT:
            return "left";
        case BTN_RIGHT:
            return "right";
        case BTN_MIDDLE:
            return "middle";
        default:
            return std::to_string(button);
    }
}

std::string At(wl_fixed_t x, wl_fixed_t y) {
    return std::to_string(wl_fixed_to_int(x)) + " " + std::to_string(wl_fixed_to_int(y));
}

const wl_pointer_listener kPointerListener = {
    .enter = [](void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t x,
                wl_fixed_t y) { Say("enter " + At(x, y)); },
    .leave = [](void*, wl_pointer*, uint32_t, wl_surface*) { Say("leave"); },
    .motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { Say("motion " + At(x, y)); },
    .button =
        [](void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
            Say("button " + ButtonName(button) + " " +
                (state == WL_POINTER_BUTTON_STATE_PRESSED ? "pressed" : "released"));
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = nullptr,  // the seat is bound at version 1: none of these come
    .axis_source = nullptr,
    .axis_stop = nullptr,
    .axis_discrete = nullptr,
    .axis_value120 = nullptr,
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
            auto* probe = static_cast<Probe*>(data);
            xkb_state_unref(probe->keys);
            xkb_keymap_unref(probe->keymap);
            probe->keys = nullptr;
            probe->keymap = nullptr;
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
                void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
                if (text != MAP_FAILED) {
                    probe->keymap = xkb_keymap_new_from_string(
                        probe->xkb, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                        XKB_KEYMAP_COMPILE_NO_FLAGS);
                    munmap(text, size);
                }
            }
            close(fd);
            if (probe->keymap != nullptr) probe->keys = xkb_state_new(probe->keymap);
        },
    .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { Say("focus-in"); },
    .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) { Say("focus-out"); },
    .key =
        [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
            auto* probe = static_cast<Probe*>(data);
            std::string name = "code-" + std::to_string(key);
            if (probe->keys != nullptr) {
                // Wayland's key codes are evdev's; XKB's are 8 more.
                const xkb_keysym_t symbol = xkb_state_key_get_one_sym(probe->keys, key + 8);
                std::vector<char> text(64);
                if (xkb_keysym_get_name(symbol, text.data(), text.size()) > 0) name = text.data();
            }
            Say("key " + name + " " +
                (state == WL_KEYBOARD_KEY_STATE_PRESSED ? "pressed" : "released"));
        },
    .modifiers =
        [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
           uint32_t locked, uint32_t group) {
            auto* probe = static_cast<Probe*>(data);
            if (probe->keys != nullptr)
                xkb_state_update_mask(probe->keys, depressed, latched, locked, 0, 0, group);
        },
    .repeat_info = nullptr,  // version 4 of the keyboard; the seat is bound at 1
};

const wl_seat_listener kSeatListener = {
    .capabilities =
        [](void* data, wl_seat* seat, uint32_t caps) {
            auto* probe = static_cast<Probe*>(data);
            const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
            const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
            if (pointer && probe->pointer == nullptr) {
                probe->pointer = wl_seat_get_pointer(seat);
                wl_pointer_add_listener(probe->pointer, &kPointerListener, probe);
            } else if (!pointer && probe->pointer != nullptr) {
                wl_pointer_destroy(probe->pointer);
                probe->pointer = nullptr;
            }
            if (keyboard && probe->keyboard == nullptr) {
                probe->keyboard = wl_seat_get_keyboard(seat);
                wl_keyboard_add_listener(probe->keyboard, &kKeyboardListener, probe);
            } else if (!keyboard && probe->keyboard != nullptr) {
                wl_keyboard_destroy(probe->keyboard);
                probe->keyboard = nullptr;
            }
            Say(std::string("seat ") + (pointer && keyboard ? "pointer keyboard"
                                        : pointer           ? "pointer"
                                        : keyboard          ? "keyboard"
                                                            : "none"));
        },
    .name = [](void*, wl_seat*, const char*) {},
};

const xdg_wm_base_listener kShellListener = {
    .ping = [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

const xdg_surface_listener kXdgSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, uint32_t serial) {
            auto* probe = static_cast<Probe*>(data);
            xdg_surface_ack_configure(surface, serial);
            Draw(*probe);
        },
};

const xdg_toplevel_listener kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
            auto* probe = static_cast<Probe*>(data);
            probe->width = width;
            probe->height = height;
            bool activated = false;
            const auto* state = static_cast<const uint32_t*>(states->data);
            for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
                activated = activated || state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
            Say("configure " + std::to_string(width) + " " + std::to_string(height) +
                (activated ? " activated" : " inactive"));
        },
    .close =
        [](void* data, xdg_toplevel*) {
            static_cast<Probe*>(data)->closed = true;
            Say("closed");
        },
    .configure_bounds = nullptr,  // xdg_wm_base is bound at version 1
    .wm_capabilities = nullptr,
};

const wl_registry_listener kProbeRegistry = {
    .global =
        [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
            auto* probe = static_cast<Probe*>(data);
            const std::string_view which = interface;
            auto bind = [&](const wl_interface* kind, uint32_t version) {
                return wl_registry_bind(registry, name, kind, version);
            };
            if (which == wl_compositor_interface.name) {
                probe->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 1));
            } else if (which == wl_shm_interface.name) {
                probe->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
            } else if (which == xdg_wm_base_interface.name) {
                probe->shell = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
                xdg_wm_base_add_listener(probe->shell, &kShellListener, probe);
            } else if (which == wl_seat_interface.name && probe->seat == nullptr) {
                probe->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
                wl_seat_add_listener(probe->seat, &kSeatListener, probe);
            } else if (which == zwp_pointer_constraints_v1_interface.name) {
                probe->constraints = static_cast<zwp_pointer_constraints_v1*>(
                    bind(&zwp_pointer_constraints_v1_interface, 1));
            } else if (which == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) {
                probe->inhibitors = static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(
                    bind(&zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
            }
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

const zwp_confined_pointer_v1_listener kConfinedListener = {
    .confined = [](void*, zwp_confined_pointer_v1*) { Say("confined"); },
    .unconfined = [](void*, zwp_confined_pointer_v1*) { Say("unconfined"); },
};

const zwp_keyboard_shortcuts_inhibitor_v1_listener kInhibitorListener = {
    .active = [](void*, zwp_keyboard_shortcuts_inhibitor_v1*) { Say("inhibited"); },
    .inactive = [](void*, zwp_keyboard_shortcuts_inhibitor_v1*) { Say("not-inhibited"); },
};

// Asks for the hold; the reason, when the compositor or seat cannot give
// one, else empty.
std::string Hold(Probe& probe) {
    if (probe.constraints == nullptr || probe.inhibitors == nullptr)
        return "the compositor lacks zwp_pointer_constraints_v1 or "
               "zwp_keyboard_shortcuts_inhibit_manager_v1";
    if (probe.pointer == nullptr) return "the seat has no pointer to confine";
    zwp_confined_pointer_v1* confined = zwp_pointer_constraints_v1_confine_pointer(
        probe.constraints, probe.surface, probe.pointer, nullptr,
        ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
    zwp_confined_pointer_v1_add_listener(confined, &kConfinedListener, &probe);
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor =
        zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(probe.inhibitors, probe.surface,
                                                                    probe.seat);
    zwp_keyboard_shortcuts_inhibitor_v1_add_listener(inhibitor, &kInhibitorListener, &probe);
    return {};
}

int RunProbe(wl_display* display, const std::string& appId, bool hold) {
    Probe probe;
    probe.display = display;
    probe.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (probe.xkb == nullptr) return Failed("no XKB context");
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kProbeRegistry, &probe);
    if (wl_display_roundtrip(display) < 0) return Failed(Broken(display));
    if (probe.compositor == nullptr || probe.shm == nullptr || probe.shell == nullptr ||
        probe.seat == nullptr)
        return Failed("the compositor lacks wl_compositor, wl_shm, xdg_wm_base or wl_seat");

    probe.surface = wl_compositor_create_surface(probe.compositor);
    xdg_surface* frame = xdg_wm_base_get_xdg_surface(probe.shell, probe.surface);
    xdg_surface_add_listener(frame, &kXdgSurfaceListener, &probe);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(frame);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, &probe);
    xdg_toplevel_set_app_id(toplevel, appId.c_str());
    xdg_toplevel_set_title(toplevel, appId.c_str());
    wl_surface_commit(probe.surface);

    while (!probe.closed && probe.failure.empty()) {
        if (wl_display_dispatch(display) < 0) return Failed(Broken(display));
        if (probe.ready) {
            // Said once the compositor has the first frame, so the window is
            // mapped by the time anyone reads it.
            if (wl_display_roundtrip(display) < 0) return Failed(Broken(display));
            probe.ready = false;
            Say("ready " + std::to_string(probe.width > 0 ? probe.width : kDefaultWidth) + " " +
                std::to_string(probe.height > 0 ? probe.height : kDefaultHeight));
            if (hold) probe.failure = Hold(probe);
        }
    }
    if (!probe.failure.empty()) return Failed(probe.failure);
    return 0;
}

int Usage() {
    std::fputs(
        "usage: kestrune_wlpointer pointer   (commands on stdin: move DX DY, abs X Y, click)\n"
        "       kestrune_wlpointer probe APP_ID [hold]\n",
        stderr);
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const bool pointer = words.size() == 1 && words[0] == "pointer";
    const bool hold = words.size() == 3 && words[2] == "hold";
    const bool probe = (words.size() == 2 || hold) && words[0] == "probe" && !words[1].empty();
    if (!pointer && !probe) return Usage();
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return Failed(std::string("cannot connect to the Wayland display: ") +
                      std::strerror(errno));
    const int status = pointer ? RunPointer(display) : RunProbe(display, words[1], hold);
    wl_display_disconnect(display);
    return status;
}
