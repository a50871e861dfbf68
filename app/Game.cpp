// The order of start-up matters: the shader set keeps pointers to the camera and the sun light,
// the level hands out programs, and depth of field copies targets from bloom. Teardown releases
// every GL object while the context still exists, then closes the window system and the sound.
#include "app/Game.h"

#include "app/AssetSearch.h"
#include "app/Audio.h"
#include "app/FrameLoop.h"
#include "app/Gamepads.h"
#include "app/GhostView.h"
#include "app/PressLatch.h"
#include "app/WindowSetup.h"
#include "core/AppSettings.h"
#include "core/BestDistance.h"
#include "core/GameHold.h"
#include "core/GameSettings.h"
#include "core/GhostFile.h"
#include "core/Platform.h"
#include "effects/Effects.h"
#include "game/Controls.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/GlProfile.h"
#include "render/ShaderSet.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>
#include <string>

// Null until createWindow succeeds and again after shutdown; the controls below pass it straight
// to GLFW, so they may be polled only in between.
GLFWwindow* gWindow = nullptr;
glm::mat4 gProjection(1.0f);

namespace {

// Never returns, so the code after a failed check can rely on that step having succeeded. Nothing
// is released on this path.
[[noreturn]] void fatal(const char* message) {
    std::cout << message << std::endl;
    pauseAndExit();
}

// Merges three input sources into the one interface processInput reads: the live GLFW state, the
// presses latched since the last frame, and the gamepad's actions translated to keys.
class WindowControlsIO : public ControlsIO {
public:
    bool isKeyDown(int glfwKey) const override {
        // A key tapped and released between two polls already reads GLFW_RELEASE here; the latch
        // still reports it as down for this one frame.
        return glfwGetKey(gWindow, glfwKey) != GLFW_RELEASE || gKeyPresses.pressed(glfwKey) ||
               padHoldsKey(gGamepads.actions, glfwKey);
    }
    // True only in the frame of the press. runFrame clears the latch after processInput, so a key
    // held for ten frames answers true once, while isKeyDown answers true in all ten.
    bool wasPressed(int glfwKey) const override { return gKeyPresses.pressed(glfwKey) || padPressesKey(glfwKey); }
    bool isLeftButtonDown() const override {
        return glfwGetMouseButton(gWindow, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS ||
               gButtonPresses.pressed(GLFW_MOUSE_BUTTON_LEFT) || gGamepads.actions.grip;
    }
    // The leading :: in these forwards picks the global function; without it each method would
    // call itself without end.
    void playGripHit() override { ::playGripHit(); }
    void playGripRelease() override { ::playGripRelease(); }
    void setPolygonMode(bool wireframe) override { ::setPolygonMode(wireframe); }
    bool wireframeAvailable() const override { return polygonModeAvailable(); }
    void applySamplingQuality() override { ::applySamplingQuality(); }
    void applyMipmapMode() override { ::applyMipmapMode(); }
    void setSoundOn(bool on) override { ::setSoundOn(on); }
};

// Needs a current context. The viewport query writes two integers, width then height, which is why
// it goes through an array before reaching the record.
GlSizeLimits glSizeLimits() {
    GLint viewport[2] = {0, 0};
    GlSizeLimits limits;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTextureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits.maxRenderbufferSize);
    limits.maxViewportWidth = viewport[0];
    limits.maxViewportHeight = viewport[1];
    return limits;
}

void onKey(GLFWwindow*, int key, int, int action, int) {
    // GLFW also reports GLFW_REPEAT while a key is held; only the first press is latched, so
    // holding a key doesn't trigger its switch again and again.
    if (action == GLFW_PRESS) gKeyPresses.press(key);
}

void onMouseButton(GLFWwindow*, int button, int action, int) {
    if (action == GLFW_PRESS) gButtonPresses.press(button);
}

// A window that loses the focus (another window clicked, ALT+TAB) holds the game until it is back.
void onFocus(GLFWwindow*, int focused) { gGameHold.set(kHoldUnfocused, focused == GLFW_FALSE); }

// Handed to runFrameLoop as its finish step, so teardown runs once the frames have ended, in a
// page as well as on the desktop.
void finishGame() {
    shutdown();
    std::cout << "\ngame terminated." << std::endl;
}

}  // namespace

// One object for the whole process, built on the first call. It has no state of its own, so
// callers may keep the reference.
ControlsIO& windowControlsIO() {
    static WindowControlsIO io;
    return io;
}

bool createWindow() {
    // In windowed mode the monitor stays null, so no video mode is read and planWindow gets a null
    // mode. The same happens when full screen is asked for but no primary monitor is found.
    GLFWmonitor* monitor = gAppSettings.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    MonitorMode monitorMode;
    if (mode) monitorMode = {mode->redBits, mode->greenBits, mode->blueBits};
    const WindowPlan plan = planWindow(gAppSettings, mode ? &monitorMode : nullptr);
    if (!plan.notice.empty()) std::cout << plan.notice << std::endl;
    // GLFW reads the hints only when a window is created, so they all have to be set before
    // glfwCreateWindow.
    for (const WindowHint& hint : plan.hints) glfwWindowHint(hint.hint, hint.value);
#ifdef __EMSCRIPTEN__
    // A page blends the canvas with what lies behind it by the canvas's alpha, and the clear
    // colour's alpha is 0: the canvas gets no alpha channel, so it shows as the window does.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
#endif
    // The plan can turn full screen down; a null monitor then makes glfwCreateWindow open an
    // ordinary window of the same size.
    if (!plan.onMonitor) monitor = nullptr;
    gWindow = glfwCreateWindow(gAppSettings.windowWidth, gAppSettings.windowHeight, "CliffHop", monitor, nullptr);
    if (!gWindow) {
        glfwTerminate();
        std::cout << "Failed to open window" << std::endl;
        return false;
    }
    glfwMakeContextCurrent(gWindow);
    // A disabled cursor is hidden and never stops at a screen edge, so mouse look can turn without
    // limit.
    glfwSetInputMode(gWindow, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    // Keys and the button are polled once per frame; the latch keeps a press that was released
    // again before the poll, which a slow frame would otherwise miss.
    glfwSetKeyCallback(gWindow, onKey);
    glfwSetMouseButtonCallback(gWindow, onMouseButton);
    if (focusHoldsTheGame()) glfwSetWindowFocusCallback(gWindow, onFocus);
    // Mouse look starts from the window's centre: a width of 1280 gives lastX = 640.
    gMouseLook.lastX = static_cast<float>(gAppSettings.windowWidth * 0.5);
    gMouseLook.lastY = static_cast<float>(gAppSettings.windowHeight * 0.5);
    glfwSetCursorPosCallback(gWindow, onCursorMoved);
    gMouseLook.firstMouse = true;
    watchGamepads();
    return true;
}

// Needs the current context and an initialised GLEW, as the steps below create GL objects. The
// projection is made first because createCamera takes it. setGlDefaults comes last, so any
// viewport, depth or blend state left by the loading steps is overwritten before the first frame.
void initGame() {
    std::cout << "will now initialise game. please hold on..." << std::endl;
    gWorld = new World();
    std::cout << "game world created" << std::endl;
    gProjection = makeProjection(gAppSettings.windowWidth, gAppSettings.windowHeight);
    createCamera(gProjection);
    createSunLight();
    loadShaderSet();
    buildLevel();
    if (!createEffects()) fatal("Failed to create the render targets of the effects. Terminating...");
    setGlDefaults();
}

void setGlDefaults() {
    glClearColor(0.14f, 0.25f, 0.43f, 0.0f);
    glViewport(0, 0, gAppSettings.windowWidth, gAppSettings.windowHeight);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Ordinary transparency: a source alpha of 0.25 gives a quarter of the new colour plus three
    // quarters of what is already there.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    enableMultisampling();
}

// Everything up to releaseEffects may make GL calls, so it must run before glfwTerminate, which
// destroys the context. The camera and sun light pointers are only cleared here, not deleted.
void shutdown() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Clears the 2D texture of units 0 to 14, leaving unit 14 active.
    for (int unit = 0; unit < 15; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    delete gWorld;
    gWorld = nullptr;
    gCamera = nullptr;
    gSunLight = nullptr;
    releaseGhostView();
    destroyShaderSet();
    releaseEffects();
    glfwTerminate();
    gWindow = nullptr;
    releaseAudio();
}

// Each step relies on the ones before it: the settings size the window, the asset folder is
// entered before anything is loaded by relative path, and GLEW needs the context that createWindow
// makes current.
int runGame(int argc, const char* const* argv) {
    gAppSettings = parseCommandLine(argc, argv, std::cout);
    printGreeting(gAppSettings, std::cout);
    enterAssetFolder(std::cout);
    if (!glfwInit()) fatal("Failed to init glfw. Terminating...");
    if (!createWindow()) fatal("Failed to create GLFW window. Terminating...");
    // Makes GLEW fetch entry points even when the driver doesn't list their extension, as can
    // happen in a core profile. It has to be set before glewInit.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) fatal("Failed to initialize GLEW. Terminating...");
    const std::string tooLarge = checkWindowSize(gAppSettings.windowWidth, gAppSettings.windowHeight, glSizeLimits());
    // An empty text means the window fits the GL limits; otherwise the text is itself the message
    // to print.
    if (!tooLarge.empty()) fatal(tooLarge.c_str());
    if (!initAudio()) fatal("ERROR: Could not initialise irrKlang");
    initGame();
    gBestDistance.load(std::cout);
    gGameSettings.load(std::cout);
    // The saved switch is applied before startMusic, so with sound off the music starts unheard
    // and can be brought back later.
    if (!gGameSettings.soundOn()) setSoundOn(false);
    GhostPath ghost;
    gGhostFile.load(std::cout, ghost);
    gGhostRace.setGhost(ghost);
    // Both clock values are set to now, after loading. If loading took four seconds, those seconds
    // would otherwise count towards the first frame's step.
    gFrameTimer.currentTime = glfwGetTime();
    gFrameTimer.lastTime = gFrameTimer.currentTime;
    std::cout << "game running" << std::endl;
    startMusic();
    runFrameLoop(gWindow, finishGame);
    return 0;
}
