// The whole game without a window: the real start-up objects (World with camera and sun light,
// level, player, arm, ship, sun body) stepped at a fixed frame time in the frame loop's order:
// clock, cursor events (applyCursorMove, the cursor callback's path), processInput, updateScene,
// checkGameOver. Input is scripted per frame; nothing reads the wall clock, so runs repeat exactly.
// Only one Simulation may exist at a time: it owns the process-wide game records while it lives.
#pragma once

#include "game/Controls.h"

#include <memory>
#include <string>
#include <vector>

class Shader;

// The input seam the simulation drives: a left mouse button and counted sounds; no keys held
// unless a script presses them.
class ScriptedControlsIO : public ControlsIO {
public:
    bool isKeyDown(int glfwKey) const override;
    bool isLeftButtonDown() const override;
    void playGripHit() override;
    void playGripRelease() override;
    void setPolygonMode(bool wireframe) override;
    void applySamplingQuality() override;
    void applyMipmapMode() override;

    bool leftButton = false;
    std::vector<int> keysDown;
    int gripHits = 0;
    int gripReleases = 0;
};

// What the user does in one frame: cursor moves in whole pixels (relative to the last cursor
// position; the window reports them as absolute positions) and the left button's state.
struct FrameInput {
    int cursorDx = 0;
    int cursorDy = 0;
    bool moveCursor = false;  // a cursor event happens this frame, even a zero one
    bool leftButton = false;
};

// One frame's input applied to the running game in the frame loop's order: the cursor move (as the
// cursor callback makes it), processInput with the left button, updateScene and the game-over
// test. The caller advances the clock. Returns the game-over state after the frame.
bool stepGame(const FrameInput& input, ScriptedControlsIO& controls, double frameTime);

class Simulation {
public:
    // frameTime in seconds; the window size fixes the aim box and the projection.
    explicit Simulation(double frameTime, int windowWidth = 800, int windowHeight = 600, bool invertY = true);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Tears the game down and builds it afresh, as a new start of the program would.
    void rebuild();

    // One frame in the game's order. Returns the game-over state after the frame.
    bool step(const FrameInput& input);

    double frameTime() const;
    double elapsed() const;  // seconds of game time since the build
    long frames() const;
    ScriptedControlsIO& controls();
    const std::string& buildOutput() const;  // what the level construction printed

private:
    void build();
    void tearDown();

    double frameTime_;
    int windowWidth_;
    int windowHeight_;
    bool invertY_;
    long frames_ = 0;
    ScriptedControlsIO controls_;
    std::vector<std::unique_ptr<Shader>> shaders_;
    std::string buildOutput_;
};
