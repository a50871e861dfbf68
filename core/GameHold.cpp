// A hold's reasons may come and go several times between two frames; the reading keeps what
// matters to the frame: whether any hold was in force, and the lines it owes the console.
#include "core/GameHold.h"

GameHold gGameHold;

void GameHold::set(HoldReason reason, bool on) {
    if (on) {
        reasons_ |= reason;
        heldSinceLastFrame_ = true;
    } else {
        reasons_ &= ~static_cast<unsigned>(reason);
    }
}

bool GameHold::held() const { return reasons_ != 0; }

HoldFrame GameHold::takeFrame() {
    HoldFrame frame;
    frame.held = held();
    const bool heldMeanwhile = heldSinceLastFrame_ || frame.held;
    frame.began = !heldAtLastFrame_ && heldMeanwhile;
    frame.ended = (heldAtLastFrame_ || frame.began) && !frame.held;
    // The first frame after a hold spans the last held frame's time, or the hidden time of a page.
    frame.stepless = heldAtLastFrame_ || heldMeanwhile;
    heldAtLastFrame_ = frame.held;
    heldSinceLastFrame_ = frame.held;
    return frame;
}
