// Key and button presses the window's callbacks saw since the controls last read the input. The
// controls read held states once a frame, so a tap released before that read would be lost; the
// latch keeps it down for one read. (Desktop GLFW's sticky keys did the same; the browser's GLFW
// has no sticky state, so both builds latch.)
#pragma once

#include <bitset>

class PressLatch {
public:
    static constexpr int kCodes = 512;  // above every GLFW key and button code

    void press(int code);
    bool pressed(int code) const;
    void clear();

private:
    std::bitset<kCodes> pressed_;
};

extern PressLatch gKeyPresses;     // the window's key callback; cleared after each controls read
extern PressLatch gButtonPresses;  // the window's mouse-button callback; likewise
