// SDL2_mixer mixes on its own thread; the game calls the engine only from the main thread.
#include "app/SoundEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

SoundSource::SoundSource(Mix_Chunk* chunk) : chunk_(chunk) {}

SoundSource::~SoundSource() { Mix_FreeChunk(chunk_); }

void SoundSource::setDefaultVolume(float volume) {
    defaultVolume_ = volume;
    Mix_VolumeChunk(chunk_, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

float SoundSource::getDefaultVolume() const { return defaultVolume_; }

Mix_Chunk* SoundSource::chunk() const { return chunk_; }

SoundEngine* SoundEngine::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return new SoundEngine();
}

SoundSource* SoundEngine::loadSource(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return nullptr;
    sources_.push_back(std::make_unique<SoundSource>(chunk));
    return sources_.back().get();
}

void SoundEngine::play2D(SoundSource* source, bool looped) {
    if (source) Mix_PlayChannel(-1, source->chunk(), looped ? -1 : 0);
}

void SoundEngine::drop() { delete this; }

SoundEngine::~SoundEngine() {
    Mix_HaltChannel(-1);
    sources_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
