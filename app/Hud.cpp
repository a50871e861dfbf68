// The game-over screen hides the running distance from the next overlay on; restart shows it again.
// Lines that are not the game's first ones (the best, the ghost's) show only where they overlap
// nothing drawn before them.
#include "app/Hud.h"

#include "core/AppSettings.h"
#include "core/BestDistance.h"
#include "core/GameHold.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "render/TextShader.h"
#include "scene/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const glm::vec3 kTextColor(1.0f, 0.6f, 0.2f);
const glm::vec3 kResultColor(0.0f, 0.3f, 0.9f);

const int kHelpLineCount = 14;
const char* const kHelpLines[kHelpLineCount] = {
    "F10: change active effect: off, Motion Blur, Depth of Field",
    "F9: Enable/Disable Blending",
    "F7: Enable/Disable Bloom/HDR",
    "F6: Show shadow map (camera = sun)",
    "F5: Change MipMap Quality: off, Nearest Neighbour, Linear",
    "F4: Toggle Texture Sampling Quality: Nearest Neighbour, Linear",
    "F3: Show Wireframing",
    "F2: Show FPS/Frametime",
    "F1: Show help (you are already there)",
    "G: Show/Hide the ghost of your best run",
    "M: Sound on/off",
    "SHIFT: Pause game = freeze Player movement",
    "BACKSPACE: Restart game",
    "                                    HELP",
};

// Measures as the renderer does and draws nothing.
class MeasuringSink : public TextSink {
public:
    void drawText(const std::string&, float, float, float, const glm::vec3&) override {}
    TextBox measureText(const std::string& text, float x, float y, float scale) override {
        return ::measureText(text, x, y, scale);
    }
};

class RendererSink : public TextSink {
public:
    void drawText(const std::string& text, float x, float y, float scale, const glm::vec3& color) override {
        renderText(text, x, y, scale, color);
    }
    TextBox measureText(const std::string& text, float x, float y, float scale) override {
        return ::measureText(text, x, y, scale);
    }
};

// Passes text on and keeps the boxes of what it drew, so a later line can keep clear of them.
class BoxKeepingSink : public TextSink {
public:
    explicit BoxKeepingSink(TextSink& sink) : sink_(sink) {}
    void drawText(const std::string& text, float x, float y, float scale, const glm::vec3& color) override {
        sink_.drawText(text, x, y, scale, color);
        boxes_.push_back(sink_.measureText(text, x, y, scale));
    }
    TextBox measureText(const std::string& text, float x, float y, float scale) override {
        return sink_.measureText(text, x, y, scale);
    }
    // Whether the box shares pixels of the w x h window with a box drawn so far.
    bool overlapsDrawn(const TextBox& box, float w, float h) const {
        for (const TextBox& drawn : boxes_) {
            const TextBox shared{std::max({box.left, drawn.left, 0.0f}), std::max({box.bottom, drawn.bottom, 0.0f}),
                                 std::min({box.right, drawn.right, w}), std::min({box.top, drawn.top, h})};
            if (!shared.empty()) return true;
        }
        return false;
    }

private:
    TextSink& sink_;
    std::vector<TextBox> boxes_;
};

void drawDistance(TextSink& sink, float w, int d) {
    sink.drawText("distance travelled: " + std::to_string(d), w - 300.0f, 20.0f, 0.5f, kTextColor);
}

void drawFrameStats(TextSink& sink, float w, const std::string& fps) {
    if (!gRenderToggles.fpsVisible) return;
    sink.drawText("FPS: " + fps, w - 300.0f, 80.0f, 0.5f, kTextColor);
    char frameTime[64];
    std::snprintf(frameTime, sizeof frameTime, "%f", gFrameTimer.deltaTime);
    sink.drawText(std::string("Frametime: ") + frameTime, w - 300.0f, 50.0f, 0.5f, kTextColor);
}

void drawHelp(TextSink& sink, float w, float h) {
    if (!gRenderToggles.helpVisible) return;
    for (int k = 1; k <= kHelpLineCount; ++k) {
        sink.drawText(kHelpLines[k - 1], w / 5.0f - 40.0f, (h / static_cast<float>(kHelpLineCount + 1)) * static_cast<float>(k),
                      0.43f, kTextColor);
    }
}

// While playing, in the top left corner, away from the other lines of play at the bottom right;
// skipped where it would touch one of them (a small window, the help page of a short one).
bool drawCornerLine(BoxKeepingSink& sink, const std::string& text, float y, float w, float h) {
    const float x = 20.0f;
    if (sink.overlapsDrawn(sink.measureText(text, x, y, 0.5f), w, h)) return false;
    sink.drawText(text, x, y, 0.5f, kTextColor);
    return true;
}

// Returns whether it showed.
bool drawBest(BoxKeepingSink& sink, float w, float h) {
    const int32_t best = gBestDistance.best();
    if (best <= 0) return false;
    return drawCornerLine(sink, "best: " + std::to_string(best), h - 40.0f, w, h);
}

// The race under the best line (in its place when there is none): how far the player is ahead of
// the ghost at this game time, or behind it.
void drawGhostLead(BoxKeepingSink& sink, float w, float h, bool belowBest) {
    if (!gGhostRace.hasGhost() || !gRenderToggles.ghostVisible || !gSceneHandles.player) return;
    const int32_t lead = gGhostRace.lead(gSceneHandles.player->getPosition());
    const std::string text = std::string("ghost: ") + (lead > 0 ? "+" : "") + std::to_string(lead);
    drawCornerLine(sink, text, h - (belowBest ? 70.0f : 40.0f), w, h);
}

void drawGameOver(BoxKeepingSink& sink, float w, float h) {
    gGameStatus.showDistance = false;
    sink.drawText("GAME OVER", w * 0.5f - 150.0f, h * 0.5f, 1.0f, kTextColor);
    sink.drawText("achieved distance: " + std::to_string(gGameStatus.achievedDistance), w * 0.5f - 200.0f,
                  h * 0.5f - 40.0f, 0.8f, kResultColor);
    sink.drawText("press BACKSPACE to restart game", w * 0.5f - 300.0f, h * 0.5f - 80.0f, 0.8f, kTextColor);
    // The game just lost counts, also where it is not recorded (a tool's own frame loop).
    const int32_t best = std::max(gBestDistance.best(), gGameStatus.achievedDistance);
    sink.drawText("best distance: " + std::to_string(best), w * 0.5f - 200.0f, h * 0.5f - 120.0f, 0.8f,
                  kResultColor);
    if (!gGhostRace.hasGhost() || !gRenderToggles.ghostVisible) return;
    const std::string ghost = "ghost distance: " + std::to_string(gGhostRace.ghost().distance);
    const float x = w * 0.5f - 200.0f;
    const float y = h * 0.5f - 160.0f;
    if (sink.overlapsDrawn(sink.measureText(ghost, x, y, 0.8f), w, h)) return;
    sink.drawText(ghost, x, y, 0.8f, kResultColor);
}

// While the game is held: at the top in the middle, or at the top right where the help page's
// title is in the middle; not at all where neither place is free of other text.
void drawHeld(BoxKeepingSink& sink, float w, float h) {
    const std::string text = "paused: click to play";
    const TextBox box = sink.measureText(text, 0.0f, 0.0f, 0.5f);
    const float middle = std::floor((w - (box.right - box.left)) * 0.5f - box.left);
    for (const float x : {middle, w - 300.0f}) {
        if (sink.overlapsDrawn(sink.measureText(text, x, h - 40.0f, 0.5f), w, h)) continue;
        sink.drawText(text, x, h - 40.0f, 0.5f, kTextColor);
        return;
    }
}

}  // namespace

std::string fpsText(double fps) { return std::to_string(truncateToInt(fps)); }

void drawOverlay(TextSink& target) {
    BoxKeepingSink sink(target);
    const float w = static_cast<float>(gAppSettings.windowWidth);
    const float h = static_cast<float>(gAppSettings.windowHeight);
    Player* player = gSceneHandles.player;
    if (gGameStatus.showDistance && player) {
        const int d = truncateToInt(std::fabs(player->getPosition().z));
        player->distance_ = d;
        drawDistance(sink, w, d);
    }
    drawFrameStats(sink, w, fpsText(gFrameTimer.fps));
    drawHelp(sink, w, h);
    if (gGameStatus.frozen) {
        const float y = static_cast<float>(2.0 * static_cast<double>(h / 3.0f) + 50.0);
        sink.drawText("Player movement is frozen", w / 3.0f + 40.0f, y, 0.5f, kTextColor);
    }
    if (gGameStatus.showDistance && !gGameStatus.gameOver) drawGhostLead(sink, w, h, drawBest(sink, w, h));
    if (gGameStatus.gameOver) drawGameOver(sink, w, h);
    if (gGameHold.held()) drawHeld(sink, w, h);
}

void drawOverlay() {
    RendererSink sink;
    drawOverlay(sink);
}

void updateOverlay() {
    MeasuringSink sink;
    drawOverlay(sink);
}
