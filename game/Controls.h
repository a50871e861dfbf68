// Keyboard and mouse controls: display switches with per-key cooldowns, quit, spawn, freeze,
// grip and release with their sounds, restart. Keys are read as held states; a key that acted
// waits KEY_COOLDOWN seconds before it acts again. Input, sound and GL side effects reach the
// controls through ControlsIO, so tests can script them.
#pragma once

struct RenderToggles {
    bool helpVisible = false;        // F1
    bool fpsVisible = false;         // F2
    bool wireframe = false;          // F3
    bool nearestSampling = false;    // F4
    int mipmapMode = 2;              // F5: 0 off, 1 nearest mipmaps, 2 linear mipmaps
    bool shadowMapVisible = false;   // F6
    bool bloomEnabled = true;        // F7
    bool blendingEnabled = true;     // F9
    int postEffectMode = 2;          // F10: 0 none, 1 motion blur, 2 depth of field
    float helpCooldown = 0.0f;       // every cooldown: processInput, in seconds
    float fpsCooldown = 0.0f;
    float wireframeCooldown = 0.0f;
    float samplingCooldown = 0.0f;
    float mipmapCooldown = 0.0f;
    float shadowMapCooldown = 0.0f;
    float bloomCooldown = 0.0f;
    float blendingCooldown = 0.0f;
    float postEffectCooldown = 0.0f;
    float freezeCooldown = 0.0f;
    float restartCooldown = 0.0f;
    float spawnCooldown = 0.0f;
};

extern RenderToggles gRenderToggles;  // only processInput writes it

constexpr float KEY_COOLDOWN = 0.5f;

// What the controls read from and do to the outside world.
class ControlsIO {
public:
    virtual ~ControlsIO() = default;
    virtual bool isKeyDown(int glfwKey) const = 0;
    virtual bool isLeftButtonDown() const = 0;
    virtual void playGripHit() = 0;
    virtual void playGripRelease() = 0;
    virtual void setPolygonMode(bool wireframe) = 0;  // GL line or fill mode
    virtual void applySamplingQuality() = 0;
    virtual void applyMipmapMode() = 0;
};

// The game's own: GLFW key and button state of the window, the sound layer, GL.
ControlsIO& windowControlsIO();

void processInput(ControlsIO& io);
