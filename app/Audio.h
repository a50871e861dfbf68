// The game's sounds: looping music from the start of play, a grip hit and a grip release.
// Sound files live in "cliffhop/sound/"; a missing one stops the start-up.
#pragma once

#include <string>

extern const std::string kMusicPath;
extern const std::string kGripHitPath;
extern const std::string kGripReleasePath;

class SoundEngine;

bool initAudio();  // engine and all three sounds loaded
// The same steps on a given engine, which the sound layer keeps until releaseAudio (also after a
// failure, as the fatal start-up path releases nothing); a null engine fails at once, silently.
bool initAudioWith(SoundEngine* engine);
void startMusic();
void playGripHit();
void playGripRelease();
// The sound switch: off silences the music and the effects at once; the music plays on unheard,
// so on brings it back where it would be by then.
void setSoundOn(bool on);
// The game's hold pauses every sound where it is; its end lets them go on from there.
void holdSound(bool held);
void releaseAudio();
