// The race against a ghost: the game time that the ghost moves by (it passes only while the player
// moves, so a freeze stops both), the recording of the player's own run, and the ghost's run. At
// every start and restart the ghost starts again with the player; a run that set a new best
// becomes the ghost from the next restart on. The ghost touches nothing: nothing in the world sees
// it, it only answers where it is.
#pragma once

#include "core/GhostPath.h"

#include <cstdint>

class Player;

class GhostRace {
public:
    // The ghost to race from now on (an empty path: none), back at its start.
    void setGhost(const GhostPath& ghost);
    // Back to game time 0 with a new recording: at a restart. A kept run becomes the ghost here.
    void restart();
    // One scene step of the player, who stood at before when it began. Records while the game is
    // not over.
    void advance(double step, const glm::vec3& before, const Player& player, bool gameOver);
    // The run just ended with a new best: it is the ghost from the next restart on, and it is
    // handed back to be saved.
    const GhostPath& keepRun(int32_t distance);

    bool hasGhost() const;
    GhostSample ghostNow() const;
    double gameTime() const;
    const GhostPath& ghost() const;
    const GhostPath& recording() const;
    // Units the player is ahead of the ghost along the canyon at this game time (behind: negative).
    int32_t lead(const glm::vec3& playerPosition) const;

private:
    GhostPath ghost_;
    GhostPath recording_;
    GhostPath kept_;
    bool haveKept_ = false;
    double time_ = 0.0;
};

extern GhostRace gGhostRace;  // the frame step advances it, restartGame restarts it

// How opaque the ghost is drawn at a distance from the camera: fully faded out up close, so it
// never covers the view, at full strength from a few body lengths on.
float ghostOpacity(float distanceToCamera);
