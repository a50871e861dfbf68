// The recording starts from the position the player stood at when its first step began, so a
// restart's start pose is the path's first sample.
#include "game/GhostRace.h"

#include "game/FrameStep.h"
#include "scene/Player.h"

#include <cmath>

GhostRace gGhostRace;

namespace {

const float kOpacity = 0.5f;
const float kFadeStart = 4.0f;  // nearer than this the ghost is not drawn
const float kFadeEnd = 30.0f;   // and from here on at full strength

}  // namespace

void GhostRace::setGhost(const GhostPath& ghost) {
    ghost_ = ghost;
    time_ = 0.0;
}

void GhostRace::restart() {
    if (haveKept_) {
        ghost_ = kept_;
        haveKept_ = false;
    }
    recording_ = GhostPath();
    time_ = 0.0;
}

void GhostRace::advance(double step, const glm::vec3& before, const Player& player, bool gameOver) {
    if (!player.movementEnabled_ || !(step > 0.0)) return;
    if (recording_.empty() && time_ == 0.0) recording_.start(before);
    time_ += step;
    if (!gameOver) recording_.advance(step, player.getPosition(), player.ropeAttached_, player.ropeAnchor_);
}

const GhostPath& GhostRace::keepRun(int32_t distance) {
    kept_ = recording_;
    kept_.distance = distance;
    haveKept_ = true;
    return kept_;
}

bool GhostRace::hasGhost() const { return !ghost_.empty(); }

GhostSample GhostRace::ghostNow() const { return ghost_.at(time_); }

double GhostRace::gameTime() const { return time_; }

const GhostPath& GhostRace::ghost() const { return ghost_; }

const GhostPath& GhostRace::recording() const { return recording_; }

int32_t GhostRace::lead(const glm::vec3& playerPosition) const {
    return truncateToInt(-static_cast<double>(playerPosition.z)) - truncateToInt(-static_cast<double>(ghostNow().position.z));
}

float ghostOpacity(float distanceToCamera) {
    if (!(distanceToCamera > kFadeStart)) return 0.0f;
    const float t = std::fmin((distanceToCamera - kFadeStart) / (kFadeEnd - kFadeStart), 1.0f);
    return kOpacity * t * t * (3.0f - 2.0f * t);
}
