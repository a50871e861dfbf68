// The hold: the game waits for its player, who is away (the window lost the focus; in a page, the
// page is hidden, not started yet or a mouse player's pointer is free). No game time passes while
// it holds. Its reasons are set from callbacks between frames; the frame loop takes one reading a
// frame, which also tells of a hold that began and ended between two frames (a hidden page draws
// no frames), so no frame steps over the time of a hold.
#pragma once

enum HoldReason : unsigned {
    kHoldUnfocused = 1u,  // the window lost the focus
    kHoldPage = 2u,       // the page's own reasons, which the page sets and clears
};

// One frame's reading of the hold.
struct HoldFrame {
    bool held = false;      // held now
    bool stepless = false;  // no game time passes this frame: a hold was in force since the last frame
    bool began = false;     // a hold began since the last frame
    bool ended = false;     // the hold ended since the last frame (it may have begun since, too)
};

class GameHold {
public:
    void set(HoldReason reason, bool on);
    bool held() const;
    // The frame's reading; starts the next frame's.
    HoldFrame takeFrame();

private:
    unsigned reasons_ = 0;
    bool heldAtLastFrame_ = false;
    bool heldSinceLastFrame_ = false;
};

extern GameHold gGameHold;  // reasons: the window's focus callback and the page; read by the frame loop
