// The display switches of the function keys and their cooldown timers, read by every layer that
// draws. Only processInput writes them; the drawing code reads them each frame.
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
    bool ghostVisible = true;        // G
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
    float ghostCooldown = 0.0f;
    float soundCooldown = 0.0f;      // M; the switch itself is the kept setting (GameSettings)
};

extern RenderToggles gRenderToggles;  // only processInput writes it
