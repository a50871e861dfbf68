// The game's engine over SDL2_mixer, which mixes on its own thread; the game calls the engine only
// from the main thread. A source's default volume becomes its chunk's volume.
#include "app/SoundEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <vector>

SoundSource::SoundSource(Mix_Chunk* chunk) : chunk_(chunk) {}

SoundSource::~SoundSource() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

void SoundSource::setDefaultVolume(float volume) {
    defaultVolume_ = volume;
    if (chunk_) Mix_VolumeChunk(chunk_, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

float SoundSource::getDefaultVolume() const { return defaultVolume_; }

Mix_Chunk* SoundSource::chunk() const { return chunk_; }

namespace {

class MixerEngine : public SoundEngine {
public:
    SoundSource* loadSource(const std::string& path) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return nullptr;
        sources_.push_back(std::make_unique<SoundSource>(chunk));
        return sources_.back().get();
    }

    void play2D(SoundSource* source, bool looped) override {
        if (!source || !source->chunk()) return;
        const int channel = Mix_PlayChannel(-1, source->chunk(), looped ? -1 : 0);
        if (paused_ && channel >= 0) Mix_Pause(channel);
    }

    void setPaused(bool paused) override {
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
        } else {
            Mix_Resume(-1);
        }
    }

    // The master volume scales every channel as it is mixed, the music's and the effects' alike.
    void setMuted(bool muted) override { Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME); }

    void drop() override { delete this; }

private:
    ~MixerEngine() override {
        Mix_HaltChannel(-1);
        sources_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::vector<std::unique_ptr<SoundSource>> sources_;
    bool paused_ = false;
};

}  // namespace

SoundEngine* SoundEngine::create() {
    // SDL would otherwise turn Ctrl+C and SIGTERM into a quit event that the game never reads,
    // and the game could not be stopped from its console.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return new MixerEngine();
}
