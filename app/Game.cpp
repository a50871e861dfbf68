// The order of start-up matters: the shader set keeps pointers to the camera and the sun light,
// the level hands out programs, and depth of field copies targets from bloom. Teardown releases
// every GL object while the context still exists, then closes the window system and the sound.
#include "app/Game.h"

#include "app/AppSettings.h"
#include "app/Audio.h"
#include "app/FrameLoop.h"
#include "app/Platform.h"
#include "effects/Effects.h"
#include "game/Controls.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/ShaderSet.h"
#include "render/TextureFiltering.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

GLFWwindow* gWindow = nullptr;
glm::mat4 gProjection(1.0f);

namespace {

[[noreturn]] void fatal(const char* message) {
    std::cout << message << std::endl;
    pauseAndExit();
}

class WindowControlsIO : public ControlsIO {
public:
    bool isKeyDown(int glfwKey) const override { return glfwGetKey(gWindow, glfwKey) != GLFW_RELEASE; }
    bool isLeftButtonDown() const override {
        return glfwGetMouseButton(gWindow, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    }
    void playGripHit() override { ::playGripHit(); }
    void playGripRelease() override { ::playGripRelease(); }
    void setPolygonMode(bool wireframe) override { glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL); }
    void applySamplingQuality() override { ::applySamplingQuality(); }
    void applyMipmapMode() override { ::applyMipmapMode(); }
};

}  // namespace

ControlsIO& windowControlsIO() {
    static WindowControlsIO io;
    return io;
}

bool createWindow() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_REFRESH_RATE, gAppSettings.refreshRate);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWmonitor* monitor = nullptr;
    if (gAppSettings.fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (mode) {
            glfwWindowHint(GLFW_RED_BITS, mode->redBits);
            glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
            glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
        }
    }
    gWindow = glfwCreateWindow(gAppSettings.windowWidth, gAppSettings.windowHeight, "CliffHop", monitor, nullptr);
    if (!gWindow) {
        glfwTerminate();
        std::cout << "Failed to open window" << std::endl;
        return false;
    }
    glfwMakeContextCurrent(gWindow);
    glfwSetInputMode(gWindow, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    gMouseLook.lastX = static_cast<float>(gAppSettings.windowWidth * 0.5);
    gMouseLook.lastY = static_cast<float>(gAppSettings.windowHeight * 0.5);
    glfwSetCursorPosCallback(gWindow, onCursorMoved);
    gMouseLook.firstMouse = true;
    return true;
}

void initGame() {
    std::cout << "will now initialise game. please hold on..." << std::endl;
    gWorld = new World();
    std::cout << "game world created" << std::endl;
    gProjection = makeProjection(gAppSettings.windowWidth, gAppSettings.windowHeight);
    createCamera(gProjection);
    createSunLight();
    loadShaderSet();
    buildLevel();
    createEffects();
    setGlDefaults();
}

void setGlDefaults() {
    glClearColor(0.14f, 0.25f, 0.43f, 0.0f);
    glViewport(0, 0, gAppSettings.windowWidth, gAppSettings.windowHeight);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_MULTISAMPLE);
}

void shutdown() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (int unit = 0; unit < 15; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    delete gWorld;
    gWorld = nullptr;
    gCamera = nullptr;
    gSunLight = nullptr;
    destroyShaderSet();
    releaseEffects();
    glfwTerminate();
    gWindow = nullptr;
    releaseAudio();
}

int runGame(int argc, const char* const* argv) {
    gAppSettings = parseCommandLine(argc, argv, std::cout);
    printGreeting(gAppSettings, std::cout);
    if (!glfwInit()) fatal("Failed to init glfw. Terminating...");
    if (!createWindow()) fatal("Failed to create GLFW window. Terminating...");
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) fatal("Failed to initialize GLEW. Terminating...");
    if (!initAudio()) fatal("ERROR: Could not initialise irrKlang");
    initGame();
    gFrameTimer.currentTime = glfwGetTime();
    gFrameTimer.lastTime = gFrameTimer.currentTime;
    std::cout << "game running" << std::endl;
    startMusic();
    runFrameLoop(gWindow);
    shutdown();
    std::cout << "\ngame terminated." << std::endl;
    return 0;
}
