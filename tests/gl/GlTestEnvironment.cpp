// Creates the hidden window before the first test and destroys it after the last. Live GL
// objects are found by asking GL about every name up to past the highest one the allocators hand
// out, so objects a test made and did not delete show up by kind and name.
#include "gl/GlTestEnvironment.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

namespace {

GLFWwindow* window = nullptr;

struct ObjectKind {
    const char* label;
    GLboolean (*isName)(GLuint);
    GLuint (*freshName)();  // a name the allocator hands out next (made and deleted again)
};

const ObjectKind kKinds[] = {
    {"texture", [](GLuint n) { return glIsTexture(n); },
     [] { GLuint n = 0; glGenTextures(1, &n); glDeleteTextures(1, &n); return n; }},
    {"framebuffer", [](GLuint n) { return glIsFramebuffer(n); },
     [] { GLuint n = 0; glGenFramebuffers(1, &n); glDeleteFramebuffers(1, &n); return n; }},
    {"renderbuffer", [](GLuint n) { return glIsRenderbuffer(n); },
     [] { GLuint n = 0; glGenRenderbuffers(1, &n); glDeleteRenderbuffers(1, &n); return n; }},
    {"buffer", [](GLuint n) { return glIsBuffer(n); },
     [] { GLuint n = 0; glGenBuffers(1, &n); glDeleteBuffers(1, &n); return n; }},
    {"vertex array", [](GLuint n) { return glIsVertexArray(n); },
     [] { GLuint n = 0; glGenVertexArrays(1, &n); glDeleteVertexArrays(1, &n); return n; }},
    {"program", [](GLuint n) { return glIsProgram(n); },
     [] { const GLuint n = glCreateProgram(); glDeleteProgram(n); return n; }},
    {"shader", [](GLuint n) { return glIsShader(n); },
     [] { const GLuint n = glCreateShader(GL_VERTEX_SHADER); glDeleteShader(n); return n; }},
};

// Freed names may be handed out again before higher ones, so the probe runs well past both the
// highest live name seen so far and the allocator's next name.
constexpr GLuint kProbeMargin = 1024;
GLuint highestLiveName = 0;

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

std::vector<std::string> liveGlObjects() {
    std::vector<std::string> live;
    for (const ObjectKind& kind : kKinds) {
        const GLuint limit = std::max(highestLiveName, kind.freshName()) + kProbeMargin;
        for (GLuint name = 1; name <= limit; ++name) {
            if (kind.isName(name) == GL_TRUE) {
                live.push_back(std::string(kind.label) + " " + std::to_string(name));
                highestLiveName = std::max(highestLiveName, name);
            }
        }
    }
    return live;
}

void GlTest::SetUp() {
    while (glGetError() != GL_NO_ERROR) {
    }
    liveBefore_ = liveGlObjects();
}

void GlTest::TearDown() {
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left a GL error behind";
    std::vector<std::string> left;
    for (const std::string& object : liveGlObjects()) {
        if (std::find(liveBefore_.begin(), liveBefore_.end(), object) == liveBefore_.end()) left.push_back(object);
    }
    std::string list;
    for (const std::string& object : left) list += "\n  " + object;
    EXPECT_TRUE(left.empty()) << "the test left " << left.size() << " GL objects behind:" << list;
}
