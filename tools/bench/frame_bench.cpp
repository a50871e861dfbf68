// Frame-time benchmark: starts the real game in a window (one size per run), times each start-up
// stage, then renders every render path for a fixed number of frames after a warm-up and prints
// the median and 90th percentile of the frame time. The paths take turns over several rounds, so a
// change in the machine's load hits them alike; the spread is the lowest and highest median of a
// round. Frames end with glFinish, so a figure is the GL work done; CPU time counts every thread
// of the process, the GL driver's rasteriser threads too. Reference paths relate the figures to the
// goals: the default path with a naive blur (a 9-tap Gaussian as nine filtered reads, and a clear
// per pass), the same with the Gaussian read as five bilinear samples, the default path with the
// cheapest blur of the same shape (one unfiltered read per pass, the floor), and the lit scene
// without shadows straight into the 4x multisampled window.
// Usage: frame_bench [width height [frames [warmup [rounds]]]] [--tsv] [--passes] [--shots DIR]
//        [--callgrind] [--only SLUG[,SLUG...]] [--view start|play] [--pictures DIR] [--ghost]
// Run from the folder holding cliffhop/. --tsv adds tab-separated lines for tools/benchmark.sh;
// --callgrind (under valgrind --tool=callgrind) dumps the instruction count of each path's frames,
// named by the path, which does not depend on the machine's load. --only keeps the paths whose
// short names are listed (default, default-ghost with --ghost, bloom, motion-blur, bloom-off,
// shadow-map, wireframe, reference-plain-lit, reference-bilinear-blur, reference-naive-blur,
// reference-one-read).
// --view play measures a moment of play instead of the start; --pictures saves the README's
// pictures (tools/make-pictures.sh) instead of timing. --ghost adds the default path with the par
// run's ghost in view (default-ghost), at the first game time from the view's own on where it is
// in the middle of the window at full strength; every other path races no ghost. Without --ghost
// the par run is not read, so the run makes the GL calls of a game without a ghost.
#include "app/Audio.h"
#include "app/Game.h"
#include "app/Gamepads.h"
#include "app/Hud.h"
#include "app/RenderPaths.h"
#include "autopilot/Autopilot.h"
#include "autopilot/Simulation.h"
#include "core/AppSettings.h"
#include "core/GhostFile.h"
#include "core/Platform.h"
#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "render/TextShader.h"
#include "scene/CelestialBody.h"
#include "scene/GameObject.h"
#include "scene/Player.h"

#include <FreeImage.h>
#include <GL/glew.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(name)
#endif
#include <GLFW/glfw3.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

double wallNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[index];
}

class SilentCout {
public:
    SilentCout() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~SilentCout() { std::cout.rdbuf(saved_); }
    SilentCout(const SilentCout&) = delete;
    SilentCout& operator=(const SilentCout&) = delete;

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

struct Options {
    int width = 800;
    int height = 600;
    int frames = 40;
    int warmup = 8;
    int rounds = 4;
    bool tsv = false;
    bool passes = false;
    bool callgrind = false;
    std::string shots;
    std::string only;  // comma-separated path slugs; empty: every path
    std::string view = "start";  // start or play
    std::string pictures;        // folder for the README's pictures; no timing when set
    bool ghost = false;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tsv") == 0) {
            o.tsv = true;
        } else if (std::strcmp(argv[i], "--passes") == 0) {
            o.passes = true;
        } else if (std::strcmp(argv[i], "--ghost") == 0) {
            o.ghost = true;
        } else if (std::strcmp(argv[i], "--callgrind") == 0) {
            o.callgrind = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            o.only = argv[++i];
        } else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            o.shots = argv[++i];
        } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            o.pictures = argv[++i];
        } else if (std::strcmp(argv[i], "--view") == 0 && i + 1 < argc) {
            o.view = argv[++i];
        } else {
            numbers.push_back(std::atoi(argv[i]));
        }
    }
    if (numbers.size() >= 2) {
        o.width = numbers[0];
        o.height = numbers[1];
    }
    if (numbers.size() >= 3) o.frames = std::max(1, numbers[2]);
    if (numbers.size() >= 4) o.warmup = std::max(0, numbers[3]);
    if (numbers.size() >= 5) o.rounds = std::max(1, numbers[4]);
    return o;
}

// The naive reference blur: a nine-tap Gaussian read as nine filtered samples at texel centres,
// on the targets' own linear filters, as a straightforward bloom blur does.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoords;
out vec2 uv;
void main() {
    uv = texCoords;
    gl_Position = vec4(position, 1.0);
}
)";

const char* const kNaiveBlurFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
uniform int isHorizontalPass;
layout(location = 0) out vec4 fragColor;
const float weights[5] = float[](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 axis = isHorizontalPass == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 sum = texture(image, uv).rgb * weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(image, uv + axis * float(i)).rgb * weights[i];
        sum += texture(image, uv - axis * float(i)).rgb * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
)";

// The same Gaussian read as five bilinear samples placed between texels (the usual trick that
// halves the reads of a filtered blur), for comparison.
const char* const kBilinearBlurFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
uniform int isHorizontalPass;
layout(location = 0) out vec4 fragColor;
const float offsets[3] = float[](0.0, 1.3846153846, 3.2307692308);
const float weights[3] = float[](0.2270270270, 0.3162162162, 0.0702702703);
void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 axis = isHorizontalPass == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec3 sum = texture(image, uv).rgb * weights[0];
    for (int i = 1; i < 3; ++i) {
        sum += texture(image, uv + axis * offsets[i]).rgb * weights[i];
        sum += texture(image, uv - axis * offsets[i]).rgb * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
)";

// The floor of a pass of the same shape: one unfiltered read of the texel under the fragment.
const char* const kOneReadFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(texture(image, uv).rgb, 1.0);
}
)";

std::unique_ptr<Shader> buildQuadProgram(const char* name, const char* fragmentSource) {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(error) /
                                      ("cliffhop-bench-" + std::to_string(std::random_device()()));
    if (error || !std::filesystem::create_directory(dir, error)) return nullptr;
    const std::string base = dir.string() + "/";
    std::ofstream(base + name + ".vert") << kQuadVertex;
    std::ofstream(base + name + ".frag") << fragmentSource;
    std::unique_ptr<Shader> shader(makeShader(name, base));
    std::remove((base + name + ".vert").c_str());
    std::remove((base + name + ".frag").c_str());
    std::filesystem::remove(dir, error);
    return shader;
}

// A blur chain of reference: ten passes between two ping-pong targets as the game's blur passes
// do them, the source on the given unit; the naive chain clears each target first and filters
// its reads, the floor chain does neither.
struct ReferenceBlur {
    GLuint program = 0;
    bool clearEach = false;
    GLuint sampler = 0;  // bound to the source's unit for the chain; 0 keeps the textures' filters
};

void referenceBlurChain(const ReferenceBlur& blur, GLuint unit, GLuint firstSource, const unsigned int targets[2],
                        const unsigned int textures[2], const ScreenQuad& quad) {
    const bool blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    glDisable(GL_BLEND);
    glUseProgram(blur.program);
    glUniform1i(glGetUniformLocation(blur.program, "image"), static_cast<GLint>(unit));
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindSampler(unit, blur.sampler);
    bool horizontal = true;
    for (int pass = 0; pass < 10; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets[horizontal ? 1 : 0]);
        if (blur.clearEach) glClear(GL_COLOR_BUFFER_BIT);
        glUniform1i(glGetUniformLocation(blur.program, "isHorizontalPass"), horizontal ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, pass == 0 ? firstSource : textures[horizontal ? 0 : 1]);
        quad.draw();
        horizontal = !horizontal;
    }
    glBindSampler(unit, 0);
    if (blend) glEnable(GL_BLEND);
}

// The default path with both blur chains replaced by a reference chain; the effect objects'
// directions are left as after their own ten passes.
void referenceDefaultFrame(const ReferenceBlur& blur) {
    depthPass();
    gEffects.shadowMap->prepareScenePass();
    Bloom& bloom = *gEffects.bloom;
    bloom.beginScenePass();
    drawScene();
    referenceBlurChain(blur, 0, bloom.colorBuffersHdr_[1], bloom.FBOoutput_, bloom.colorBuffersOutput_, bloom.quad_);
    bloom.horizontal_ = true;
    bloom.firstIteration_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bloom.combinePass();
    DepthOfField& dof = *gEffects.depthOfField;
    dof.splitPass();
    referenceBlurChain(blur, 20, dof.colorBuffersDof_[1], dof.FBOblur_, dof.colorBuffersBlur_, dof.quad_);
    dof.horizontal_ = true;
    dof.firstIteration_ = false;
    dof.combinePass();
}

// A plain lit path: the Phong program without shadows, no depth pass, into the window.
void plainLitFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    clearWindow();
    for (GameObject* object : gWorld->objects_) object->drawWith(gShaderSet.phong);
    if (gSceneHandles.sunBody) gSceneHandles.sunBody->draw();
    drawOverlay();
}

struct RenderPath {
    const char* name;
    const char* slug;
    std::function<void(RenderToggles&)> set;
    std::function<void()> frame;  // null: the game's own renderFrame
    bool ghost = false;           // races the ghost in view; every other path races none
};

// The par run's ghost and the game time at which it stands in view; empty without --ghost.
struct GhostInView {
    GhostPath path;
    double time = 0.0;
};

GhostInView ghostInView;

// The path's switches, and its ghost at its game time. The race's clock moves only with a player
// who may move, so the frozen player is let move for that one step; at game over nothing is
// recorded.
void enterPath(const RenderPath& path) {
    gRenderToggles = RenderToggles{};
    path.set(gRenderToggles);
    glPolygonMode(GL_FRONT_AND_BACK, gRenderToggles.wireframe ? GL_LINE : GL_FILL);
    if (ghostInView.path.empty()) return;
    gGhostRace.setGhost(path.ghost ? ghostInView.path : GhostPath());
    if (!path.ghost) return;
    Player& player = *gSceneHandles.player;
    const bool moving = player.movementEnabled_;
    player.movementEnabled_ = true;
    gGhostRace.advance(ghostInView.time, player.getPosition(), player, true);
    player.movementEnabled_ = moving;
}

// The first game time from the race's own clock on at which the ghost stands in the middle half
// of the window, far enough from the camera to be at full strength; negative when there is none.
double timeGhostInView(const GhostPath& ghost) {
    const Camera& camera = *gWorld->camera_;
    const float fullStrength = ghostOpacity(1000.0f);
    for (double t = gGhostRace.gameTime(); t <= ghost.duration(); t += GhostPath::kInterval) {
        const glm::vec3 at = ghost.at(t).position;
        float x = 0.0f;
        float y = 0.0f;
        if (ghostOpacity(vectorLength(at - camera.position)) < fullStrength || !projectToWindow(camera, at, x, y)) {
            continue;
        }
        if (std::fabs(x / camera.screenWidth - 0.5f) < 0.25f && std::fabs(y / camera.screenHeight - 0.5f) < 0.25f) {
            return t;
        }
    }
    return -1.0;
}

bool savePicture(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(pixels.data(), width, height, width * 3, 24, FI_RGBA_RED_MASK,
                                                    FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    const bool saved = bitmap != nullptr && FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) == TRUE;
    if (bitmap != nullptr) FreeImage_Unload(bitmap);
    return saved;
}

// One frame as the frame loop draws it, minus the keys and the mouse: the gamepad's poll, fixed
// 60 Hz update, the path, swap.
void frame(const RenderPath& path) {
    gFrameTimer.deltaTime = 1.0 / 60.0;
    pollGamepad(gFrameTimer.deltaTime);
    updateScene(gFrameTimer.deltaTime);
    if (gRenderToggles.blendingEnabled) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    if (path.frame) {
        path.frame();
    } else {
        renderFrame();
    }
}

void finishFrame() {
    glfwSwapBuffers(gWindow);
    glFinish();
    glfwPollEvents();
}

// The default path's passes one by one, each finished before the next starts, so their sum is a
// little more than a frame.
void printPassBreakdown(int frames, bool tsv) {
    gRenderToggles = RenderToggles{};
    const char* names[] = {"update",
                           "shadow pass (depth clear, objects in the sun's view, overlay)",
                           "scene into the HDR target",
                           "bloom blur (10 passes)",
                           "bloom combine",
                           "depth-of-field split",
                           "depth-of-field blur (10 passes)",
                           "depth-of-field combine",
                           "swap (resolves the 4 samples)"};
    constexpr int kStages = 9;
    std::vector<double> wall[kStages];
    std::vector<double> cpu[kStages];
    for (int f = 0; f < frames + 2; ++f) {
        int stage = 0;
        glFinish();
        double w0 = wallNow();
        double c0 = cpuNow();
        auto mark = [&]() {
            glFinish();
            const double w = wallNow();
            const double c = cpuNow();
            if (f >= 2) {
                wall[stage].push_back((w - w0) * 1000.0);
                cpu[stage].push_back((c - c0) * 1000.0);
            }
            ++stage;
            w0 = w;
            c0 = c;
        };
        updateScene(1.0 / 60.0);
        glEnable(GL_BLEND);
        mark();
        depthPass();
        mark();
        gEffects.shadowMap->prepareScenePass();
        gEffects.bloom->beginScenePass();
        drawScene();
        mark();
        gEffects.bloom->blurPass();
        mark();
        gEffects.bloom->combinePass();
        mark();
        gEffects.depthOfField->splitPass();
        mark();
        gEffects.depthOfField->blurPass();
        mark();
        gEffects.depthOfField->combinePass();
        mark();
        glfwSwapBuffers(gWindow);
        mark();
        glfwPollEvents();
    }
    std::printf("\ndefault path, pass by pass (each finished before the next)  median ms  min ms  CPU ms\n");
    double wallSum = 0.0;
    double cpuSum = 0.0;
    for (int s = 0; s < kStages; ++s) {
        const double w = percentile(wall[s], 0.5);
        const double c = percentile(cpu[s], 0.5);
        wallSum += w;
        cpuSum += c;
        const double low = *std::min_element(wall[s].begin(), wall[s].end());
        std::printf("  %-58s %8.1f %7.1f %7.1f\n", names[s], w, low, c);
        if (tsv) std::printf("pass\t%s\t%.2f\t%.2f\t%.2f\n", names[s], w, low, c);
    }
    std::printf("  %-58s %8.1f %7s %7.1f\n", "sum", wallSum, "", cpuSum);
}

// A moment of play: the autopilot plays the level at 1/60 s through the game's own controls and
// update until it swings on its fifth handle; then the player looks down the canyon, as a player
// does between grips, with handles, arm and canyon in view. Nothing is drawn on the way. False if
// the game was lost first.
bool enterPlayView() {
    constexpr double kStep = 1.0 / 60.0;
    constexpr int kGrips = 5;
    constexpr double kIntoTheSwing = 0.3;  // seconds after the grip
    constexpr float kHighInTheSwing = 0.0f;  // the handles hang 50 to 80 units up
    // The window's own cursor would turn the camera at every event poll; the autopilot turns it.
    glfwSetCursorPosCallback(gWindow, nullptr);
    ScriptedControlsIO controls;
    Autopilot pilot;
    double heldFor = 0.0;
    for (int frameIndex = 0; frameIndex < 60 * 120; ++frameIndex) {
        gFrameTimer.deltaTime = kStep;
        gFrameTimer.fps = 1.0 / kStep;
        if (stepGame(pilot.decide(observeGame(kStep)), controls, kStep)) return false;
        const bool holding = gSceneHandles.player->ropeAttached_;
        heldFor = holding ? heldFor + kStep : 0.0;
        const glm::vec3 p = gSceneHandles.player->getPosition();
        if (controls.gripHits >= kGrips && holding && heldFor >= kIntoTheSwing && p.y > kHighInTheSwing) {
            // Look down the middle of the canyon, level with the player.
            Camera& camera = *gWorld->camera_;
            const glm::vec3 d = glm::normalize(glm::vec3(0.0f, p.y - 20.0f, p.z - 500.0f) - camera.position);
            camera.yaw = glm::degrees(std::atan2(d.z, d.x));
            camera.pitch = glm::degrees(std::asin(d.y));
            camera.updateVectors();
            return true;
        }
    }
    return false;
}

// The README's pictures, each a frame of the real pipeline at the view: every render path with
// the player held still, motion blur over five frames of a swing at 10 frames a second (the game
// on software GL), and last the game-over screen after letting go and falling to the floor.
bool savePictures(const std::vector<RenderPath>& paths, const std::string& folder, int width, int height) {
    Player& player = *gSceneHandles.player;
    for (const RenderPath& path : paths) {
        enterPath(path);
        const bool moving = gRenderToggles.postEffectMode == 1 && !gRenderToggles.wireframe;
        player.movementEnabled_ = moving;
        for (int i = 0; i < 5; ++i) {
            if (moving) {
                gFrameTimer.deltaTime = 0.1;
                updateScene(0.1);
                renderFrame();
            } else {
                frame(path);
            }
            if (i < 4) finishFrame();
        }
        glFinish();
        if (!savePicture(folder + "/" + path.slug + ".png", width, height)) return false;
        finishFrame();
        player.movementEnabled_ = false;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gRenderToggles = RenderToggles{};
    player.movementEnabled_ = true;
    ScriptedControlsIO letGo;
    for (int i = 0; i < 60 * 30 && !gGameStatus.gameOver; ++i) {
        gFrameTimer.deltaTime = 1.0 / 60.0;
        processInput(letGo);
        updateScene(1.0 / 60.0);
        checkGameOver();
    }
    if (!gGameStatus.gameOver) return false;
    const RenderPath lost{"game over", "game-over", [](RenderToggles&) {}, nullptr};
    for (int i = 0; i < 3; ++i) {
        frame(lost);
        if (i < 2) finishFrame();
    }
    glFinish();
    return savePicture(folder + "/game-over.png", width, height);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    const int width = options.width;
    const int height = options.height;
    if (!std::getenv("SDL_AUDIODRIVER")) setEnvironmentVariable("SDL_AUDIODRIVER", "dummy");  // a benchmark needs no speaker

    gAppSettings.windowWidth = width;
    gAppSettings.windowHeight = height;
    gAppSettings.refreshRate = 60;
    gAppSettings.invertY = true;

    struct Stage {
        std::string name;
        double wall;
        double cpu;
    };
    std::vector<Stage> stages;
    const double startWall = wallNow();
    const double startCpu = cpuNow();
    double stageWall = startWall;
    double stageCpu = startCpu;
    auto stage = [&](const char* name) {
        const double w = wallNow();
        const double c = cpuNow();
        stages.push_back({name, (w - stageWall) * 1000.0, (c - stageCpu) * 1000.0});
        stageWall = w;
        stageCpu = c;
    };
    if (!glfwInit() || !createWindow()) {
        std::fprintf(stderr, "no window (run under xvfb-run)\n");
        return 1;
    }
    glewExperimental = GL_TRUE;
    glewInit();
    glfwSwapInterval(0);
    stage("window, GL context and GLEW");
    {
        // Start-up messages are not part of the figures; CLIFFHOP_BENCH_VERBOSE shows them.
        std::unique_ptr<SilentCout> silent;
        if (!std::getenv("CLIFFHOP_BENCH_VERBOSE")) silent = std::make_unique<SilentCout>();
        if (!initAudio()) {
            std::fprintf(stderr, "audio failed\n");
            return 1;
        }
        stage("audio (engine and three sounds)");
        gWorld = new World();
        gProjection = makeProjection(width, height);
        createCamera(gProjection);
        createSunLight();
        loadShaderSet();
        stage("shader set (20 programs and the glyphs)");
        buildLevel();
        stage("level (61 models with their images)");
        createEffects();
        stage("effect targets");
        setGlDefaults();
        glFinish();
        stage("GL defaults");
    }
    const double runningWall = wallNow();
    const double runningCpu = cpuNow();
    double glyphWall = 0.0;
    double glyphCpu = 0.0;
    {
        SilentCout silent;
        const double w = wallNow();
        const double c = cpuNow();
        TextShader glyphs(width, height, std::string(kShaderDirectory) + "text.vert",
                          std::string(kShaderDirectory) + "text.frag", kFontPath);
        glyphWall = (wallNow() - w) * 1000.0;
        glyphCpu = (cpuNow() - c) * 1000.0;
    }

    std::printf("CliffHop frame benchmark, %dx%d, %d frames after %d warm-up frames, %d rounds\n", width, height,
                options.frames, options.warmup, options.rounds);
    std::printf("GL renderer: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (options.tsv) {
        std::printf("info\trenderer\t%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::printf("info\tversion\t%s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }
    std::printf("\nstart-up stage                                          ms   CPU ms\n");
    auto printStage = [&](const std::string& name, double wall, double cpu) {
        std::printf("  %-50s %7.1f %7.1f\n", name.c_str(), wall, cpu);
        if (options.tsv) std::printf("stage\t%s\t%.2f\t%.2f\n", name.c_str(), wall, cpu);
    };
    for (const Stage& s : stages) printStage(s.name, s.wall, s.cpu);
    printStage("total, to \"game running\"", (runningWall - startWall) * 1000.0, (runningCpu - startCpu) * 1000.0);
    std::printf("  (the glyphs alone, a second text program: %.1f ms, %.1f CPU ms)\n", glyphWall, glyphCpu);

    // The view: the start as a new player first sees it, or a moment of play; either way the
    // player then hangs frozen there while everything else moves as in play.
    if (options.view == "play") {
        if (!enterPlayView()) {
            std::fprintf(stderr, "the autopilot did not reach the moment of play\n");
            return 1;
        }
    } else if (options.view != "start") {
        std::fprintf(stderr, "unknown view %s (start or play)\n", options.view.c_str());
        return 1;
    }
    if (options.ghost) {
        std::string problem;
        if (!readGhostFile(GhostFile::kParRun, ghostInView.path, problem) || ghostInView.path.empty()) {
            std::fprintf(stderr, "the par run does not read: %s\n", problem.c_str());
            return 1;
        }
        ghostInView.time = timeGhostInView(ghostInView.path);
        if (ghostInView.time < 0.0) {
            std::fprintf(stderr, "the par run's ghost is never in view from here\n");
            return 1;
        }
    }
    gSceneHandles.player->movementEnabled_ = false;
    std::printf("view: %s\n", options.view.c_str());
    if (options.tsv) std::printf("info\tview\t%s\n", options.view.c_str());
    if (options.ghost) {
        const GhostSample ghost = ghostInView.path.at(ghostInView.time);
        std::printf("ghost: the par run at %.2f s of game time (the view's own %.2f s), %.0f units from the camera%s\n",
                    ghostInView.time, gGhostRace.gameTime(), vectorLength(ghost.position - gWorld->camera_->position),
                    ghost.gripping ? ", gripping" : "");
    }
    std::unique_ptr<Shader> naiveBlur = buildQuadProgram("naiveBlur", kNaiveBlurFragment);
    std::unique_ptr<Shader> bilinearBlur = buildQuadProgram("bilinearBlur", kBilinearBlurFragment);
    std::unique_ptr<Shader> oneRead = buildQuadProgram("oneReadBlur", kOneReadFragment);
    GLuint nearest = 0;
    glGenSamplers(1, &nearest);
    glSamplerParameteri(nearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearest, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<RenderPath> paths = {
        {"default: shadow + bloom + depth of field", "default", [](RenderToggles&) {}, nullptr},
        {"ghost in view: the default path with the par run's ghost", "default-ghost", [](RenderToggles&) {}, nullptr,
         true},
        {"bloom, no post effect", "bloom", [](RenderToggles& r) { r.postEffectMode = 0; }, nullptr},
        {"bloom + motion blur", "motion-blur", [](RenderToggles& r) { r.postEffectMode = 1; }, nullptr},
        {"bloom off (shadow + lit scene)", "bloom-off", [](RenderToggles& r) { r.bloomEnabled = false; }, nullptr},
        {"shadow-map view (F6)", "shadow-map", [](RenderToggles& r) { r.shadowMapVisible = true; }, nullptr},
        {"wireframe (F3)", "wireframe", [](RenderToggles& r) { r.wireframe = true; }, nullptr},
        {"reference: lit, no shadow pass, 4x MSAA", "reference-plain-lit", [](RenderToggles&) {}, plainLitFrame},
    };
    if (!options.ghost) paths.erase(paths.begin() + 1);
    if (naiveBlur && bilinearBlur && oneRead) {
        const ReferenceBlur naive{naiveBlur->program, true, 0};
        const ReferenceBlur bilinear{bilinearBlur->program, true, 0};
        const ReferenceBlur oneReadBlur{oneRead->program, false, nearest};
        paths.push_back({"reference: default, 9-tap blur as 5 bilinear reads", "reference-bilinear-blur",
                         [](RenderToggles&) {},
                         [bilinear]() { referenceDefaultFrame(bilinear); }});
        paths.push_back({"reference: default with naive blur", "reference-naive-blur", [](RenderToggles&) {},
                         [naive]() { referenceDefaultFrame(naive); }});
        paths.push_back({"reference: default, one read per blur pass", "reference-one-read", [](RenderToggles&) {},
                         [oneReadBlur]() { referenceDefaultFrame(oneReadBlur); }});
    }
    if (!options.only.empty()) {
        const std::string list = "," + options.only + ",";
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [&list](const RenderPath& p) {
                                       return list.find("," + std::string(p.slug) + ",") == std::string::npos;
                                   }),
                    paths.end());
    }

    struct Samples {
        std::vector<double> wall;
        std::vector<double> cpu;
        std::vector<double> roundMedians;
    };
    std::vector<Samples> samples(paths.size());
    auto releaseAll = [&]() {
        naiveBlur.reset();
        bilinearBlur.reset();
        oneRead.reset();
        glDeleteSamplers(1, &nearest);
        SilentCout silent;
        shutdown();
    };
    if (!options.pictures.empty()) {
        const bool saved = savePictures(paths, options.pictures, width, height);
        if (!saved) std::fprintf(stderr, "could not make the pictures in %s\n", options.pictures.c_str());
        releaseAll();
        return saved ? 0 : 1;
    }
    if (options.callgrind) {
        for (const RenderPath& path : paths) {
            enterPath(path);
            for (int i = 0; i < options.warmup; ++i) {
                frame(path);
                finishFrame();
            }
            // A dump clears the counts of every thread; zeroing would clear only this one's, and
            // the rasteriser threads' warm-up work would count.
            CALLGRIND_DUMP_STATS_AT("warm-up");
            for (int i = 0; i < options.frames; ++i) {
                frame(path);
                finishFrame();
            }
            CALLGRIND_DUMP_STATS_AT(path.name);
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        std::printf("\ninstruction counts of %d frames per path dumped by callgrind\n", options.frames);
        releaseAll();
        return 0;
    }
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t p = 0; p < paths.size(); ++p) {
            const RenderPath& path = paths[p];
            enterPath(path);
            const int warmup = round == 0 ? options.warmup : std::min(options.warmup, 2);
            std::vector<double> roundTimes;
            for (int i = 0; i < warmup + options.frames; ++i) {
                const double w = wallNow();
                const double c = cpuNow();
                frame(path);
                finishFrame();
                if (i >= warmup) {
                    const double ms = (wallNow() - w) * 1000.0;
                    samples[p].wall.push_back(ms);
                    samples[p].cpu.push_back((cpuNow() - c) * 1000.0);
                    roundTimes.push_back(ms);
                }
            }
            samples[p].roundMedians.push_back(percentile(roundTimes, 0.5));
            if (round == 0 && !options.shots.empty()) {
                frame(path);
                glFinish();
                const std::string file = options.shots + "/" + path.slug + ".png";
                if (!savePicture(file, width, height)) std::fprintf(stderr, "could not save %s\n", file.c_str());
                finishFrame();
            }
        }
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    std::printf("\nrender path                                          median ms  p90 ms  rounds min-max  CPU ms   fps\n");
    for (size_t p = 0; p < paths.size(); ++p) {
        const Samples& s = samples[p];
        const double median = percentile(s.wall, 0.5);
        const double p90 = percentile(s.wall, 0.9);
        const double low = *std::min_element(s.roundMedians.begin(), s.roundMedians.end());
        const double high = *std::max_element(s.roundMedians.begin(), s.roundMedians.end());
        const double cpu = percentile(s.cpu, 0.5);
        std::printf("  %-50s %9.1f %7.1f %7.1f-%-7.1f %7.1f %5.1f\n", paths[p].name, median, p90, low, high, cpu,
                    1000.0 / median);
        if (options.tsv) {
            std::printf("path\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\n", paths[p].name, median, p90, low, high, cpu);
        }
    }
    if (options.passes) printPassBreakdown(options.frames, options.tsv);

    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) std::printf("GL error 0x%x after the run\n", error);
    releaseAll();
    return 0;
}
