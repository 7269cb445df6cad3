#include "platform/x11/x11_hold.h"

namespace kestrune {

void InputHold::WantPointer(const std::optional<Rect>& clip) {
    // Another rectangle: the grab confines to the window, which the
    // placement moves; the server keeps the pointer within it.
    clip_ = clip;
}

void InputHold::WantKeyboard(bool on) {
    keyboardWanted_ = on;
    if (!on) keyboardRefused_ = false;
}

void InputHold::ModalUi(bool up) {
    modalUi_ = up;
    // Its grabs took the place of the hold's, and went with it.
    pointerHeld_ = false;
    keyboardHeld_ = false;
    pointerRefused_ = false;
    keyboardRefused_ = false;
}

HoldAsks InputHold::Next() {
    HoldAsks asks;
    if (!clip_) {
        asks.letGoPointer = clipWindow_ || pointerHeld_ || devicesHeld_;
        clipWindow_ = false;
        clipPlaced_.reset();
        pointerHeld_ = devicesHeld_ = pointerRefused_ = devicesRefused_ = false;
    } else {
        if (!clipWindow_) {
            asks.makeClipWindow = true;
            clipWindow_ = true;
            clipPlaced_.reset();
        }
        if (clipPlaced_ != clip_) {
            asks.placeClipWindow = true;
            clipPlaced_ = clip_;
        }
        if (!modalUi_) {
            asks.grabPointer = !pointerHeld_ && !pointerRefused_;
            asks.grabDevices = !devicesHeld_ && !devicesRefused_;
        }
    }
    if (!keyboardWanted_) {
        asks.letGoKeyboard = keyboardHeld_;
        keyboardHeld_ = false;
    } else if (!modalUi_) {
        asks.grabKeyboard = !keyboardHeld_ && !keyboardRefused_;
    }
    return asks;
}

void InputHold::PointerGrabbed(bool held) {
    pointerHeld_ = held;
    pointerRefused_ = !held;
}

void InputHold::DevicesGrabbed(bool held) {
    devicesHeld_ = held;
    devicesRefused_ = !held;
}

void InputHold::KeyboardGrabbed(bool held) {
    keyboardHeld_ = held;
    keyboardRefused_ = !held;
}

void InputHold::ClipWindowDestroyed() {
    clipWindow_ = false;
    clipPlaced_.reset();
    // The pointer's grab and the devices' went with their window; a grab
    // refused meanwhile (confined to the window going away) is asked for
    // at once with the new one.
    pointerHeld_ = devicesHeld_ = pointerRefused_ = devicesRefused_ = false;
}

void InputHold::ClipWindowUnmapped() {
    clipPlaced_.reset();
    pointerHeld_ = devicesHeld_ = false;
}

void InputHold::ClipWindowConfigured(const Rect& at, bool beneathAll) {
    if (!clipPlaced_) return;
    const Rect wanted{clipPlaced_->left, clipPlaced_->top,
                      clipPlaced_->left + (clipPlaced_->Width() > 0 ? clipPlaced_->Width() : 1),
                      clipPlaced_->top + (clipPlaced_->Height() > 0 ? clipPlaced_->Height() : 1)};
    if (at == wanted && beneathAll) return;
    // Moved, resized or raised by another client: placed again, and the
    // pointer confined again with it.
    clipPlaced_.reset();
    pointerHeld_ = false;
}

void InputHold::PointerUngrabbed() {
    pointerHeld_ = false;
    pointerRefused_ = false;
}

void InputHold::PointerSeenAt(int x, int y) {
    if (clip_ && !clip_->Contains(x, y)) pointerHeld_ = false;
}

void InputHold::KeyboardUngrabbed() {
    keyboardHeld_ = false;
    keyboardRefused_ = false;
}

void InputHold::DevicesChanged() {
    devicesHeld_ = false;
    devicesRefused_ = false;
}

void InputHold::RetryDue() { pointerRefused_ = devicesRefused_ = keyboardRefused_ = false; }

bool InputHold::RetryWanted() const {
    if (modalUi_) return false;
    return (clip_ && (pointerRefused_ || devicesRefused_)) || (keyboardWanted_ && keyboardRefused_);
}

}  // namespace kestrune
