// Frame-time benchmark: starts the real game in a window (one size per run), times each start-up
// stage, then renders a fixed number of frames on every render path after a warm-up and prints
// the median and 90th percentile. Frames end with glFinish so the figure is the GL work done.
// Usage: frame_bench [width height [frames [warmup]]]   (run from the folder holding cliffhop/)
#include "app/AppSettings.h"
#include "app/Audio.h"
#include "app/FrameLoop.h"
#include "app/Game.h"
#include "effects/Effects.h"
#include "game/Controls.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"
#include "render/TextShader.h"
#include "scene/Player.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

double now() { return glfwGetTime(); }

struct RenderPath {
    const char* name;
    std::function<void(RenderToggles&)> set;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

class SilentCout {
public:
    SilentCout() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~SilentCout() { std::cout.rdbuf(saved_); }

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 800;
    const int height = argc > 2 ? std::atoi(argv[2]) : 600;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 40;
    const int warmup = argc > 4 ? std::atoi(argv[4]) : 8;
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a benchmark needs no speaker

    gAppSettings.windowWidth = width;
    gAppSettings.windowHeight = height;
    gAppSettings.refreshRate = 60;
    gAppSettings.invertY = true;

    std::vector<std::pair<std::string, double>> stages;
    const double t0 = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (!glfwInit() || !createWindow()) {
        std::fprintf(stderr, "no window (run under xvfb-run)\n");
        return 1;
    }
    glewExperimental = GL_TRUE;
    glewInit();
    glfwSwapInterval(0);
    double t = now();
    auto stage = [&](const char* name) {
        const double n = now();
        stages.emplace_back(name, n - t);
        t = n;
    };
    {
        // Start-up messages are not part of the figures; CLIFFHOP_BENCH_VERBOSE shows them.
        std::unique_ptr<SilentCout> silent;
        if (!std::getenv("CLIFFHOP_BENCH_VERBOSE")) silent = std::make_unique<SilentCout>();
        if (!initAudio()) {
            std::fprintf(stderr, "audio failed\n");
            return 1;
        }
        stage("audio");
        gWorld = new World();
        gProjection = makeProjection(width, height);
        createCamera(gProjection);
        createSunLight();
        loadShaderSet();
        stage("shader set (20 programs + glyphs)");
        buildLevel();
        stage("level (models and images)");
        createEffects();
        stage("effect targets");
        setGlDefaults();
        glFinish();
        stage("GL defaults");
        TextShader glyphs(width, height, std::string(kShaderDirectory) + "text.vert",
                          std::string(kShaderDirectory) + "text.frag", kFontPath);
        stage("of which glyphs (a second text program, measured alone)");
    }
    const double t1 = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();

    std::printf("CliffHop frame benchmark, %dx%d, %d frames after %d warm-up frames\n", width, height, frames, warmup);
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("\nstart-up stage                                          ms\n");
    for (const auto& [name, seconds] : stages) std::printf("  %-52s %7.1f\n", name.c_str(), seconds * 1000.0);
    std::printf("  %-52s %7.1f\n", "total, process start to game running", (t1 - t0) * 1000.0);

    // Keep the view of the start: the player hangs frozen, everything else moves as in play.
    gSceneHandles.player->movementEnabled_ = false;
    const RenderPath paths[] = {
        {"default: shadow + bloom + depth of field", [](RenderToggles&) {}},
        {"bloom, no post effect", [](RenderToggles& r) { r.postEffectMode = 0; }},
        {"bloom + motion blur", [](RenderToggles& r) { r.postEffectMode = 1; }},
        {"bloom off (shadow + lit scene)", [](RenderToggles& r) { r.bloomEnabled = false; }},
        {"shadow-map view (F6)", [](RenderToggles& r) { r.shadowMapVisible = true; }},
        {"wireframe (F3)", [](RenderToggles& r) { r.wireframe = true; }},
    };
    std::printf("\nrender path                                   median ms   p90 ms    fps\n");
    for (const RenderPath& path : paths) {
        gRenderToggles = RenderToggles{};
        path.set(gRenderToggles);
        glPolygonMode(GL_FRONT_AND_BACK, gRenderToggles.wireframe ? GL_LINE : GL_FILL);
        std::vector<double> times;
        for (int i = 0; i < warmup + frames; ++i) {
            const double start = now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            gFrameTimer.deltaTime = 1.0 / 60.0;
            updateScene(gFrameTimer.deltaTime);
            renderFrame();
            glfwSwapBuffers(gWindow);
            glFinish();
            glfwPollEvents();
            if (i >= warmup) times.push_back((now() - start) * 1000.0);
        }
        const double median = percentile(times, 0.5);
        std::printf("  %-42s %9.1f %8.1f %6.1f\n", path.name, median, percentile(times, 0.9), 1000.0 / median);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) std::printf("GL error 0x%x after the run\n", error);
    {
        SilentCout silent;
        shutdown();
    }
    return 0;
}
