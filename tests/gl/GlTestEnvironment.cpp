// Creates the hidden window before the first test and destroys it after the last.
#include "gl/GlTestEnvironment.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>

namespace {

GLFWwindow* window = nullptr;

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!glfwInit()) {
            std::fprintf(stderr, "GL tests need a display (run under xvfb-run)\n");
            std::exit(1);
        }
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(800, 600, "gl tests", nullptr, nullptr);
        if (!window) {
            std::fprintf(stderr, "could not create the hidden GL window\n");
            std::exit(1);
        }
        glfwMakeContextCurrent(window);
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK) {
            std::fprintf(stderr, "glewInit failed\n");
            std::exit(1);
        }
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        glfwDestroyWindow(window);
        window = nullptr;
        glfwTerminate();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

GLFWwindow* glTestWindow() { return window; }

void GlTest::SetUp() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GlTest::TearDown() {
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left a GL error behind";
}
