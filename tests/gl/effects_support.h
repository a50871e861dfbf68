// Shared set-up of the effect tests: a window size per test, shader-set slots filled only with
// the programs a test needs (tiny inline programs or the game's own sources), and texture
// read-back, upload and PNG helpers. Every test leaves the default framebuffer bound.
#pragma once

#include "gl/GlTestEnvironment.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/Shader.h"

// A program with the screen quad's vertex stage and the given fragment source.
Shader* makeInlineProgram(const std::string& name, const std::string& fragmentSource);

class EffectsTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void setWindowSize(int width, int height);  // gAppSettings and the viewport
    Shader* inlineProgram(const std::string& name, const std::string& fragmentSource);
    // One of the game's programs from cliffhop/shader-files/; fails the test when a file is missing.
    Shader* gameProgram(const std::string& baseName);
    // Fills every slot the effects read with programs that compile but draw nothing useful,
    // so the constructors can run; pixel tests replace the slots they exercise.
    void fillEffectSlotsWithPlaceholders();
    // Puts the named game programs into the given slots; false (with a failure) if one is missing.
    bool useGamePrograms(std::initializer_list<std::pair<Shader**, const char*>> slots);
    // The game's own programs in every slot the default path draws with (the scene's, the depth
    // pass's and every effect's); false (with a failure) if one is missing.
    bool useGameEffectPrograms();

    std::vector<std::unique_ptr<Shader>> shaders_;
};

class DepthOfField;

// Depth of field is never released by the game; a test that made one deletes its targets and quad.
void releaseDepthOfField(DepthOfField& dof);

// Releases what createEffects made, depth of field and the motion blur's quad too, quietly.
void releaseAllEffects();

// RGB floats of level 0, rows bottom-up as GL stores them.
std::vector<float> readTextureRgb(unsigned int texture, int width, int height);
std::vector<float> readFramebufferRgb(int width, int height);  // the bound framebuffer
void uploadRgb(unsigned int texture, int width, int height, const std::vector<float>& rgb);
void uploadDepth(unsigned int texture, int width, int height, const std::vector<float>& depth);

// Channel c of pixel (x, y) of an RGB float image.
float channel(const std::vector<float>& rgb, int width, int x, int y, int c);

// Writes an RGB float image (clamped to 0..1) as a PNG beside the test binary, in effects-png/.
// Returns the path written.
std::string savePng(const std::string& name, const std::vector<float>& rgb, int width, int height);
