// The hold of the pointer and the keyboard on X11, as one state: what the
// program wants held, what the X server last said it holds, and from that
// what to ask of the server next. It makes no X call: the desktop asks the
// server what Next() says, and tells it every reply and every event that
// bears on a grab.
//
// Held means the server said so, and nothing since said otherwise. A grab
// ends without a reply to any request of ours: the confine window unmapped
// or destroyed (the server lets the grab go), another client's grab with no
// confinement (the grab stands but the pointer is loose, which the next
// crossing out of the rectangle shows), the keyboard let go (its focus
// events, mode Ungrab), a device added (a master that the grabs do not
// reach). Each of those events makes the part it touches unheld, and the
// next Next() asks for it again. A refused grab is asked for again only
// when the retry timer says so, never in a loop.
#pragma once

#include <optional>

#include "platform/types.h"

namespace kestrune {

// What to ask of the X server, in this order.
struct HoldAsks {
    bool letGoPointer = false;     // ungrab the pointer and the devices, destroy the confine window
    bool makeClipWindow = false;   // a new input-only confine window (then placeClipWindow)
    bool placeClipWindow = false;  // mapped, at the rectangle, beneath every other window
    bool grabPointer = false;      // confined to the confine window; reply: PointerGrabbed
    bool grabDevices = false;      // other masters taken, touch devices grabbed: DevicesGrabbed
    bool letGoKeyboard = false;
    bool grabKeyboard = false;  // reply: KeyboardGrabbed
    bool operator==(const HoldAsks&) const = default;
};

class InputHold {
public:
    // What the program wants: the pointer held within clip (none: let go),
    // and the keyboard.
    void WantPointer(const std::optional<Rect>& clip);
    void WantKeyboard(bool on);
    // A popup menu or a message box of this program opened (up) or closed:
    // it holds grabs of its own, which take the place of the hold's and go
    // with it. None is asked for meanwhile, and all again once it is gone.
    void ModalUi(bool up);
    bool InModalUi() const { return modalUi_; }

    // What is asked now; the desktop does it and tells the replies.
    // Asking with nothing changed asks nothing.
    HoldAsks Next();

    // Replies.
    void PointerGrabbed(bool held);
    void DevicesGrabbed(bool held);
    void KeyboardGrabbed(bool held);

    // Events.
    void ClipWindowDestroyed();
    void ClipWindowUnmapped();
    // at: where the confine window is now; beneathAll: no sibling below it.
    void ClipWindowConfigured(const Rect& at, bool beneathAll);
    // A crossing of mode Ungrab on the confine window: the grab is gone.
    void PointerUngrabbed();
    // A crossing or a click, at the root position x, y: outside the
    // rectangle, the pointer is loose, though the grab may stand.
    void PointerSeenAt(int x, int y);
    void KeyboardUngrabbed();
    // Devices came or went.
    void DevicesChanged();
    // The retry timer fired: what was refused is asked for again.
    void RetryDue();

    const std::optional<Rect>& Clip() const { return clip_; }
    bool PointerHeld() const { return pointerHeld_ && devicesHeld_; }
    bool KeyboardHeld() const { return keyboardHeld_; }
    // Whether the retry timer must run: something wanted was refused.
    bool RetryWanted() const;

private:
    std::optional<Rect> clip_;
    bool keyboardWanted_ = false;
    bool modalUi_ = false;

    bool clipWindow_ = false;         // a confine window exists
    std::optional<Rect> clipPlaced_;  // where it is, mapped and beneath the others
    bool pointerHeld_ = false;
    bool pointerRefused_ = false;
    bool devicesHeld_ = false;
    bool devicesRefused_ = false;
    bool keyboardHeld_ = false;
    bool keyboardRefused_ = false;
};

}  // namespace kestrune
