// F4 and F5 filtering over the world's render components: the filter table for both operations,
// the magnification filter only for sampling quality, non-model textures untouched, and the
// load-time filters of a texture loaded after a switch.
#include "gl/render_support.h"

#include <GL/glew.h>

#include "game/Controls.h"
#include "game/World.h"
#include "render/Model.h"
#include "render/Shader.h"
#include "render/TextureFiltering.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"

namespace {

// Unlike a bare query this unbinds the texture again, so reading a filter leaves GL_TEXTURE_2D at
// 0.
GLint parameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

void setFilters(GLuint texture, GLint min, GLint mag) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Builds a small world of three model objects with 2, 0 and 1 textures plus one texture outside
// it. The filtering functions take no arguments, so the tests steer them through gWorld and
// gRenderToggles, which are saved in SetUp and put back in TearDown.
class FilteringTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        savedWorld_ = gWorld;
        savedToggles_ = gRenderToggles;
        gWorld = &world_;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            writeImage(dir_.file(name), 4, 4, 24, [](int x, int y) {
                return Rgba{static_cast<unsigned char>(x * 60), static_cast<unsigned char>(y * 60), 0, 255};
            });
        }
        // One material with two images gives this model two textures; one.dae names a single image
        // and leaves the second empty, giving one.
        writeCollada(dir_.file("two.dae"),
                     {{"m1", "a.png", "b.png", glm::vec3(0.0f), glm::vec3(0.0f)}},
                     {triangleAt("t", "m1", {0, 0, 0})}, {{"n", {"t"}, {}}});
        writeCollada(dir_.file("one.dae"), {{"m2", "c.png", "", glm::vec3(0.0f), glm::vec3(0.0f)}},
                     {triangleAt("t", "m2", {0, 0, 0})}, {{"n", {"t"}, {}}});
        CoutCapture quiet;
        objects_.push_back(makeModelObject(&standIn_, dir_.file("two.dae")));
        // No file of this name is written. The model without textures sits between the other two,
        // so a loop that stopped at it would miss the last texture.
        objects_.push_back(makeModelObject(&standIn_, dir_.file("absent.dae")));  // empty model
        objects_.push_back(makeModelObject(&standIn_, dir_.file("one.dae")));
        for (const auto& object : objects_) {
            world_.renderComponents_.push_back(object->getRenderComponent());
            // Keeps the order of loading: the two textures of two.dae come first, then the one of
            // one.dae.
            for (const Texture& t : object->getRenderComponent()->model->texturesLoaded) {
                modelTextures_.push_back(t.id);
            }
        }
        // A texture no model owns, like a glyph or a render target.
        glGenTextures(1, &foreign_);
        glBindTexture(GL_TEXTURE_2D, foreign_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Rows of the table that ask for nearest filtering would change these values if the
        // texture were touched.
        setFilters(foreign_, GL_LINEAR, GL_LINEAR);
    }
    void TearDown() override {
        glDeleteTextures(1, &foreign_);
        // The list is emptied before the objects are destroyed, so it does not keep components of
        // objects that are gone.
        world_.renderComponents_.clear();
        objects_.clear();
        gWorld = savedWorld_;
        gRenderToggles = savedToggles_;
        GlTest::TearDown();
    }

    TempDir dir_;
    // Declared before objects_, which are built with its address, so it also outlives them if
    // TearDown never clears the list.
    Shader standIn_{"stand-in"};
    World world_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GLuint> modelTextures_;
    GLuint foreign_ = 0;
    World* savedWorld_ = nullptr;
    RenderToggles savedToggles_;
};

struct FilterCase {
    int mipmapMode;
    bool nearestSampling;
    GLint min;  // 0: the minification filter is left as it was
};

// The mode picks how mip levels are used and nearestSampling picks the filter within a level: mode
// 1 with nearest off gives GL_LINEAR_MIPMAP_NEAREST. The last two rows lie just outside the range
// 0 to 2 on either side.
const FilterCase kTable[] = {
    {0, false, GL_LINEAR},
    {0, true, GL_NEAREST},
    {1, false, GL_LINEAR_MIPMAP_NEAREST},
    {1, true, GL_NEAREST_MIPMAP_NEAREST},
    {2, false, GL_LINEAR_MIPMAP_LINEAR},
    {2, true, GL_NEAREST_MIPMAP_LINEAR},
    {3, false, 0},
    {-1, true, 0},
};

TEST_F(FilteringTest, SamplingQualitySetsBothFiltersOfEveryModelTexture) {
    // Without the count, an empty list would let the loops below pass with nothing checked.
    ASSERT_EQ(modelTextures_.size(), 3u);
    for (const FilterCase& c : kTable) {
        SCOPED_TRACE(testing::Message() << "mipmapMode " << c.mipmapMode << ", nearest " << c.nearestSampling);
        // The magnification filter depends on nearestSampling alone and is set even for an unknown
        // mode. For {3, false} the textures start at GL_LINEAR_MIPMAP_NEAREST and GL_NEAREST;
        // afterwards the first is unchanged and the second is GL_LINEAR.
        const GLint wantMag = c.nearestSampling ? GL_NEAREST : GL_LINEAR;
        // Start every texture from values that differ from the expected ones.
        const GLint startMin = c.min == 0 ? GL_LINEAR_MIPMAP_NEAREST : (c.min == GL_LINEAR ? GL_NEAREST : GL_LINEAR);
        const GLint startMag = c.nearestSampling ? GL_LINEAR : GL_NEAREST;
        for (GLuint t : modelTextures_) setFilters(t, startMin, startMag);

        gRenderToggles.mipmapMode = c.mipmapMode;
        gRenderToggles.nearestSampling = c.nearestSampling;
        applySamplingQuality();

        for (GLuint t : modelTextures_) {
            EXPECT_EQ(parameter(t, GL_TEXTURE_MIN_FILTER), c.min == 0 ? startMin : c.min);
            EXPECT_EQ(parameter(t, GL_TEXTURE_MAG_FILTER), wantMag);
        }
        EXPECT_EQ(parameter(foreign_, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(parameter(foreign_, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        // Checks the table function directly as well: it returns 0 for a mode without a filter,
        // the same marker the table uses.
        EXPECT_EQ(minificationFilter(c.mipmapMode, c.nearestSampling), static_cast<unsigned int>(c.min));
    }
}

TEST_F(FilteringTest, MipmapModeSetsOnlyTheMinificationFilter) {
    for (const FilterCase& c : kTable) {
        SCOPED_TRACE(testing::Message() << "mipmapMode " << c.mipmapMode << ", nearest " << c.nearestSampling);
        // The start differs from the wanted filter, so doing nothing cannot pass. For {1, true} it
        // is GL_LINEAR and must become GL_NEAREST_MIPMAP_NEAREST, while the magnification filter
        // stays GL_LINEAR although nearest sampling is on.
        const GLint startMin = c.min == 0 ? GL_LINEAR_MIPMAP_NEAREST : (c.min == GL_LINEAR ? GL_NEAREST : GL_LINEAR);
        const GLint startMag = c.nearestSampling ? GL_LINEAR : GL_NEAREST;  // must survive
        for (GLuint t : modelTextures_) setFilters(t, startMin, startMag);

        gRenderToggles.mipmapMode = c.mipmapMode;
        gRenderToggles.nearestSampling = c.nearestSampling;
        applyMipmapMode();

        for (GLuint t : modelTextures_) {
            EXPECT_EQ(parameter(t, GL_TEXTURE_MIN_FILTER), c.min == 0 ? startMin : c.min);
            EXPECT_EQ(parameter(t, GL_TEXTURE_MAG_FILTER), startMag);
        }
        EXPECT_EQ(parameter(foreign_, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    }
}

TEST_F(FilteringTest, BothOperationsLeaveNoTextureBound) {
    // A texture is bound on purpose first, so that the 0 read afterwards must come from the
    // operation itself.
    glBindTexture(GL_TEXTURE_2D, foreign_);
    applySamplingQuality();
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    glBindTexture(GL_TEXTURE_2D, foreign_);
    applyMipmapMode();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(FilteringTest, ATextureLoadedAfterASwitchHasTheLoadTimeFilters) {
    gRenderToggles.nearestSampling = true;
    gRenderToggles.mipmapMode = 0;
    applySamplingQuality();
    // Makes sure the switch took effect; otherwise the new texture's filters would say nothing
    // about loading after one.
    ASSERT_EQ(parameter(modelTextures_[0], GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    CoutCapture quiet;
    // The new object is not added to the world and no filtering function runs after it loads, so
    // its texture shows the loader's own choice: GL_NEAREST_MIPMAP_NEAREST and GL_LINEAR, where
    // the switch set GL_NEAREST for both.
    auto spawned = makeModelObject(&standIn_, dir_.file("one.dae"));
    const GLuint fresh = spawned->getRenderComponent()->model->texturesLoaded.at(0).id;
    EXPECT_EQ(parameter(fresh, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(parameter(fresh, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

}  // namespace
