// A level built without GL: program-less shaders, no model import, fresh process-wide records.
// Tests that need the whole scene derive from LevelTest.
#pragma once

#include "app/AppSettings.h"
#include "app/FrameLoop.h"
#include "game/Controls.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Resets every process-wide record the game logic reads or writes.
void resetGameState(int width = 800, int height = 600);

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string buildOutput;  // what buildLevel printed
    std::vector<std::unique_ptr<Shader>> shaders;
};

// Scripted keyboard, mouse and sound for the controls.
class FakeControlsIO : public ControlsIO {
public:
    bool isKeyDown(int key) const override { return keys.count(key) != 0; }
    bool isLeftButtonDown() const override { return leftButton; }
    void playGripHit() override { ++gripHits; }
    void playGripRelease() override { ++gripReleases; }
    void setPolygonMode(bool wireframe) override { polygonModes.push_back(wireframe); }
    void applySamplingQuality() override { ++samplingApplied; }
    void applyMipmapMode() override { ++mipmapApplied; }

    std::set<int> keys;
    bool leftButton = false;
    int gripHits = 0;
    int gripReleases = 0;
    std::vector<bool> polygonModes;
    int samplingApplied = 0;
    int mipmapApplied = 0;
};

// Captures std::cout for the lifetime of the object.
class CoutCapture {
public:
    CoutCapture();
    ~CoutCapture();
    std::string text() const;

private:
    std::ostringstream buffer_;
    std::streambuf* saved_;
};
