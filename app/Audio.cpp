// The game's sound layer: one engine, the looping music and the two grip effects, each started
// and forgotten. Effects play at half volume; the music keeps the engine's default.
#include "app/Audio.h"

#include "app/SoundEngine.h"

#include <iostream>

const std::string kMusicPath = std::string("cliffhop/sound/") + "Quorvatune_cut.mp3";
const std::string kGripHitPath = std::string("cliffhop/sound/") + "gripHit.wav";
const std::string kGripReleasePath = std::string("cliffhop/sound/") + "gripRelease.wav";

namespace {

// The engine pointer is also the test for whether there is sound: every call below checks it, so
// each one does nothing before initAudio or after releaseAudio.
SoundEngine* engine = nullptr;
SoundSource* music = nullptr;
SoundSource* gripHit = nullptr;
SoundSource* gripRelease = nullptr;

}  // namespace

bool initAudio() { return initAudioWith(SoundEngine::create()); }

// Loads in a fixed order and stops at the first failure, leaving the engine set and the later
// sources unloaded. runGame ends the program on false.
bool initAudioWith(SoundEngine* soundEngine) {
    engine = soundEngine;
    if (!engine) return false;
    std::cout << "loading music" << std::endl;
    music = engine->loadSource(kMusicPath);
    if (!music) {
        std::cout << "ERROR: failed to load music: " << kMusicPath << std::endl;
        return false;
    }
    std::cout << "loading sound effects" << std::endl;
    gripHit = engine->loadSource(kGripHitPath);
    if (!gripHit) {
        std::cout << "ERROR: failed to load soundeffect: " << kGripHitPath << std::endl;
        return false;
    }
    // The volume is set once on the source, so playGripHit doesn't pass one with each play.
    gripHit->setDefaultVolume(0.5f);
    gripRelease = engine->loadSource(kGripReleasePath);
    if (!gripRelease) {
        std::cout << "ERROR: failed to load soundeffect: " << kGripReleasePath << std::endl;
        return false;
    }
    gripRelease->setDefaultVolume(0.5f);
    std::cout << "audio successfully loaded." << std::endl;
    return true;
}

void startMusic() {
    if (engine) engine->play2D(music, true);
}

void playGripHit() {
    if (engine) engine->play2D(gripHit, false);
}

void playGripRelease() {
    if (engine) engine->play2D(gripRelease, false);
}

// The engine takes the opposite flag, so on = true becomes setMuted(false). Muting is separate
// from the pause in holdSound.
void setSoundOn(bool on) {
    if (engine) engine->setMuted(!on);
}

void holdSound(bool held) {
    if (engine) engine->setPaused(held);
}

// The sources are not released one by one, only forgotten along with the engine. Clearing the
// pointers makes a second call harmless.
void releaseAudio() {
    if (engine) engine->drop();
    engine = nullptr;
    music = gripHit = gripRelease = nullptr;
}
