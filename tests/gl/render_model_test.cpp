// Model import on small COLLADA files written by the test, and the material draw protocol read
// back from the program: sampler units, material and light values, matrices, texture units reset.
#include "gl/render_support.h"

#include <GL/glew.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <glm/gtc/type_ptr.hpp>

#include "core/AppSettings.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"

namespace {

// The writeImage callbacks below ignore their coordinates and return this one value, so each test
// image is a single flat, opaque colour.
Rgba solid(unsigned char r, unsigned char g, unsigned char b) {
    return Rgba{r, g, b, 255};
}

// Tests write their input into dir_, import it through load, and then inspect the model and the
// text in printed_. Locals of a test body are destroyed before the fixture's members, so standIn_
// outlives each object that was built with a pointer to it.
class ModelTest : public GlTest {
protected:
    // Loads a model from the temporary directory, keeping what it printed.
    std::unique_ptr<GameObject> load(const std::string& file) {
        // The capture has to exist before the import starts and be read before it goes out of
        // scope. Each call overwrites printed_, so a test that compares two loads must copy the
        // first text.
        CoutCapture capture;
        auto object = makeModelObject(&standIn_, dir_.file(file));
        printed_ = capture.text();
        return object;
    }
    // Dereferences the component and the model unchecked, so the object must have both. The result
    // refers into the object, which the caller has to keep alive while using it.
    static Model& modelOf(const std::unique_ptr<GameObject>& object) {
        return *object->getRenderComponent()->model;
    }

    TempDir dir_;
    Shader standIn_{"stand-in"};
    std::string printed_;
};

TEST_F(ModelTest, MeshesFollowTheNodeWalkDepthFirst) {
    // The library lists C, B, A; the nodes instance A, then (in a child) B, then C and A again.
    // A geometry instanced twice is one scene mesh, so only the node walk yields four meshes.
    writeCollada(dir_.file("order.dae"), {{"grey", "", "", glm::vec3(0.5f), glm::vec3(0.0f)}},
                 {triangleAt("C", "grey", {20, 0, 0}), triangleAt("B", "grey", {10, 0, 0}),
                  triangleAt("A", "grey", {0, 0, 0})},
                 {{"first", {"A"}, {{"child", {"B"}, {}}}}, {"second", {"C", "A"}, {}}});
    // The expected walk is A, then B in the child of the first node, then C and A from the second
    // node. Library order would give C, B, A instead.
    auto object = load("order.dae");
    const Model& model = modelOf(object);
    // The grey material names no image, so not even a success message may appear.
    EXPECT_EQ(printed_, "");
    EXPECT_EQ(model.directory, dir_.path());
    ASSERT_EQ(model.meshes.size(), 4u);
    // Each triangle's x offset identifies its geometry: A is at 0, B at 10, C at 20, and the last
    // 0 is A's second instance.
    const float expectedX[] = {0, 10, 20, 0};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Mesh& mesh = model.meshes[i];
        ASSERT_EQ(mesh.vertices.size(), 3u);
        EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, expectedX[i]);
        // Indices start at 0 again in each mesh; they count within that mesh's own vertices and
        // not across the model.
        EXPECT_EQ(mesh.indices, (std::vector<unsigned int>{0, 1, 2}));
        EXPECT_EQ(mesh.component, object->getRenderComponent());
        EXPECT_TRUE(mesh.textures.empty());
    }
}

TEST_F(ModelTest, TexturesAreLoadedOncePerFileAndKeepTheirFirstRole) {
    writeImage(dir_.file("shared.png"), 2, 2, 24, [](int, int) { return solid(200, 10, 10); });
    writeImage(dir_.file("other.png"), 2, 2, 24, [](int, int) { return solid(10, 200, 10); });
    writeImage(dir_.file("shiny.png"), 2, 2, 24, [](int, int) { return solid(10, 10, 200); });
    // shared.png appears in two roles: as the diffuse map of the first material and as the
    // specular map of the second. The third material has a specular map only.
    writeCollada(dir_.file("textured.dae"),
                 {{"first", "shared.png", "", glm::vec3(0.0f), glm::vec3(0.0f)},
                  {"second", "other.png", "shared.png", glm::vec3(0.0f), glm::vec3(0.0f)},
                  {"third", "", "shiny.png", glm::vec3(0.5f), glm::vec3(0.0f)}},
                 {triangleAt("g1", "first", {0, 0, 0}), triangleAt("g2", "second", {1, 0, 0}),
                  triangleAt("g3", "third", {2, 0, 0})},
                 {{"n", {"g1", "g2", "g3"}, {}}});
    auto object = load("textured.dae");
    const Model& model = modelOf(object);
    // The whole text is compared, so a second load of shared.png would add a line and fail. The
    // order follows the meshes: shared for g1, other for g2, whose specular map is already loaded,
    // then shiny for g3.
    EXPECT_EQ(printed_, "successfully loaded image: " + dir_.file("shared.png") + "\n" +
                            "successfully loaded image: " + dir_.file("other.png") + "\n" +
                            "successfully loaded image: " + dir_.file("shiny.png") + "\n");
    ASSERT_EQ(model.texturesLoaded.size(), 3u);
    // The record keeps the path as the document spells it, relative to the model's directory,
    // while the messages above show the joined path.
    EXPECT_STREQ(model.texturesLoaded[0].path.C_Str(), "shared.png");
    EXPECT_STREQ(model.texturesLoaded[1].path.C_Str(), "other.png");
    EXPECT_STREQ(model.texturesLoaded[2].path.C_Str(), "shiny.png");

    ASSERT_EQ(model.meshes.size(), 3u);
    const std::vector<Texture>& first = model.meshes[0].textures;
    const std::vector<Texture>& second = model.meshes[1].textures;
    const std::vector<Texture>& third = model.meshes[2].textures;
    // These sizes are asserted, not just expected, because the lines below index into the vectors.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 2u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(first[0].type, "texture_diffuse");
    EXPECT_EQ(second[0].type, "texture_diffuse");
    EXPECT_EQ(second[0].id, model.texturesLoaded[1].id);
    // Named as a specular map here, but the file was first loaded as a diffuse map.
    EXPECT_EQ(second[1].id, first[0].id);
    EXPECT_EQ(second[1].type, "texture_diffuse");
    EXPECT_EQ(third[0].type, "texture_specular");
    // Guards the checks above: if all files shared one id, the comparison that proves reuse would
    // pass without meaning anything.
    EXPECT_NE(first[0].id, second[0].id);
}

// Diffuse and specular colour are held once per model, so each processed mesh replaces what the
// one before it stored.
TEST_F(ModelTest, TheModelKeepsTheColoursOfTheLastMeshProcessed) {
    const ColladaMaterial red{"red", "", "", {1.0f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.3f}};
    const ColladaMaterial green{"green", "", "", {0.0f, 1.0f, 0.0f}, {0.4f, 0.5f, 0.6f}};
    struct Case {
        std::vector<std::string> nodeOrder;
        ColladaMaterial last;
    };
    // Both cases list the materials as red, green, and only the node order changes. With {"g",
    // "r"} red must win although green is last in the library, so mesh order decides and not
    // material order.
    const Case cases[] = {{{"r", "g"}, green}, {{"g", "r"}, red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.id);
        writeCollada(dir_.file("colours.dae"), {red, green},
                     {triangleAt("r", "red", {0, 0, 0}), triangleAt("g", "green", {1, 0, 0})},
                     {{"n", c.nodeOrder, {}}});
        // The second pass rewrites the same file name, so this load has to read the file again;
        // colours kept from an earlier import under that path would fail the case.
        auto object = load("colours.dae");
        const Model& model = modelOf(object);
        ASSERT_EQ(model.meshes.size(), 2u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(model.diffuseColor[k], c.last.diffuseColor[k]);
            EXPECT_FLOAT_EQ(model.specularColor[k], c.last.specularColor[k]);
        }
    }
}

// With only positions in the file, the importer has to supply the other two attributes, since the
// vertex layout always has room for them.
TEST_F(ModelTest, AMeshWithoutTextureCoordinatesOrNormalsGetsZeroCoordinatesAndGeneratedNormals) {
    ColladaGeometry bare = triangleAt("bare", "grey", {0, 0, 0});
    bare.uvs.clear();
    bare.normals.clear();
    writeCollada(dir_.file("bare.dae"), {{"grey", "", "", glm::vec3(0.5f), glm::vec3(0.0f)}}, {bare},
                 {{"n", {"bare"}, {}}});
    auto object = load("bare.dae");
    const Model& model = modelOf(object);
    ASSERT_EQ(model.meshes.size(), 1u);
    for (const Vertex& v : model.meshes[0].vertices) {
        EXPECT_EQ(v.texCoords, glm::vec2(0.0f));
        // The edges from the first corner are (1, 0, 0) and (0, 1, 0), whose cross product is (0,
        // 0, 1). The normal is computed and not read, hence the tolerance.
        EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f) << "a counter-clockwise triangle in the xy plane faces +z";
    }
}

// A vertex is 3 position floats, 3 normal floats and 2 texture coordinates: 8 floats of 4 bytes
// make the 32-byte stride. The test checks both the bytes in the buffer and the attribute layout
// that describes them.
TEST_F(ModelTest, TheVertexBufferHoldsInterleaved32ByteVertices) {
    writeCollada(dir_.file("one.dae"), {{"grey", "", "", glm::vec3(0.5f), glm::vec3(0.0f)}},
                 {triangleAt("t", "grey", {3, 4, 5})}, {{"n", {"t"}, {}}});
    auto object = load("one.dae");
    const Mesh& mesh = modelOf(object).meshes.at(0);

    // Three vertices of 8 floats are 24 floats, or 96 bytes. The read below must stay within the
    // buffer's size, or GL reports an error and copies nothing.
    std::vector<float> uploaded(3 * 8);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uploaded.size() * sizeof(float)), uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Eight values per vertex: the first is position 3, 4, 5, normal 0, 0, 1 and coordinates 0, 0.
    // Small whole numbers are exact in a float, so plain equality works.
    const std::vector<float> expected = {3, 4, 5, 0, 0, 1, 0, 0, 4, 4, 5, 0, 0, 1, 1, 0, 3, 5, 5, 0, 0, 1, 0, 1};
    EXPECT_EQ(uploaded, expected);

    // Attribute settings belong to the vertex array object, so it has to be bound for the queries
    // below to see this mesh's layout.
    glBindVertexArray(mesh.vao);
    const GLint sizes[] = {3, 3, 2};
    // Byte offsets within one vertex: the normal follows 3 floats at 12, the coordinates follow 6
    // floats at 24.
    const GLintptr offsets[] = {0, 12, 24};
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        SCOPED_TRACE(attribute);
        GLint enabled = 0, size = 0, stride = 0, buffer = 0;
        void* offset = nullptr;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_EQ(enabled, GL_TRUE);
        EXPECT_EQ(size, sizes[attribute]);
        EXPECT_EQ(stride, 32);
        // The vertex array recorded this buffer when the attribute pointer was set, so the result
        // does not depend on GL_ARRAY_BUFFER, which was unbound above.
        EXPECT_EQ(static_cast<GLuint>(buffer), mesh.vbo);
        EXPECT_EQ(reinterpret_cast<GLintptr>(offset), offsets[attribute]);
    }
    // The element buffer binding is also part of the vertex array's state, so it must be queried
    // before the array is unbound.
    GLint elements = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
    EXPECT_EQ(static_cast<GLuint>(elements), mesh.ebo);
    glBindVertexArray(0);
}

TEST_F(ModelTest, TwoModelsOfOneFileHoldSeparateGlObjects) {
    writeImage(dir_.file("skin.png"), 2, 2, 24, [](int, int) { return solid(90, 90, 90); });
    writeCollada(dir_.file("twice.dae"), {{"skin", "skin.png", "", glm::vec3(0.0f), glm::vec3(0.0f)}},
                 {triangleAt("t", "skin", {0, 0, 0})}, {{"n", {"t"}, {}}});
    auto first = load("twice.dae");
    // Copied here because the next load overwrites printed_.
    const std::string firstPrinted = printed_;
    auto second = load("twice.dae");
    EXPECT_EQ(printed_, firstPrinted) << "each model loads (and reports) its own image";
    const Mesh& a = modelOf(first).meshes.at(0);
    const Mesh& b = modelOf(second).meshes.at(0);
    // Comparing names means something only because both objects are still alive; GL may hand out a
    // deleted name again.
    EXPECT_NE(a.vao, b.vao);
    EXPECT_NE(a.vbo, b.vbo);
    EXPECT_NE(a.ebo, b.ebo);
    EXPECT_NE(a.textures.at(0).id, b.textures.at(0).id);
}

TEST_F(ModelTest, AMissingModelPrintsTheImporterErrorAndDrawsNothing) {
    const std::string path = dir_.file("absent.dae");
    // Asks the library itself for its message on the same path, so the test does not pin the
    // importer's wording, only the prefix and the line end added around it.
    Assimp::Importer reference;
    reference.ReadFile(path, aiProcess_Triangulate | aiProcess_GenNormals);
    const std::string expected = std::string("ERROR::ASSIMP:: ") + reference.GetErrorString() + "\n";

    auto object = load("absent.dae");
    EXPECT_EQ(printed_, expected);
    // The previous check would also pass if the importer gave an empty reason on both sides. Being
    // longer than the bare prefix and line end rules that out.
    EXPECT_NE(printed_.size(), std::string("ERROR::ASSIMP:: \n").size()) << "the importer says why";
    const Model& model = modelOf(object);
    EXPECT_TRUE(model.meshes.empty());
    EXPECT_TRUE(model.texturesLoaded.empty());

    // Drawing an empty model issues no GL call at all: the current program stays.
    auto probe = gameShader("simpleWhite");
    glUseProgram(probe->program);
    // The draw gets a different program from the current one, so a glUseProgram inside it would
    // show up as a changed binding.
    auto other = gameShader("simpleOrange");
    object->getRenderComponent()->draw(other.get(), false);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), probe->program);
    // Unbinds the program before the locals are destroyed, because GL only flags a current program
    // for deletion.
    glUseProgram(0);
}

TEST_F(ModelTest, AComponentWithoutAModelDrawsNothing) {
    GameObject owner(&standIn_, "bare", "");
    RenderComponent component(&owner);
    EXPECT_FALSE(component.hasModel());
    glUseProgram(0);
    auto shader = gameShader("simpleWhite");
    component.draw(shader.get(), false);
    // Starts at -1, which no query returns for a program, so a query that wrote nothing could not
    // pass for the expected 0.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

// A program in which every uniform of the draw protocol is active. Output 0 shows which texture
// each sampler reads (diffuse 1 in red, diffuse 2 in green, specular 1 in blue); output 1 keeps
// everything else alive. The vertex stage passes positions through unchanged.
const char* const kProbeVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoords;
uniform mat4 modelMatrix;
uniform mat4 inverseModelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
uniform vec3 cameraPosition;
out vec4 everything;
out vec2 uv;
void main() {
    everything = projectionMatrix * viewMatrix * modelMatrix * inverseModelMatrix *
                 vec4(cameraPosition + normal, 1.0);
    uv = texCoords;
    gl_Position = vec4(position, 1.0);
}
)";
// A uniform that reaches no output may be dropped by the compiler and then has no location. The
// sum in rest therefore touches each material and light field; its value is never compared, only
// the samplers output is.
const char* const kProbeFragment = R"(#version 330 core
struct Material {
    sampler2D texture_diffuse1;
    sampler2D texture_diffuse2;
    sampler2D texture_specular1;
    float shininess;
    vec3 diffuseColor;
    vec3 specularColor;
};
struct DirectionalLight {
    vec3 ambient; vec3 diffuse; vec3 specular; vec3 color; vec3 position; vec3 direction;
};
uniform Material material;
uniform DirectionalLight directionalLight;
uniform int hasTexture;
in vec4 everything;
in vec2 uv;
layout(location = 0) out vec4 samplers;
layout(location = 1) out vec4 rest;
void main() {
    samplers = vec4(texture(material.texture_diffuse1, uv).r, texture(material.texture_diffuse2, uv).g,
                    texture(material.texture_specular1, uv).b, 1.0);
    rest = everything + vec4(material.shininess + float(hasTexture)) +
           vec4(material.diffuseColor + material.specularColor + directionalLight.ambient +
                directionalLight.diffuse + directionalLight.specular + directionalLight.color +
                directionalLight.position + directionalLight.direction, 0.0);
}
)";

// Draws one imported triangle with the probe program into a small offscreen framebuffer, so that a
// test can read back both the uniforms and the resulting pixels.
class DrawProtocolTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        writeTextFile(dir_.file("probe.vert"), kProbeVertex);
        writeTextFile(dir_.file("probe.frag"), kProbeFragment);
        camera_.position = {1.0f, 2.0f, 3.0f};
        camera_.yaw = -60.0f;
        camera_.pitch = 10.0f;
        camera_.updateVectors();
        // No two components of the light's colour fields are equal, so a field uploaded under the
        // wrong name or with swapped channels cannot match by chance.
        light_.ambient = {0.11f, 0.12f, 0.13f};
        light_.diffuse = {0.21f, 0.22f, 0.23f};
        light_.specular = {0.31f, 0.32f, 0.33f};
        light_.color = {0.41f, 0.42f, 0.43f};
        light_.position = {5.0f, 6.0f, -7.0f};
        light_.direction = {-0.6f, -0.8f, 0.0f};
        // The shader keeps the addresses of light_ and camera_, which are members and stay valid
        // until after TearDown has reset probe_.
        probe_ = std::make_unique<Shader>(dir_.file("probe.vert"), dir_.file("probe.frag"), &light_, &camera_, "probe");

        // One triangle that covers the whole viewport.
        ColladaGeometry cover;
        cover.id = "cover";
        cover.material = "grey";
        // The long edge runs along x + y = 2 and touches only the corner (1, 1), so the square
        // from -1 to 1 is covered without a seam. The probe's vertex stage uses these positions
        // directly as clip coordinates.
        cover.positions = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
        cover.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        // All corners share the centre coordinate, so each fragment samples the middle of a map
        // and wrapping plays no part.
        cover.uvs = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        writeCollada(dir_.file("cover.dae"), {{"grey", "", "", glm::vec3(0.5f), glm::vec3(0.0f)}}, {cover},
                     {{"n", {"cover"}, {}}});
        object_ = load("cover.dae");
        // Moves the matrices away from identity, so that the model matrix and its inverse differ
        // and cannot be confused. Coverage is unaffected, since the probe ignores the matrices for
        // gl_Position.
        object_->translate({5.0f, 6.0f, 7.0f});
        object_->rotate(30.0f, 'y');
        object_->scale({2.0f, 3.0f, 4.0f});
        model_ = &modelOf(object_);
        // Replaces the imported grey and black with values that differ per channel; the draw must
        // upload what the model holds at that moment.
        model_->diffuseColor = {0.7f, 0.6f, 0.5f};
        model_->specularColor = {0.25f, 0.35f, 0.45f};

        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenTextures(2, targets_);
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, targets_[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, targets_[i], 0);
        }
        // The draw test expects units 0 to 2 to have no texture bound, also in the cases that use
        // none, so the target must not stay bound here.
        glBindTexture(GL_TEXTURE_2D, 0);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        // A new framebuffer object writes only to its first colour attachment; the second output
        // needs this list.
        glDrawBuffers(2, buffers);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, 4, 4);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
    // The program is unbound first so that destroying the probe deletes it at once. Object and
    // probe are reset by hand because as members they would otherwise live on past the base
    // class's teardown.
    void TearDown() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(2, targets_);
        glViewport(0, 0, 800, 600);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        object_.reset();
        probe_.reset();
        ModelTest::TearDown();
    }

    // Reads from the named program, which need not be current. An inactive name has location -1
    // and leaves the initial 0 in place, so ask only for uniforms the probe keeps active; the same
    // holds for the two readers below.
    GLint uniformInt(const char* name) const {
        GLint value = 0;
        glGetUniformiv(probe_->program, glGetUniformLocation(probe_->program, name), &value);
        return value;
    }
    glm::vec3 uniformVec3(const char* name) const {
        glm::vec3 value(0.0f);
        glGetUniformfv(probe_->program, glGetUniformLocation(probe_->program, name), glm::value_ptr(value));
        return value;
    }
    glm::mat4 uniformMat4(const char* name) const {
        glm::mat4 value(0.0f);
        glGetUniformfv(probe_->program, glGetUniformLocation(probe_->program, name), glm::value_ptr(value));
        return value;
    }

    Camera camera_{800.0f, 600.0f, makeProjection(800, 600)};
    DirectionalLight light_{"sun"};
    std::unique_ptr<Shader> probe_;
    std::unique_ptr<GameObject> object_;
    // Points into object_ without owning the model, so it is valid only from the load in SetUp
    // until object_ is reset.
    Model* model_ = nullptr;
    GLuint fbo_ = 0;
    GLuint targets_[2] = {0, 0};
};

// Each case first fills the uniforms with values the draw would not choose, then draws, then
// checks which were replaced and which were left alone.
TEST_F(DrawProtocolTest, UploadsEveryValueByNameAndResetsTheUnitsItUsed) {
    const unsigned char red[] = {0, 0, 200, 255};    // BGRA
    const unsigned char green[] = {0, 150, 0, 255};  // BGRA
    const unsigned char blue[] = {100, 0, 0, 255};   // BGRA
    // Maps take units in list order and names numbered per type: the two diffuse maps become
    // texture_diffuse1 on unit 0 and texture_diffuse2 on unit 1, the specular map
    // texture_specular1 on unit 2.
    const std::vector<Texture> threeMaps = {{createTexture2D(red, 1, 1), "texture_diffuse", aiString("r.png")},
                                            {createTexture2D(green, 1, 1), "texture_diffuse", aiString("g.png")},
                                            {createTexture2D(blue, 1, 1), "texture_specular", aiString("b.png")}};
    const glm::mat4 sentinelView(9.0f);
    const glm::vec3 sentinelEye(9.0f, 8.0f, 7.0f);
    struct Case {
        const char* label;
        std::vector<Texture> textures;
        bool skipView;
    };
    const Case cases[] = {{"two diffuse maps and a specular map", threeMaps, false},
                          {"no textures", {}, false},
                          {"no textures, view kept", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The last case leaves the mesh with an empty list. The ids stay in threeMaps, and the
        // loop at the end deletes them once.
        model_->meshes.at(0).textures = c.textures;
        glUseProgram(probe_->program);
        for (const char* sampler : {"material.texture_diffuse1", "material.texture_diffuse2", "material.texture_specular1"}) {
            // Uniform values persist in a program between draws, so they are set again for each
            // case. Unit 7 is one the draw never picks here; a sampler still at 7 was not touched.
            glUniform1i(glGetUniformLocation(probe_->program, sampler), 7);
        }
        glUniform1i(glGetUniformLocation(probe_->program, "hasTexture"), -5);
        glUniformMatrix4fv(glGetUniformLocation(probe_->program, "viewMatrix"), 1, GL_FALSE, glm::value_ptr(sentinelView));
        glUniform3fv(glGetUniformLocation(probe_->program, "cameraPosition"), 1, glm::value_ptr(sentinelEye));
        // The uniform calls above needed the program current, but the draw has to make it current
        // by itself.
        glUseProgram(0);
        // Unit 5 lies outside the units used, which tells a draw that never switched units from
        // one that ended on unit 2.
        glActiveTexture(GL_TEXTURE5);
        glClear(GL_COLOR_BUFFER_BIT);

        object_->getRenderComponent()->draw(probe_.get(), c.skipView);

        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(static_cast<GLuint>(current), probe_->program);
        const bool textured = !c.textures.empty();
        EXPECT_EQ(uniformInt("material.texture_diffuse1"), textured ? 0 : 7);
        EXPECT_EQ(uniformInt("material.texture_diffuse2"), textured ? 1 : 7);
        EXPECT_EQ(uniformInt("material.texture_specular1"), textured ? 2 : 7);
        EXPECT_EQ(uniformInt("hasTexture"), textured ? 1 : 0);
        GLfloat shininess = 0.0f;
        glGetUniformfv(probe_->program, glGetUniformLocation(probe_->program, "material.shininess"), &shininess);
        EXPECT_EQ(shininess, 16.0f);
        EXPECT_EQ(uniformVec3("material.diffuseColor"), model_->diffuseColor);
        EXPECT_EQ(uniformVec3("material.specularColor"), model_->specularColor);
        EXPECT_EQ(uniformMat4("projectionMatrix"), camera_.projection);
        // Skipping the view leaves both the view matrix and the eye position at their earlier
        // values, while the projection above is uploaded in either case.
        EXPECT_EQ(uniformMat4("viewMatrix"), c.skipView ? sentinelView : camera_.viewMatrix());
        EXPECT_EQ(uniformVec3("cameraPosition"), c.skipView ? sentinelEye : camera_.position);
        EXPECT_EQ(uniformMat4("modelMatrix"), object_->getModelMatrix());
        EXPECT_EQ(uniformMat4("inverseModelMatrix"), object_->getInverseModelMatrix());
        EXPECT_EQ(uniformVec3("directionalLight.ambient"), light_.ambient);
        EXPECT_EQ(uniformVec3("directionalLight.diffuse"), light_.diffuse);
        EXPECT_EQ(uniformVec3("directionalLight.specular"), light_.specular);
        EXPECT_EQ(uniformVec3("directionalLight.color"), light_.color);
        EXPECT_EQ(uniformVec3("directionalLight.position"), light_.position);
        EXPECT_EQ(uniformVec3("directionalLight.direction"), light_.direction);

        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, textured ? GL_TEXTURE2 : GL_TEXTURE5) << "left at the last unit used";
        // This loop changes the active unit, so the query above has to come first.
        for (GLenum unit = 0; unit < 3; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            GLint bound = -1;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(bound, 0) << "unit " << unit;
        }
        if (textured) {
            // Each sampler read its own map during the draw: 1 x 1 textures of known colours.
            const Rgba seen = readPixels(4, 4).at(5);
            // Index 5 is column 1, row 1 of the 4 x 4 target. An 8-bit 200 is sampled as 200/255
            // and stored as 200 again, so the comparison can be exact.
            EXPECT_EQ(seen.r, 200);
            EXPECT_EQ(seen.g, 150);
            EXPECT_EQ(seen.b, 100);
        }
    }
    for (const Texture& t : threeMaps) {
        glDeleteTextures(1, &t.id);
    }
}

}  // namespace
