// The browser build's shader rewrite, checked natively: every shader pair of the asset tree,
// rewritten for GLSL ES, compiles and links in an OpenGL ES 3.0 context (Mesa offers one, as
// WebGL2's ANGLE does underneath). The sources as they are must fail there, which shows the
// context really is ES and the rewrite is what makes them pass.
#include "gl/GlTestEnvironment.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/GlProfile.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Compiles one stage; returns 0 and the driver's log on failure.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return shader;
    char buffer[2048] = {};
    glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
    log = buffer;
    glDeleteShader(shader);
    return 0;
}

// Empty when both stages compile and the program links; otherwise what failed.
std::string buildProgram(const std::string& vertex, const std::string& fragment) {
    std::string log;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    if (vs == 0) return "vertex: " + log;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
    if (fs == 0) {
        glDeleteShader(vs);
        return "fragment: " + log;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    std::string result;
    if (status != GL_TRUE) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof(buffer), nullptr, buffer);
        result = std::string("link: ") + buffer;
    }
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return result;
}

// A hidden OpenGL ES 3.0 window whose context is current for the object's lifetime; the GL
// tests' own window is current again afterwards.
class GlesContext {
public:
    GlesContext() {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window_ = glfwCreateWindow(64, 64, "gles", nullptr, nullptr);
        glfwDefaultWindowHints();
        if (window_) glfwMakeContextCurrent(window_);
    }
    ~GlesContext() {
        if (window_) glfwDestroyWindow(window_);
        glfwMakeContextCurrent(glTestWindow());
    }
    bool made() const { return window_ != nullptr; }

private:
    GLFWwindow* window_ = nullptr;
};

struct ShaderPair {
    std::string name;
    std::string vertex;
    std::string fragment;
};

std::vector<ShaderPair> assetShaderPairs() {
    std::vector<ShaderPair> pairs;
    for (const auto& entry : fs::directory_iterator("cliffhop/shader-files")) {
        if (entry.path().extension() != ".vert") continue;
        fs::path fragment = entry.path();
        fragment.replace_extension(".frag");
        pairs.push_back({entry.path().stem().string(), readFile(entry.path()), readFile(fragment)});
    }
    return pairs;
}

TEST(GlesShaders, EveryAssetPairBuildsAfterTheRewrite) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' GL offers no OpenGL ES context";
#endif
    const std::vector<ShaderPair> pairs = assetShaderPairs();
    ASSERT_FALSE(pairs.empty());
    const GlesContext context;
    ASSERT_TRUE(context.made()) << "no OpenGL ES 3.0 context";
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;

    for (const ShaderPair& pair : pairs) {
        EXPECT_EQ(buildProgram(rewriteShaderForGles(pair.vertex), rewriteShaderForGles(pair.fragment)), "")
            << pair.name;
        EXPECT_NE(buildProgram(pair.vertex, pair.fragment), "") << pair.name << " builds in ES unchanged";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
