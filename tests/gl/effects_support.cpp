// Helpers of the effect tests; the PNGs land in the build tree next to the test binary.
#include "gl/effects_support.h"

#include <GL/glew.h>
#include <FreeImage.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/AppSettings.h"
#include "core/Platform.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/ScreenQuad.h"
#include "game/Controls.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "support/TestProcess.h"

namespace {

// Gives the effect tests their shader programs, their clean global state and their pixel
// transfers. Programs are either compiled from strings against the vertex stage below or loaded
// from the shader directory; the fixture owns them in shaders_ and the slots of gShaderSet only
// borrow the pointers. SetUp and TearDown reset those globals around each test, while the release
// helpers free what createEffects left in gEffects. The remaining functions move tightly packed
// float images between GL, vectors and PNG files.
const char* const kQuadVertexSource = R"(#version 330 core
layout (location = 0) in vec3 position;
layout (location = 1) in vec2 texCoords;
out vec2 uv;
void main() {
    uv = texCoords;
    gl_Position = vec4(position, 1.0);
}
)";

// A compile error is recorded as a non-fatal failure with the log and the source, and the stage is
// returned all the same, so the caller has a name to delete in either case.
GLuint compileStage(GLenum type, const std::string& source) {
    const GLuint stage = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint ok = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(stage, sizeof(log), nullptr, log);
        ADD_FAILURE() << "inline shader does not compile:\n" << log << "\n" << source;
    }
    return stage;
}

// Falls back to the working directory when the executable's path is unknown. The error_code
// overload keeps create_directories from throwing, and a directory that already exists is no
// error.
std::filesystem::path pngDirectory() {
    std::error_code error;
    const std::filesystem::path exe = executablePath();
    std::filesystem::path dir = exe.empty() ? std::filesystem::current_path() : exe.parent_path();
    dir /= "effects-png";
    std::filesystem::create_directories(dir, error);
    return dir;
}

}  // namespace

// The caller owns the returned Shader. A link failure is recorded through EXPECT_EQ but still
// yields the object, so the result is not null.
Shader* makeInlineProgram(const std::string& name, const std::string& fragmentSource) {
    auto* shader = new Shader(name);
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, kQuadVertexSource);
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, fragmentSource);
    shader->program = glCreateProgram();
    glAttachShader(shader->program, vertex);
    glAttachShader(shader->program, fragment);
    glLinkProgram(shader->program);
    GLint ok = GL_FALSE;
    glGetProgramiv(shader->program, GL_LINK_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE) << "inline program " << name << " does not link";
    // Stages attached to a program are only marked for deletion here; GL keeps them until the
    // program itself goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return shader;
}

void EffectsTest::SetUp() {
    GlTest::SetUp();
    gShaderSet = ShaderSet{};
    gRenderToggles = RenderToggles{};
    setWindowSize(800, 600);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void EffectsTest::TearDown() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    // The slots point at Shader objects owned by shaders_, so they are reset before the clear
    // destroys those objects.
    gShaderSet = ShaderSet{};
    shaders_.clear();
    GlTest::TearDown();
}

void EffectsTest::setWindowSize(int width, int height) {
    gAppSettings.windowWidth = width;
    gAppSettings.windowHeight = height;
    glViewport(0, 0, width, height);
}

// The pointer is borrowed and lasts until TearDown. Growth of shaders_ moves the unique_ptrs, not
// the Shaders, so pointers handed out earlier stay valid.
Shader* EffectsTest::inlineProgram(const std::string& name, const std::string& fragmentSource) {
    shaders_.emplace_back(makeInlineProgram(name, fragmentSource));
    return shaders_.back().get();
}

Shader* EffectsTest::gameProgram(const std::string& baseName) {
    // Both sources are checked before makeShader runs, so a missing one is reported by its path.
    // The name is appended directly, which means kShaderDirectory has to end in a separator.
    for (const char* suffix : {".vert", ".frag"}) {
        const std::string path = std::string(kShaderDirectory) + baseName + suffix;
        if (!std::ifstream(path).good()) {
            ADD_FAILURE() << "missing shader source " << path;
            return nullptr;
        }
    }
    shaders_.emplace_back(makeShader(baseName, kShaderDirectory));
    return shaders_.back().get();
}

bool EffectsTest::useGamePrograms(std::initializer_list<std::pair<Shader**, const char*>> slots) {
    for (auto [slot, name] : slots) {
        *slot = gameProgram(name);
        // Stops at the first missing program: earlier slots stay filled, this one is null and
        // later ones are untouched.
        if (*slot == nullptr) return false;
    }
    return true;
}

bool EffectsTest::useGameEffectPrograms() {
    if (!useGamePrograms({{&gShaderSet.simpleDepthMap, "simpleDepthMap"},
                          {&gShaderSet.phongShadowBloom, "phongShadowBloom"},
                          {&gShaderSet.gaussBlurBloom, "gaussBlur"},
                          {&gShaderSet.gaussBlurDepthOfField, "gaussBlur"},
                          {&gShaderSet.bloomCombine, "bloomCombine"},
                          {&gShaderSet.motionBlur, "motionBlur"},
                          {&gShaderSet.depthOfField, "depthOfField"},
                          {&gShaderSet.depthOfFieldCombine, "depthOfFieldCombine"}})) {
        return false;
    }
    // An alias, not a second program, so it can only be set once the phongShadowBloom slot is
    // filled.
    gShaderSet.sceneObject = gShaderSet.phongShadowBloom;
    return true;
}

// Needs both gEffects.motionBlur and gEffects.depthOfField to be set, as both are dereferenced.
// The quad and the depth of field pointer are saved first because releaseEffects comes before
// their own release. Capturing stdout swallows what it prints; gtest allows one such capture at a
// time, so callers must not hold another.
void releaseAllEffects() {
    ScreenQuad motionQuad = gEffects.motionBlur->quad_;  // freed with the object, its GL objects are not
    DepthOfField* dof = gEffects.depthOfField;
    testing::internal::CaptureStdout();
    releaseEffects();
    testing::internal::GetCapturedStdout();
    motionQuad.release();
    releaseDepthOfField(*dof);
    delete dof;
    gEffects = Effects{};
}

// Each slot gets its own program, except sceneObject, which shares phongShadowBloom's. The
// programs declare no uniforms, so lookups give location -1, which glUniform calls ignore.
void EffectsTest::fillEffectSlotsWithPlaceholders() {
    const std::string black = "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    gShaderSet.simpleDepthMap = inlineProgram("simpleDepthMap", black);
    gShaderSet.textureToQuadDepth = inlineProgram("textureToQuadDepth", black);
    gShaderSet.phongShadowBloom = inlineProgram("phongShadowBloom", black);
    gShaderSet.gaussBlurBloom = inlineProgram("gaussBlurBloom", black);
    gShaderSet.gaussBlurDepthOfField = inlineProgram("gaussBlurDepthOfField", black);
    gShaderSet.bloomCombine = inlineProgram("bloomCombine", black);
    gShaderSet.motionBlur = inlineProgram("motionBlur", black);
    gShaderSet.depthOfField = inlineProgram("depthOfField", black);
    gShaderSet.depthOfFieldCombine = inlineProgram("depthOfFieldCombine", black);
    gShaderSet.sceneObject = gShaderSet.phongShadowBloom;
}

// Frees the GL objects only; deleting the DepthOfField itself is left to the caller.
void releaseDepthOfField(DepthOfField& dof) {
    glDeleteTextures(2, dof.colorBuffersDof_);
    glDeleteTextures(2, dof.colorBuffersBlur_);
    glDeleteFramebuffers(1, &dof.FBOdof_);
    glDeleteFramebuffers(2, dof.FBOblur_);
    dof.quad_.release();
}

// The size must be that of level 0, because glGetTexImage writes the whole level whatever the
// vector holds.
std::vector<float> readTextureRgb(unsigned int texture, int width, int height) {
    std::vector<float> rgb(static_cast<size_t>(width) * height * 3);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Alignment 1 keeps rows tight: 3 RGB float pixels take 36 bytes, which an alignment of 8
    // would pad to 40.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgb;
}

std::vector<float> readFramebufferRgb(int width, int height) {
    std::vector<float> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_FLOAT, rgb.data());
    return rgb;
}

// Replaces texels in storage that must already exist, and reads width * height * 3 floats from the
// vector.
void uploadRgb(unsigned int texture, int width, int height, const std::vector<float>& rgb) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_FLOAT, rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Takes one float per texel, not three, and needs a texture with a depth format.
void uploadDepth(unsigned int texture, int width, int height, const std::vector<float>& depth) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// For width 4, pixel (1, 2) and c = 2 the index is (2 * 4 + 1) * 3 + 2 = 29. The cast makes the
// product size_t arithmetic.
float channel(const std::vector<float>& rgb, int width, int x, int y, int c) {
    return rgb[(static_cast<size_t>(y) * width + x) * 3 + c];
}

std::string savePng(const std::string& name, const std::vector<float>& rgb, int width, int height) {
    FIBITMAP* image = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y) {
        // Rows are fetched one by one since FreeImage pads each scanline to a 4-byte boundary.
        BYTE* row = FreeImage_GetScanLine(image, y);  // FreeImage rows are bottom-up too
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const float v = std::clamp(channel(rgb, width, x, y, c), 0.0f, 1.0f);
                // The byte order within a FreeImage pixel depends on the platform, so the FI_RGBA
                // constants choose the position.
                const int target = c == 0 ? FI_RGBA_RED : (c == 1 ? FI_RGBA_GREEN : FI_RGBA_BLUE);
                // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which
                // truncates to 255 and still fits a byte.
                row[x * 3 + target] = static_cast<BYTE>(v * 255.0f + 0.5f);
            }
        }
    }
    const std::string path = (pngDirectory() / (name + ".png")).string();
    FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
    return path;
}
