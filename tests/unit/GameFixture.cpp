// The level of the game-logic tests: an 800 x 600 window, the camera's Y axis inverted.
#include "GameFixture.h"

// Gives each level test a newly built Simulation and a copy of its build output, and releases the
// simulation afterwards. The scripted controls answer queries from sets and flags that the test
// fills, and count or list the calls they receive.
void LevelTest::SetUp() {
    simulation = std::make_unique<Simulation>(1.0 / 60.0);
    buildOutput = simulation->buildOutput();
}

void LevelTest::TearDown() { simulation.reset(); }

bool FakeControlsIO::isKeyDown(int key) const { return keys.count(key) != 0; }
// Asking does not use up the press: it stays until the test removes the key from the set.
bool FakeControlsIO::wasPressed(int key) const { return presses.count(key) != 0; }
bool FakeControlsIO::isLeftButtonDown() const { return leftButton; }
void FakeControlsIO::playGripHit() { ++gripHits; }
void FakeControlsIO::playGripRelease() { ++gripReleases; }
void FakeControlsIO::setPolygonMode(bool wireframe) { polygonModes.push_back(wireframe); }
bool FakeControlsIO::wireframeAvailable() const { return wireframe; }
void FakeControlsIO::applySamplingQuality() { ++samplingApplied; }
void FakeControlsIO::applyMipmapMode() { ++mipmapApplied; }
void FakeControlsIO::setSoundOn(bool on) { soundSwitches.push_back(on); }
