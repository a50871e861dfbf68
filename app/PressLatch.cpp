// Codes outside the latch's range (GLFW's unknown key is -1) are never latched.
#include "app/PressLatch.h"

PressLatch gKeyPresses;
PressLatch gButtonPresses;

void PressLatch::press(int code) {
    if (code >= 0 && code < kCodes) pressed_.set(static_cast<size_t>(code));
}

bool PressLatch::pressed(int code) const {
    return code >= 0 && code < kCodes && pressed_.test(static_cast<size_t>(code));
}

void PressLatch::clear() { pressed_.reset(); }
