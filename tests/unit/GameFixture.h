// A level built without GL (the game's own Simulation harness), scripted controls, and a
// console capture. Tests that need the whole scene derive from LevelTest.
#pragma once

#include "autopilot/Simulation.h"
#include "core/AppSettings.h"
#include "game/Controls.h"
#include "game/FrameStep.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "support/CoutCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Simulation> simulation;
    std::string buildOutput;  // what buildLevel printed
};

// Scripted keyboard, mouse and sound for the controls, recording every side effect.
class FakeControlsIO : public ControlsIO {
public:
    bool isKeyDown(int key) const override;
    bool wasPressed(int key) const override;
    bool isLeftButtonDown() const override;
    void playGripHit() override;
    void playGripRelease() override;
    void setPolygonMode(bool wireframe) override;
    bool wireframeAvailable() const override;
    void applySamplingQuality() override;
    void applyMipmapMode() override;
    void setSoundOn(bool on) override;

    std::set<int> keys;
    std::set<int> presses;  // keys that went down since the last frame
    bool leftButton = false;
    int gripHits = 0;
    int gripReleases = 0;
    std::vector<bool> polygonModes;
    bool wireframe = true;  // whether the GL can draw wireframe
    int samplingApplied = 0;
    int mipmapApplied = 0;
    std::vector<bool> soundSwitches;  // each switch of the sound, in order
};
