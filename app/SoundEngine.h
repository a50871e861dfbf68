// A small sound engine over SDL2_mixer: load sources fully into memory, give each a default
// volume, play them in two dimensions once or looped. The engine owns its sources; drop()
// stops everything and frees the engine and its sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

class SoundSource {
public:
    explicit SoundSource(Mix_Chunk* chunk);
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

    // Loads and decodes the whole file; null when it cannot be read or decoded.
    SoundSource* loadSource(const std::string& path);
    // Starts the source and forgets it; no handle is kept.
    void play2D(SoundSource* source, bool looped);
    void drop();

private:
    SoundEngine() = default;
    ~SoundEngine();
    std::vector<std::unique_ptr<SoundSource>> sources_;
};
