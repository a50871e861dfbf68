// The game's sounds: looping music from the start of play, a grip hit and a grip release.
// Sound files live in "cliffhop/sound/"; a missing one stops the start-up.
#pragma once

#include <string>

extern const std::string kMusicPath;
extern const std::string kGripHitPath;
extern const std::string kGripReleasePath;

bool initAudio();  // engine and all three sounds loaded
void startMusic();
void playGripHit();
void playGripRelease();
void releaseAudio();
