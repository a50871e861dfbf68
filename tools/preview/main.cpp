// preview: starts the real game (window, shader set, level, effects) and writes PNGs of the
// level through the game's render path (level_*.png: start camera, aiming, from above) and of
// each model alone, lit by the sun, in the program the level gives it (model_*.png).
// --check then requires every image to be lit and to show something (see checkImage).
// Usage, from the folder holding cliffhop/, under X: preview [output-dir [--check]]
// (default output-dir: build-preview).
#include "app/Game.h"
#include "app/RenderPaths.h"
#include "core/AppSettings.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "scene/GameObject.h"
#include "scene/Player.h"
#include "scene/RenderComponent.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kWidth = 800;
const int kHeight = 600;
const glm::vec3 kBackground(0.52f, 0.66f, 0.80f);

class SilentCout {
public:
    SilentCout() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~SilentCout() { std::cout.rdbuf(saved_); }

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

struct Image {
    std::string name;
    std::vector<unsigned char> rgb;  // bottom row first, as GL reads it
    bool onBackground;               // a model preview: background pixels are kBackground
    bool flatShaded;                 // drawn by a program that ignores the light
};

Image readPixels(const std::string& name, bool onBackground, bool flatShaded) {
    Image image{name, std::vector<unsigned char>(kWidth * kHeight * 3), onBackground, flatShaded};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    FIBITMAP* bitmap = FreeImage_Allocate(kWidth, kHeight, 24);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* p = &image.rgb[(y * kWidth + x) * 3];
            row[x * 3 + FI_RGBA_RED] = p[0];
            row[x * 3 + FI_RGBA_GREEN] = p[1];
            row[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    const bool ok = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

// Lit and not empty. Tolerances: a pixel belongs to the model when any channel differs from the
// background by more than 8/255; a model must cover 0.5 % to 99 % of the image; its pixels must
// average a luminance above 0.06 (not unlit black); and, unless its program is flat by design,
// their luminance must vary with a standard deviation above 0.02 (shaded, not one colour).
// A level view must have a luminance spread above 0.04 and a mean between 0.05 and 0.95.
bool checkImage(const Image& image, std::string* why) {
    double sum = 0.0, sumSq = 0.0;
    size_t count = 0;
    const size_t total = static_cast<size_t>(kWidth) * kHeight;
    for (size_t i = 0; i < total; ++i) {
        const unsigned char* p = &image.rgb[i * 3];
        if (image.onBackground) {
            bool differs = false;
            for (int c = 0; c < 3; ++c) {
                differs = differs || std::abs(p[c] - static_cast<int>(std::lround(kBackground[c] * 255))) > 8;
            }
            if (!differs) continue;
        }
        const double l = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
        sum += l;
        sumSq += l * l;
        ++count;
    }
    const double cover = static_cast<double>(count) / total;
    const double mean = count ? sum / count : 0.0;
    const double spread = count ? std::sqrt(std::max(0.0, sumSq / count - mean * mean)) : 0.0;
    std::ostringstream s;
    s << "cover " << cover << ", mean " << mean << ", spread " << spread;
    *why = s.str();
    if (image.onBackground) {
        if (cover < 0.005 || cover > 0.99) return false;
        if (mean < 0.06) return false;
        return image.flatShaded || spread > 0.02;
    }
    return spread > 0.04 && mean > 0.05 && mean < 0.95;
}

void setView(const glm::vec3& position, float yaw, float pitch) {
    Camera* camera = gWorld->camera_;
    camera->position = position;
    camera->yaw = yaw;
    camera->pitch = pitch;
    camera->updateVectors();
}

float yawTowards(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = glm::normalize(to - from);
    return glm::degrees(std::atan2(d.z, d.x));
}

float pitchTowards(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::asin(glm::normalize(to - from).y));
}

// The level through the game's own render path, read from the window's back buffer.
Image renderLevelView(const std::string& name, const glm::vec3& eye, float yaw, float pitch, int postEffect) {
    gRenderToggles = RenderToggles{};
    gRenderToggles.postEffectMode = postEffect;
    setView(eye, yaw, pitch);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    renderFrame();
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    Image image = readPixels(name, false, false);
    glfwSwapBuffers(gWindow);
    return image;
}

struct Offscreen {
    unsigned int fbo = 0, colour = 0, depth = 0;

    Offscreen() {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const GLenum buffers[1] = {GL_COLOR_ATTACHMENT0};
        glDrawBuffers(1, buffers);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~Offscreen() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
};

struct ModelView {
    std::string image;
    std::string model;
    Shader* shader;
    std::function<void(GameObject&)> place;
    glm::vec3 eye;
    glm::vec3 lookAt;
    bool flat;
    std::string companion;  // a second model drawn unmoved with the scene program, or empty
};

// One model alone: a GameObject with its render component and model, as the level makes them,
// lit by the sun from the upper left behind the camera.
Image renderModelView(const Offscreen& target, const ModelView& view) {
    GameObject object(view.shader, view.image, view.model);
    auto* component = new RenderComponent(&object);
    object.setRenderComponent(component);
    {
        SilentCout silent;
        component->model = new Model(view.model, component);
    }
    view.place(object);
    std::unique_ptr<GameObject> companion;
    if (!view.companion.empty()) {
        companion = std::make_unique<GameObject>(gShaderSet.sceneObject, "companion", view.companion);
        auto* companionComponent = new RenderComponent(companion.get());
        companion->setRenderComponent(companionComponent);
        SilentCout silent;
        companionComponent->model = new Model(view.companion, companionComponent);
    }

    const glm::vec3 front = glm::normalize(view.lookAt - view.eye);
    setView(view.eye, yawTowards(view.eye, view.lookAt), pitchTowards(view.eye, view.lookAt));
    DirectionalLight* sun = gShaderSet.sceneObject->light;
    const glm::vec3 right = glm::normalize(glm::cross(front, glm::vec3(0, 1, 0)));
    sun->target = view.lookAt;
    sun->position = view.lookAt - front * 10.0f - right * 8.0f + glm::vec3(0, 12.0f, 0);
    sun->aimAtTarget();

    // No shadow lookups: the level's shadow map does not cover the preview.
    for (Shader* shader : {gShaderSet.sceneObject}) {
        const glm::mat4 none(0.0f);
        glUseProgram(shader->program);
        glUniformMatrix4fv(glGetUniformLocation(shader->program, "toLightSpaceMatrix"), 1, GL_FALSE,
                           glm::value_ptr(none));
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(kBackground.r, kBackground.g, kBackground.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    object.draw();
    if (companion) companion->draw();
    glFinish();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    Image image = readPixels(view.image, true, view.flat);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string outDir = argc > 1 ? argv[1] : "build-preview";
    const bool check = argc > 2 && std::strcmp(argv[2], "--check") == 0;
    std::filesystem::create_directories(outDir);

    gAppSettings.windowWidth = kWidth;
    gAppSettings.windowHeight = kHeight;
    gAppSettings.refreshRate = 60;
    if (!glfwInit() || !createWindow()) {
        std::fprintf(stderr, "preview: no window (run under xvfb-run)\n");
        return 1;
    }
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();  // GLEW's own query can leave an enum error behind
    {
        SilentCout silent;
        initGame();
    }
    // One tiny step poses the arm on the player and aims the sun; then the player holds still.
    updateScene(1e-4);
    gSceneHandles.player->movementEnabled_ = false;

    std::vector<Image> images;
    images.push_back(renderLevelView("level_start", glm::vec3(0, 2, 0), -90.0f, 0.0f, 2));
    images.push_back(renderLevelView("level_start_plain", glm::vec3(0, 2, 0), -90.0f, 0.0f, 0));
    images.push_back(renderLevelView("level_aim_left", glm::vec3(0, 2, 0), -98.0f, 16.0f, 0));
    // From low on the left, a right-row handle seen against the sunlit right wall.
    const glm::vec3 swingEye(-100, 20, -200), rightGrip(33, 63, -497);
    images.push_back(renderLevelView("level_handle_on_rock", swingEye, yawTowards(swingEye, rightGrip),
                                     pitchTowards(swingEye, rightGrip), 0));
    // The chasing cube at its start, 1000 units behind the player.
    const glm::vec3 shipEye(150, 120, 620), ship(0, 0, 1000);
    images.push_back(renderLevelView("level_ship", shipEye, yawTowards(shipEye, ship), pitchTowards(shipEye, ship), 0));
    images.push_back(renderLevelView("level_oblique", glm::vec3(0, 330, 380), -90.0f, -32.0f, 0));
    images.push_back(renderLevelView("level_above", glm::vec3(0, 660, -450), -90.0f, -89.0f, 0));

    const std::string dir = "cliffhop/models/";
    const auto none = [](GameObject&) {};
    const std::vector<ModelView> views = {
        {"model_pinkSphere", dir + "pinkSphere.dae", gShaderSet.sceneObject, none, {2.2f, 1.2f, 3.2f}, {0, 0, 0}, false, ""},
        {"model_sunSphere", dir + "sunSphere.dae", gShaderSet.simpleWhite, none, {2.2f, 1.2f, 3.2f}, {0, 0, 0}, true, ""},
        {"model_greenCube", dir + "greenCube.dae", gShaderSet.sceneObject, none, {3.5f, 2.6f, 4.5f}, {0, 0, 0}, false, ""},
        {"model_cubeofdeath", dir + "cubeofdeath.dae", gShaderSet.sceneObject, none, {4.0f, 2.8f, 5.0f}, {0, 0, 0}, false, ""},
        {"model_handle", dir + "handle.dae", gShaderSet.sceneObject, none, {2.5f, 2.2f, 6.0f}, {0.75f, 1.1f, 0.75f}, false, ""},
        {"model_handle_aimed", dir + "handle.dae", gShaderSet.gripAimed, none, {2.5f, 2.2f, 6.0f}, {0.75f, 1.1f, 0.75f}, false, ""},
        {"model_handle_held", dir + "handle.dae", gShaderSet.simpleBlue, none, {2.5f, 2.2f, 6.0f}, {0.75f, 1.1f, 0.75f}, false, ""},
        {"model_crosshair", dir + "crosshair.dae", gShaderSet.simpleTransparent, none, {0, 0, 3.0f}, {0, 0, 0}, true, ""},
        // The arm posed as the player poses it, beside a player at the origin, seen from the right.
        {"model_roboarm", dir + "roboarm.dae", gShaderSet.sceneObject,
         [](GameObject& arm) {
             arm.rotate(-90.0f, 'y');
             arm.rotate(-45.0f, 'x');
             arm.translate(glm::vec3(1.0f, 1.5f, 0.0f));
             arm.scale(glm::vec3(3.0f, 0.5f, 0.5f));
             arm.scale(glm::vec3(0.5f, 0.5f, 0.5f));
         },
         {4.6f, 3.4f, 1.2f}, {0.4f, 0.6f, -1.5f}, false, dir + "pinkSphere.dae"},
        // One canyon segment as the level places the first one, seen from above its near end.
        {"model_canyon", dir + "canyon.dae", gShaderSet.sceneObject,
         [](GameObject& segment) {
             segment.rotate(-90.0f, 'x', false);
             segment.rotate(90.0f, 'y', false);
             segment.scale(glm::vec3(100.0f));
             segment.translate(glm::vec3(0.0f, -5.0f, 0.0f));
         },
         {0.0f, 380.0f, 560.0f}, {0.0f, -40.0f, -60.0f}, false, ""},
    };
    {
        Offscreen target;
        for (const ModelView& view : views) images.push_back(renderModelView(target, view));
    }

    bool allGood = true;
    for (const Image& image : images) {
        const std::string path = outDir + "/" + image.name + ".png";
        if (!savePng(image, path)) {
            std::printf("cannot write %s\n", path.c_str());
            allGood = false;
            continue;
        }
        std::string why;
        const bool good = checkImage(image, &why);
        std::printf("%-24s %s  (%s)\n", image.name.c_str(), check ? (good ? "lit" : "NOT LIT") : "", why.c_str());
        allGood = allGood && (good || !check);
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::printf("GL error 0x%x\n", error);
        allGood = false;
    }
    {
        SilentCout silent;
        shutdown();
    }
    return allGood ? 0 : 1;
}
