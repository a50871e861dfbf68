// Shader programs and the shader set: successful builds, every fatal path with its exact console
// text and status, the slot order and aliases, and the contract between each program's sources
// and the uniforms its users set.
#include "gl/render_support.h"

#include <GL/glew.h>

#include <filesystem>
#include <set>

#include "game/World.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "render/TextShader.h"

namespace {

// Its output colour matches the fragment stage's input in name and type, which the link step
// requires.
const char* const kGoodVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
out vec3 colour;
void main() { colour = position; gl_Position = vec4(position, 1.0); }
)";
const char* const kGoodFragment = R"(#version 330 core
in vec3 colour;
out vec4 fragColor;
void main() { fragColor = vec4(colour, 1.0); }
)";
// The version line is valid, so the failure comes from the body. The text serves for either stage,
// as it breaks before anything specific to a stage matters.
const char* const kBrokenSource = "#version 330 core\nvoid main() { this is not glsl }\n";
// Calls a function that no stage defines: compiles, but the program cannot link.
const char* const kUnlinkableFragment = R"(#version 330 core
vec3 definedNowhere();
out vec4 fragColor;
void main() { fragColor = vec4(definedNowhere(), 1.0); }
)";

// Builds a Shader from the two named files of the directory (fatal cases end the child here).
void buildPair(const std::string& dir, const std::string& vertex, const std::string& fragment) {
    Shader shader(dir + "/" + vertex, dir + "/" + fragment, nullptr, nullptr, "case");
}

// The initialiser runs before main, so both cases are registered under their names before any test
// or child asks for them. The constant exists only to give the lambda call a place to run.
const bool registered = [] {
    registerFatalCase("shader.pair", [](const std::string& dir) {
        // A case receives nothing but a directory, so the test passes the two shader file names
        // through small text files in it.
        buildPair(dir, readTextFile(dir + "/vertex-name"), readTextFile(dir + "/fragment-name"));
    });
    registerFatalCase("shaderSet.load", [](const std::string& dir) {
        // The loader uses paths relative to the working directory. Changing it in the child leaves
        // the test process where it was; if the change fails, the case returns without loading the
        // real asset tree.
        if (chdir(dir.c_str()) != 0) return;
        loadShaderSet();
    });
    return true;
}();

class ShaderTest : public GlTest {};

TEST_F(ShaderTest, BuildsALinkedProgramAndReleasesItsStages) {
    TempDir dir;
    writeTextFile(dir.file("good.vert"), kGoodVertex);
    writeTextFile(dir.file("good.frag"), kGoodFragment);
    DirectionalLight light("sun");
    // Declared outside the block so that the program's name can still be queried after the Shader
    // is gone.
    GLuint program = 0;
    {
        Shader shader(dir.file("good.vert"), dir.file("good.frag"), &light, nullptr, "good");
        program = shader.program;
        EXPECT_EQ(shader.name, "good");
        EXPECT_EQ(shader.light, &light);
        EXPECT_EQ(shader.camera, nullptr);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // The stages were deleted after linking; the driver keeps them only while attached.
        for (GLuint stage : {shader.vertexShader, shader.fragmentShader}) {
            // Starts as GL_FALSE, so a stage that no longer exists would fail too: the query would
            // raise an error and leave the variable alone.
            GLint deleting = GL_FALSE;
            glGetShaderiv(stage, GL_DELETE_STATUS, &deleting);
            EXPECT_EQ(deleting, GL_TRUE);
        }
    }
    // The program was never made current here, so its deletion takes effect at once and not only
    // as a flag.
    EXPECT_EQ(glIsProgram(program), GL_FALSE) << "destroying a Shader deletes its program";
}

// A stand-in makes no GL object of its own; a program handed to it (as the tests' inline programs
// are) is deleted with it.
TEST_F(ShaderTest, AStandInMakesNothingAndDeletesTheProgramItIsHanded) {
    // The test compares with a count taken beforehand, so objects that already exist do not
    // disturb it.
    const size_t liveBefore = liveGlObjects().size();
    {
        Shader standIn("placeholder");
        EXPECT_EQ(standIn.name, "placeholder");
        EXPECT_EQ(liveGlObjects().size(), liveBefore) << "a stand-in makes no GL object";
    }
    const GLuint handed = glCreateProgram();
    {
        Shader standIn("handed");
        standIn.program = handed;
    }
    EXPECT_EQ(glIsProgram(handed), GL_FALSE) << "a handed program is deleted with its stand-in";
}

// One row describes the files to create and the output to expect. %DIR% in firstLine stands for
// the temporary directory, whose path is not known until the case runs.
struct FailureCase {
    const char* label;
    const char* vertexName;     // file name given to the constructor
    const char* vertexSource;   // null: the file does not exist
    const char* fragmentName;
    const char* fragmentSource;  // null: the file does not exist
    const char* firstLine;       // the fixed message; the driver's log follows for compile and link
    bool hasLog;
};

// In the first row both files are absent but only the vertex path is expected, which fixes the
// order: the vertex file is opened first and the process ends there. The compile rows break one
// stage at a time and keep the other valid.
const FailureCase kFailureCases[] = {
    {"missing vertex file", "absent.vert", nullptr, "absent.frag", nullptr,
     "failed to open shader file: %DIR%/absent.vert\n", false},
    {"missing fragment file", "good.vert", kGoodVertex, "absent.frag", nullptr,
     "failed to open shader file: %DIR%/absent.frag\n", false},
    {"vertex compile error", "bad.vert", kBrokenSource, "good.frag", kGoodFragment, "Failed to compile shader\n",
     true},
    {"fragment compile error", "good.vert", kGoodVertex, "bad.frag", kBrokenSource, "Failed to compile shader\n",
     true},
    {"link error", "good.vert", kGoodVertex, "unlinkable.frag", kUnlinkableFragment,
     "failed to link shader program: \n", true},
};

TEST_F(ShaderTest, EachBuildFailurePrintsItsTextAndExitsWithMinusOne) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // A null source writes no file, but its name is still passed on below, so the constructor
        // is given a path that does not exist.
        if (c.vertexSource) writeTextFile(dir.file(c.vertexName), c.vertexSource);
        if (c.fragmentSource) writeTextFile(dir.file(c.fragmentName), c.fragmentSource);
        writeTextFile(dir.file("vertex-name"), c.vertexName);
        writeTextFile(dir.file("fragment-name"), c.fragmentName);

        const FatalResult result = runFatalCase("shader.pair", dir.path());
        // An exit status keeps only its low 8 bits, so -1 arrives as 255.
        EXPECT_EQ(result.exitCode, 255);
        std::string expected = c.firstLine;
        if (const size_t at = expected.find("%DIR%"); at != std::string::npos) {
            // Replaces the 5 characters of the placeholder. Compile and link messages have none,
            // so find gives npos and the text stays as it is.
            expected.replace(at, 5, dir.path());
        }
        if (!c.hasLog) {
            // Without a log the whole output is known, so anything printed before or after the
            // message fails the comparison.
            EXPECT_EQ(result.output, expected);
            continue;
        }
        // The message, then the driver's log as it comes, then one line end.
        ASSERT_EQ(result.output.compare(0, expected.size(), expected), 0) << result.output;
        const std::string log = result.output.substr(expected.size());
        // At least one character of log plus the final line end; this also makes the call to back
        // valid.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.back(), '\n');
        EXPECT_NE(log.find("error"), std::string::npos) << "the driver's log is printed: " << log;
        EXPECT_EQ(result.output.find("failed to open"), std::string::npos);
    }
}

// Saves and restores the process-wide records the shader set reads and fills.
class ShaderSetTest : public GlTest {
protected:
    // The old pointers are saved before the fixture's own world, camera and sun take their place.
    // They must be in place before a test calls loadShaderSet, whose shaders point to this sun and
    // camera.
    void SetUp() override {
        GlTest::SetUp();
        savedWorld_ = gWorld;
        savedCamera_ = gCamera;
        savedSun_ = gSunLight;
        gWorld = &world_;
        world_.lights_.push_back(&sun_);
        gSunLight = &sun_;
        gCamera = &camera_;
        // Starts each test with default slots, so a slot the loader failed to fill cannot pass by
        // keeping a pointer from earlier.
        gShaderSet = ShaderSet{};
    }
    void TearDown() override {
        glUseProgram(0);  // a current program would only be flagged for deletion
        // The glyphs are released through the text shader, so this has to precede
        // destroyShaderSet. The test for null covers tests that have already destroyed the set, or
        // never loaded it.
        if (gShaderSet.text) releaseGlyphs(*gShaderSet.text);
        destroyShaderSet();
        // Members are destroyed in reverse order, sun_ before world_, so the list is emptied first
        // and never holds a dangling pointer.
        world_.lights_.clear();
        gWorld = savedWorld_;
        gCamera = savedCamera_;
        gSunLight = savedSun_;
        GlTest::TearDown();
    }

    DirectionalLight* savedSun_ = nullptr;
    World world_;
    DirectionalLight sun_{"sun"};
    Camera camera_{800.0f, 600.0f, glm::mat4(1.0f)};
    World* savedWorld_ = nullptr;
    Camera* savedCamera_ = nullptr;
};

// Pairs each slot with the name its shader must carry, in loading order. The aliases sceneObject
// and gripAimed are left out because they own no program. The pointers are copies, so the list
// must not be used after the set is destroyed.
std::vector<std::pair<const char*, Shader*>> ownedSlots() {
    const ShaderSet& s = gShaderSet;
    return {{"simpleOrange", s.simpleOrange},
            {"simpleBlue", s.simpleBlue},
            {"simpleTexture", s.simpleTexture},
            {"simpleTextureQuad", s.simpleTextureQuad},
            {"simpleWhite", s.simpleWhite},
            {"phong", s.phong},
            {"simpleTransparent", s.simpleTransparent},
            {"textShader", s.text},
            {"simpleDepthMap", s.simpleDepthMap},
            {"textureToQuadDepth", s.textureToQuadDepth},
            {"textureToQuadDepthPerspective", s.textureToQuadDepthPerspective},
            {"phongShadow", s.phongShadow},
            {"phongShadowBloom", s.phongShadowBloom},
            {"gaussBlur", s.gaussBlurBloom},
            {"gaussBlur", s.gaussBlurDepthOfField},
            {"bloomCombine", s.bloomCombine},
            {"motionBlur", s.motionBlur},
            {"motionBlurDirectional", s.motionBlurDirectional},
            {"depthOfField", s.depthOfField},
            {"depthOfFieldCombine", s.depthOfFieldCombine}};
}

TEST_F(ShaderSetTest, FillsEverySlotWithItsOwnProgramAndTheAliases) {
    CoutCapture capture;
    loadShaderSet();
    EXPECT_EQ(capture.text(), "") << "a complete asset tree loads silently";

    // A set drops duplicates, so its size reaches 20 only if no two slots share a program. The two
    // gaussBlur slots have equal names but must still differ here.
    std::set<GLuint> programs;
    for (const auto& [name, shader] : ownedSlots()) {
        SCOPED_TRACE(name);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->name, name);
        EXPECT_NE(shader->program, 0u);
        programs.insert(shader->program);
        const bool isText = shader == gShaderSet.text;
        // The text shader is the exception: it is built without a light and a camera, while the
        // others share this fixture's.
        EXPECT_EQ(shader->light, isText ? nullptr : &sun_);
        EXPECT_EQ(shader->camera, isText ? nullptr : &camera_);
    }
    EXPECT_EQ(programs.size(), 20u) << "twenty distinct programs, two of them gaussBlur";
    EXPECT_NE(gShaderSet.gaussBlurBloom, gShaderSet.gaussBlurDepthOfField);
    EXPECT_EQ(gShaderSet.sceneObject, gShaderSet.phongShadowBloom);
    EXPECT_EQ(gShaderSet.gripAimed, gShaderSet.simpleOrange);
    EXPECT_EQ(gShaderSet.text->fontPath, "cliffhop/fonts/Roboto-Black.ttf");
    EXPECT_EQ(gShaderSet.text->characters.size(), 128u);

    glUseProgram(0);  // a current program would only be flagged for deletion
    releaseGlyphs(*gShaderSet.text);
    destroyShaderSet();
    // The program names were copied out earlier, since the Shader objects that held them no longer
    // exist.
    for (GLuint program : programs) {
        EXPECT_EQ(glIsProgram(program), GL_FALSE);
    }
    EXPECT_EQ(gShaderSet.sceneObject, nullptr);
    EXPECT_EQ(gShaderSet.text, nullptr);
}

// Every uniform a user sets must be active in the program, or the set is silently lost.
TEST_F(ShaderSetTest, EachProgramDeclaresTheUniformsItsUsersSet) {
    loadShaderSet();
    const ShaderSet& s = gShaderSet;
    const std::vector<const char*> meshDraw = {"modelMatrix", "viewMatrix", "projectionMatrix"};
    // What a lit draw needs beyond the mesh list: the material, the light, the eye position and
    // the inverse matrix. The draw uploads directionalLight.position as well, but this list does
    // not require it.
    const std::vector<const char*> litDraw = {
        "modelMatrix", "inverseModelMatrix", "viewMatrix", "projectionMatrix", "cameraPosition",
        "material.texture_diffuse1", "material.texture_specular1", "material.shininess",
        "material.diffuseColor", "material.specularColor", "hasTexture", "directionalLight.ambient",
        "directionalLight.diffuse", "directionalLight.specular", "directionalLight.color",
        "directionalLight.direction"};
    // A program may appear in several rows, one per kind of use, as phongShadowBloom does for its
    // lit draw and its shadow inputs; the label tells which use lacks a name.
    struct Contract {
        const char* label;
        const Shader* shader;
        std::vector<const char*> uniforms;
    };
    std::vector<Contract> contracts = {
        {"phongShadowBloom", s.phongShadowBloom, litDraw},
        {"phongShadowBloom shadow", s.phongShadowBloom, {"shadowMap", "toLightSpaceMatrix"}},
        {"phongShadow", s.phongShadow, litDraw},
        {"phong", s.phong, litDraw},
        {"simpleOrange", s.simpleOrange, meshDraw},
        {"simpleBlue", s.simpleBlue, meshDraw},
        {"simpleWhite", s.simpleWhite, meshDraw},
        {"simpleTransparent (drawn on the screen)", s.simpleTransparent, {"modelMatrix"}},
        {"simpleTexture", s.simpleTexture, meshDraw},
        {"text", s.text, {"projection", "textColor", "text"}},
        {"simpleDepthMap", s.simpleDepthMap, {"toLightSpaceMatrix", "modelMatrix"}},
        {"textureToQuadDepth", s.textureToQuadDepth, {"depthMap"}},
        {"gaussBlur (bloom)", s.gaussBlurBloom, {"image", "isHorizontalPass"}},
        {"gaussBlur (depth of field)", s.gaussBlurDepthOfField, {"image", "isHorizontalPass"}},
        {"bloomCombine", s.bloomCombine,
         {"renderedSceneTexture", "bloomBluredTexture", "isEnabledBloom", "exposure", "gamma"}},
        {"motionBlur", s.motionBlur, {"frame0", "frame1", "frame2", "frame3", "frame4", "amountOfFrames"}},
        {"depthOfField", s.depthOfField, {"nearPlane", "farPlane", "renderedSceneTexture", "depthTexture"}},
        {"depthOfFieldCombine", s.depthOfFieldCombine, {"nearSharpTexture", "farBlurredTexture"}},
    };
    for (const Contract& c : contracts) {
        for (const char* uniform : c.uniforms) {
            // The location is -1 both for a name the sources do not declare and for one the
            // compiler dropped as unused. An expectation, not an assertion, lets one run report
            // all missing names.
            EXPECT_NE(glGetUniformLocation(c.shader->program, uniform), -1) << c.label << " lacks " << uniform;
        }
    }
}

TEST_F(ShaderSetTest, AMissingShaderDirectoryStopsAtTheFirstVertexFile) {
    TempDir dir;  // an empty working directory: no cliffhop/ at all
    const FatalResult result = runFatalCase("shaderSet.load", dir.path());
    EXPECT_EQ(result.exitCode, 255);
    // The path is relative because the child resolves it against its working directory. A single
    // line in the output shows that the loader ended at the first file of slot 1.
    EXPECT_EQ(result.output, "failed to open shader file: cliffhop/shader-files/simpleOrange.vert\n");
}

// Works on a copy of the asset tree, so the broken shader never touches the project's own files.
TEST_F(ShaderSetTest, ABrokenGaussBlurStopsAtItsFirstSlot) {
    namespace fs = std::filesystem;
    TempDir dir;
    // The tests have to run from the project's root, because the asset folders are found relative
    // to it.
    const fs::path project = fs::current_path();
    // fs::copy does not create missing parent directories, so the path above both copies must
    // exist first. The fonts come along because the text shader in slot 8 is loaded before the
    // loader gets to gaussBlur.
    fs::create_directories(dir.file("cliffhop/shader-files"));
    fs::copy(project / "cliffhop/fonts", dir.file("cliffhop/fonts"), fs::copy_options::recursive);
    fs::copy(project / "cliffhop/shader-files", dir.file("cliffhop/shader-files"), fs::copy_options::recursive);
    fs::remove(dir.file("cliffhop/shader-files/gaussBlur.frag"));
    writeTextFile(dir.file("cliffhop/shader-files/gaussBlur.frag"), kBrokenSource);
    // Had a slot after 14 been attempted, the missing file of slot 16 would show in the output.
    fs::remove(dir.file("cliffhop/shader-files/bloomCombine.vert"));

    const FatalResult result = runFatalCase("shaderSet.load", dir.path());
    EXPECT_EQ(result.exitCode, 255);
    const std::string head = "Failed to compile shader\n";
    // Only the start is fixed text; the driver's log follows it and differs between drivers.
    ASSERT_EQ(result.output.compare(0, head.size(), head), 0) << result.output;
    EXPECT_EQ(result.output.find("failed to open"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("error"), std::string::npos) << result.output;
}

}  // namespace
