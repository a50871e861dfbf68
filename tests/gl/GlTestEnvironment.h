// One hidden GL 3.3 core window per GL test binary, and a fixture that fails a test which
// leaves a GL error behind or leaves GL objects in the shared context: every test releases what
// it made, so the next test starts from the same context.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct GLFWwindow;

GLFWwindow* glTestWindow();

// The names of live GL objects of every kind a test can make (the effects' one process-wide
// sampler object is kept on purpose and not listed), as "texture 12", "program 3", ...
std::vector<std::string> liveGlObjects();

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;     // notes the live GL objects
    void TearDown() override;  // asserts no GL error and no GL object left behind

private:
    std::vector<std::string> liveBefore_;
};
