// The sound layer on a recording engine: the order of loading with its lines, the effects at
// half volume and the music at the engine's default, the music looped and the effects once, a
// sound that fails to load stopping the start-up there; and the game's own engine on SDL's
// silent driver, which must turn a default volume of 0.5 into half of the mixer's full volume.
#include "app/Audio.h"
#include "app/SoundEngine.h"
#include "core/Platform.h"
#include "support/CoutCapture.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct EngineLog {
    std::vector<std::string> loaded;               // every path asked for, in order
    std::vector<std::pair<std::string, bool>> played;  // the source's path, looped
    std::vector<std::string> states;               // every pause and mute, in order
    int drops = 0;
};

class RecordingEngine : public SoundEngine {
public:
    RecordingEngine(EngineLog& log, std::set<std::string> failing) : log_(log), failing_(std::move(failing)) {}

    SoundSource* loadSource(const std::string& path) override {
        log_.loaded.push_back(path);
        if (failing_.count(path)) return nullptr;
        sources_.push_back({path, std::make_unique<SoundSource>(nullptr)});
        return sources_.back().second.get();
    }
    void play2D(SoundSource* source, bool looped) override { log_.played.emplace_back(pathOf(source), looped); }
    void setPaused(bool paused) override { log_.states.push_back(paused ? "paused" : "going on"); }
    void setMuted(bool muted) override { log_.states.push_back(muted ? "muted" : "heard"); }
    void drop() override {
        ++log_.drops;
        delete this;
    }
    float volumeOf(const std::string& path) const {
        for (const auto& [p, source] : sources_)
            if (p == path) return source->getDefaultVolume();
        return -1.0f;
    }

private:
    std::string pathOf(SoundSource* source) const {
        for (const auto& [path, s] : sources_)
            if (s.get() == source) return path;
        return "unknown source";
    }
    EngineLog& log_;
    std::set<std::string> failing_;
    std::vector<std::pair<std::string, std::unique_ptr<SoundSource>>> sources_;
};

const std::string kMusic = "cliffhop/sound/Quorvatune_cut.mp3";
const std::string kHit = "cliffhop/sound/gripHit.wav";
const std::string kRelease = "cliffhop/sound/gripRelease.wav";

TEST(Audio, LoadsPlaysAndDrops) {
    EngineLog log;
    auto* engine = new RecordingEngine(log, {});
    CoutCapture out;
    ASSERT_TRUE(initAudioWith(engine));
    EXPECT_EQ(out.text(), "loading music\nloading sound effects\naudio successfully loaded.\n");
    EXPECT_EQ(log.loaded, (std::vector<std::string>{kMusic, kHit, kRelease}));
    EXPECT_EQ(engine->volumeOf(kMusic), 1.0f);
    EXPECT_EQ(engine->volumeOf(kHit), 0.5f);
    EXPECT_EQ(engine->volumeOf(kRelease), 0.5f);

    startMusic();
    playGripHit();
    playGripRelease();
    playGripHit();
    using Play = std::pair<std::string, bool>;
    EXPECT_EQ(log.played, (std::vector<Play>{{kMusic, true}, {kHit, false}, {kRelease, false}, {kHit, false}}));

    releaseAudio();
    EXPECT_EQ(log.drops, 1);
    // Released: nothing more reaches the engine, and a second release drops nothing.
    startMusic();
    playGripHit();
    releaseAudio();
    EXPECT_EQ(log.played.size(), 4u);
    EXPECT_EQ(log.drops, 1);
}

TEST(Audio, ASoundThatFailsStopsTheStartUpThere) {
    struct Case {
        std::string failing;
        std::vector<std::string> loaded;
        std::string lines;
    };
    const Case cases[] = {
        {kMusic, {kMusic}, "loading music\nERROR: failed to load music: " + kMusic + "\n"},
        {kHit, {kMusic, kHit}, "loading music\nloading sound effects\nERROR: failed to load soundeffect: " + kHit + "\n"},
        {kRelease, {kMusic, kHit, kRelease},
         "loading music\nloading sound effects\nERROR: failed to load soundeffect: " + kRelease + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        EngineLog log;
        CoutCapture out;
        EXPECT_FALSE(initAudioWith(new RecordingEngine(log, {c.failing})));
        EXPECT_EQ(out.text(), c.lines);
        EXPECT_EQ(log.loaded, c.loaded);
        EXPECT_TRUE(log.played.empty());
        EXPECT_EQ(log.drops, 0) << "the fatal path releases nothing";
        releaseAudio();
        EXPECT_EQ(log.drops, 1);
    }
}

TEST(Audio, NoEngineFailsSilently) {
    CoutCapture out;
    EXPECT_FALSE(initAudioWith(nullptr));
    EXPECT_EQ(out.text(), "");
    startMusic();  // must not reach a missing engine
    releaseAudio();
}

using EngineOwner = std::unique_ptr<SoundEngine, void (*)(SoundEngine*)>;

// The game's engine on SDL's silent output, so no sound device is needed; dropped at the end.
EngineOwner silentEngine() {
    setEnvironmentVariable("SDL_AUDIODRIVER", "dummy");
    return EngineOwner(SoundEngine::create(), [](SoundEngine* e) { e->drop(); });
}

TEST(MixerEngine, HalfVolumeIsHalfTheMixersFullVolume) {
    const EngineOwner owner = silentEngine();
    SoundEngine* engine = owner.get();
    ASSERT_NE(engine, nullptr);
    SoundSource* hit = engine->loadSource(kHit);
    SoundSource* music = engine->loadSource(kMusic);
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Mix_VolumeChunk(music->chunk(), -1), MIX_MAX_VOLUME) << "a new source plays at full volume";
    hit->setDefaultVolume(0.5f);
    EXPECT_EQ(Mix_VolumeChunk(hit->chunk(), -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(hit->getDefaultVolume(), 0.5f);
    EXPECT_EQ(engine->loadSource("cliffhop/sound/no-such-file.wav"), nullptr);
    EXPECT_EQ(engine->loadSource("cliffhop/fonts/Roboto-Black.ttf"), nullptr) << "a file that is no sound";
}

// A hold pauses every sound where it is, one started during it too; the sound switch silences
// every channel through the mixer's master volume and gives it back.
TEST(MixerEngine, PausesAndMutesEverySound) {
    const EngineOwner owner = silentEngine();
    SoundEngine* engine = owner.get();
    ASSERT_NE(engine, nullptr);
    SoundSource* music = engine->loadSource(kMusic);
    SoundSource* hit = engine->loadSource(kHit);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(hit, nullptr);
    engine->play2D(music, true);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    engine->setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 1);
    engine->play2D(hit, false);
    EXPECT_EQ(Mix_Paused(-1), 2) << "an effect started during a hold waits for its end";
    engine->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);

    engine->setMuted(true);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    engine->setMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// The switch and the hold reach the engine; without one they do nothing.
TEST(Audio, SwitchAndHoldReachTheEngine) {
    EngineLog log;
    CoutCapture out;
    ASSERT_TRUE(initAudioWith(new RecordingEngine(log, {})));
    setSoundOn(false);
    holdSound(true);
    holdSound(false);
    setSoundOn(true);
    EXPECT_EQ(log.states, (std::vector<std::string>{"muted", "paused", "going on", "heard"}));
    releaseAudio();
    setSoundOn(false);
    holdSound(true);
    EXPECT_EQ(log.states.size(), 4u);
}

}  // namespace
