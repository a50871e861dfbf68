// One hidden GL 3.3 core window per GL test binary, and a fixture that fails a test which
// leaves a GL error behind. Tests run with the project root as working directory.
#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

GLFWwindow* glTestWindow();

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;  // asserts glGetError() is GL_NO_ERROR
};
