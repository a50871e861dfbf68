// The sound engine the game talks to: load sources fully into memory, give each a default volume,
// play them in two dimensions once or looped, pause or mute them all, drop the engine with its sources. create() makes
// the game's engine over SDL2_mixer; tests put an engine of their own behind the same interface.
#pragma once

#include <string>

struct Mix_Chunk;

class SoundSource {
public:
    explicit SoundSource(Mix_Chunk* chunk);  // takes the chunk; null for a source that plays nothing
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    void setDefaultVolume(float volume);  // 0 silent .. 1 full
    float getDefaultVolume() const;
    Mix_Chunk* chunk() const;

private:
    Mix_Chunk* chunk_;
    float defaultVolume_ = 1.0f;
};

class SoundEngine {
public:
    // Opens the default audio device; null when there is none.
    static SoundEngine* create();

    // Loads and decodes the whole file; null when it cannot be read or decoded. The engine keeps it.
    virtual SoundSource* loadSource(const std::string& path) = 0;
    // Starts the source and forgets it; no handle is kept. While paused it starts paused.
    virtual void play2D(SoundSource* source, bool looped) = 0;
    // Pauses every sound where it is, or goes on from there.
    virtual void setPaused(bool paused) = 0;
    // Silences every sound at once, or gives them their volumes back; they play on meanwhile.
    virtual void setMuted(bool muted) = 0;
    // Stops everything and frees the engine and its sources.
    virtual void drop() = 0;

protected:
    SoundEngine() = default;
    virtual ~SoundEngine() = default;
};
