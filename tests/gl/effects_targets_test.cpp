// The effect targets as GL reports them: formats, sizes, filters, attachments and completeness
// at two window sizes, and the release of every object exactly once.
#include "gl/effects_support.h"

#include <GL/glew.h>

#include <set>
#include <string>
#include <vector>

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"

namespace {

// One row of expected texture state. The label only feeds SCOPED_TRACE. The single filter is
// compared with both the minification and magnification filter, and wrap with both the S and T
// direction, so a target whose pairs differ would need more fields here.
struct TextureExpectation {
    std::string label;
    GLuint texture;
    int width;
    int height;
    GLint internalFormat;
    GLint filter;
    GLint wrap;
};

// One row per attachment point, not per framebuffer: FBOhdr_ fills three rows (two colours and
// depth), FBOdof_ two.
struct Attachment {
    std::string label;
    GLuint framebuffer;
    GLenum attachment;
    GLuint texture;
};

// Reads per-image state (size, format, component bits) of mip level 0. The texture stays bound to
// GL_TEXTURE_2D afterwards, so callers must not count on an earlier binding.
GLint textureLevelParameter(GLuint texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

// Reads state of the texture as a whole, such as filters and wrapping, which belongs to no single
// mip level. Like textureLevelParameter it leaves the texture bound.
GLint textureParameter(GLuint texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Gives the name of the object attached at that point, or 0 when nothing is attached. Framebuffer
// 0 is bound afterwards, whatever was bound before.
GLint attachedName(GLuint framebuffer, GLenum attachment) {
    GLint name = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return name;
}

// Draw buffers are part of a framebuffer's own state, so it has to be bound for the query. The
// GL_DRAW_BUFFERi constants are consecutive, hence the addition: index 1 asks for GL_DRAW_BUFFER1.
GLint drawBuffer(GLuint framebuffer, int index) {
    GLint value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetIntegerv(GL_DRAW_BUFFER0 + index, &value);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return value;
}

// The status describes whichever framebuffer is bound, so it is read before the binding goes back
// to 0.
GLenum completeness(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status;
}

// Members are constructed in declaration order. bloom has to stand before motion and dof: both get
// its address, and dof is expected to hold bloom's texture names, which exist only once bloom is
// built.
struct AllEffects {
    ShadowMap shadow;
    Bloom bloom;
    MotionBlur motion{&bloom};
    DepthOfField dof{&bloom};
};

// Pairs the live texture names with what GL should report for a w x h window. The shadow map is
// the exception: it stays 2048 x 2048 at either window size. The list has 7 + 5 + 4 = 16 rows, a
// number the test relies on for its distinctness check.
std::vector<TextureExpectation> expectedTextures(const AllEffects& e, int w, int h) {
    std::vector<TextureExpectation> list = {
        {"depthMap_", e.shadow.depthMap_, 2048, 2048, GL_DEPTH_COMPONENT, GL_NEAREST, GL_CLAMP_TO_BORDER},
        {"colorBuffersHdr_[0]", e.bloom.colorBuffersHdr_[0], w, h, GL_RGB16F, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {"colorBuffersHdr_[1]", e.bloom.colorBuffersHdr_[1], w, h, GL_RGB16F, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {"depthBufferHdr_", e.bloom.depthBufferHdr_, w, h, GL_DEPTH_COMPONENT16, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {"colorBuffersOutput_[0]", e.bloom.colorBuffersOutput_[0], w, h, GL_RGB16F, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {"colorBuffersOutput_[1]", e.bloom.colorBuffersOutput_[1], w, h, GL_RGB16F, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {"colorBufferCombined_", e.bloom.colorBufferCombined_, w, h, GL_RGB, GL_LINEAR, GL_CLAMP_TO_EDGE},
    };
    for (int i = 0; i < 5; ++i) {
        list.push_back({"colorBuffersFrames_[" + std::to_string(i) + "]", e.bloom.colorBuffersFrames_[i], w, h,
                        GL_RGB, GL_LINEAR, GL_CLAMP_TO_EDGE});
    }
    for (int i = 0; i < 2; ++i) {
        list.push_back({"colorBuffersDof_[" + std::to_string(i) + "]", e.dof.colorBuffersDof_[i], w, h, GL_RGB,
                        GL_LINEAR, GL_CLAMP_TO_EDGE});
        list.push_back({"colorBuffersBlur_[" + std::to_string(i) + "]", e.dof.colorBuffersBlur_[i], w, h, GL_RGB,
                        GL_LINEAR, GL_CLAMP_TO_EDGE});
    }
    return list;
}

// Ties each framebuffer to the textures it must write. The 11 rows here and 5 from the loop name
// each of the 16 textures of expectedTextures exactly once, so a new target needs a row in both
// lists.
std::vector<Attachment> expectedAttachments(const AllEffects& e) {
    std::vector<Attachment> list = {
        {"depthMapFBO_ depth", e.shadow.depthMapFBO_, GL_DEPTH_ATTACHMENT, e.shadow.depthMap_},
        {"FBOhdr_ colour 0", e.bloom.FBOhdr_, GL_COLOR_ATTACHMENT0, e.bloom.colorBuffersHdr_[0]},
        {"FBOhdr_ colour 1", e.bloom.FBOhdr_, GL_COLOR_ATTACHMENT1, e.bloom.colorBuffersHdr_[1]},
        {"FBOhdr_ depth", e.bloom.FBOhdr_, GL_DEPTH_ATTACHMENT, e.bloom.depthBufferHdr_},
        {"FBOoutput_[0]", e.bloom.FBOoutput_[0], GL_COLOR_ATTACHMENT0, e.bloom.colorBuffersOutput_[0]},
        {"FBOoutput_[1]", e.bloom.FBOoutput_[1], GL_COLOR_ATTACHMENT0, e.bloom.colorBuffersOutput_[1]},
        {"FBOcombined_", e.bloom.FBOcombined_, GL_COLOR_ATTACHMENT0, e.bloom.colorBufferCombined_},
        {"FBOdof_ colour 0", e.dof.FBOdof_, GL_COLOR_ATTACHMENT0, e.dof.colorBuffersDof_[0]},
        {"FBOdof_ colour 1", e.dof.FBOdof_, GL_COLOR_ATTACHMENT1, e.dof.colorBuffersDof_[1]},
        {"FBOblur_[0]", e.dof.FBOblur_[0], GL_COLOR_ATTACHMENT0, e.dof.colorBuffersBlur_[0]},
        {"FBOblur_[1]", e.dof.FBOblur_[1], GL_COLOR_ATTACHMENT0, e.dof.colorBuffersBlur_[1]},
    };
    for (int i = 0; i < 5; ++i) {
        list.push_back({"FBOframes_[" + std::to_string(i) + "]", e.bloom.FBOframes_[i], GL_COLOR_ATTACHMENT0,
                        e.bloom.colorBuffersFrames_[i]});
    }
    return list;
}

// Lists each framebuffer once, 8 + 5 = 13 in all. expectedAttachments repeats those with several
// attachments, so it could not serve for the check that the names are distinct.
std::vector<GLuint> allFramebuffers(const AllEffects& e) {
    std::vector<GLuint> list = {e.shadow.depthMapFBO_, e.bloom.FBOhdr_, e.bloom.FBOoutput_[0], e.bloom.FBOoutput_[1],
                                e.bloom.FBOcombined_, e.dof.FBOdof_, e.dof.FBOblur_[0], e.dof.FBOblur_[1]};
    list.insert(list.end(), std::begin(e.bloom.FBOframes_), std::end(e.bloom.FBOframes_));
    return list;
}

}  // namespace

// EffectsTest already supplies the gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base. The parameter is the window's width
// and height.
class EffectTargetsTest : public EffectsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(EffectTargetsTest, TexturesFramebuffersAndSettingsMatchTheWindow) {
    const auto [w, h] = GetParam();
    // The size has to be set before AllEffects is constructed: the effects take no size argument,
    // yet their targets are expected to have this one.
    setWindowSize(w, h);
    fillEffectSlotsWithPlaceholders();
    // The capture surrounds the constructors because an incomplete framebuffer is reported on
    // stdout while an effect is being built, as IncompleteTargetsAreReportedWithTheirNames shows.
    testing::internal::CaptureStdout();
    AllEffects e;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "") << "no framebuffer may be reported incomplete";

    for (const TextureExpectation& t : expectedTextures(e, w, h)) {
        SCOPED_TRACE(t.label);
        // A generated name counts as a texture only after its first bind, so this shows the
        // texture was really created. It is fatal because the helpers below bind the name and
        // would query something meaningless.
        ASSERT_TRUE(glIsTexture(t.texture));
        EXPECT_EQ(textureLevelParameter(t.texture, GL_TEXTURE_WIDTH), t.width);
        EXPECT_EQ(textureLevelParameter(t.texture, GL_TEXTURE_HEIGHT), t.height);
        EXPECT_EQ(textureLevelParameter(t.texture, GL_TEXTURE_INTERNAL_FORMAT), t.internalFormat);
        EXPECT_EQ(textureParameter(t.texture, GL_TEXTURE_MIN_FILTER), t.filter);
        EXPECT_EQ(textureParameter(t.texture, GL_TEXTURE_MAG_FILTER), t.filter);
        EXPECT_EQ(textureParameter(t.texture, GL_TEXTURE_WRAP_S), t.wrap);
        EXPECT_EQ(textureParameter(t.texture, GL_TEXTURE_WRAP_T), t.wrap);
    }
    // Float targets really hold 16-bit floats, the ring and combined targets 8-bit colour.
    EXPECT_EQ(textureLevelParameter(e.bloom.colorBuffersHdr_[1], GL_TEXTURE_RED_TYPE), GL_FLOAT);
    // The internal format is only what was asked for; the component type and size tell what the
    // driver actually stores.
    EXPECT_EQ(textureLevelParameter(e.bloom.colorBuffersHdr_[1], GL_TEXTURE_RED_SIZE), 16);
    EXPECT_EQ(textureLevelParameter(e.bloom.colorBuffersFrames_[0], GL_TEXTURE_RED_SIZE), 8);
    EXPECT_EQ(textureLevelParameter(e.bloom.depthBufferHdr_, GL_TEXTURE_DEPTH_SIZE), 16);

    // Zeros are also GL's default border, so a border that was never set fails the comparison.
    // With GL_CLAMP_TO_BORDER a lookup outside the map returns this colour, and 1.0 is the far end
    // of the depth range: nothing there lies nearer to the light.
    GLfloat border[4] = {0, 0, 0, 0};
    glBindTexture(GL_TEXTURE_2D, e.shadow.depthMap_);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(std::vector<float>(border, border + 4), std::vector<float>({1.0f, 1.0f, 1.0f, 1.0f}));

    for (const Attachment& a : expectedAttachments(e)) {
        SCOPED_TRACE(a.label);
        EXPECT_EQ(attachedName(a.framebuffer, a.attachment), static_cast<GLint>(a.texture));
    }
    // Only the targets written with two outputs draw into two attachments; the shadow target none.
    EXPECT_EQ(drawBuffer(e.bloom.FBOhdr_, 0), GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffer(e.bloom.FBOhdr_, 1), GL_COLOR_ATTACHMENT1);
    EXPECT_EQ(drawBuffer(e.dof.FBOdof_, 0), GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffer(e.dof.FBOdof_, 1), GL_COLOR_ATTACHMENT1);
    EXPECT_EQ(drawBuffer(e.shadow.depthMapFBO_, 0), GL_NONE);
    // GL_NONE is 0, so starting from -1 keeps a failed query from looking like the expected
    // answer.
    GLint readBuffer = -1;
    // The read buffer, like the draw buffers, is kept per framebuffer, so the shadow target must
    // be bound while it is queried.
    glBindFramebuffer(GL_FRAMEBUFFER, e.shadow.depthMapFBO_);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(readBuffer, GL_NONE);

    for (GLuint framebuffer : allFramebuffers(e)) {
        EXPECT_EQ(completeness(framebuffer), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE)) << "framebuffer " << framebuffer;
    }
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    // Depth of field reads bloom's combined image and depth with bloom's settings.
    EXPECT_EQ(e.dof.sceneTexture_, e.bloom.colorBufferCombined_);
    EXPECT_EQ(e.dof.depthTexture_, e.bloom.depthBufferHdr_);
    EXPECT_EQ(e.dof.blurPasses_, 10);
    EXPECT_FLOAT_EQ(e.dof.nearPlane_, 0.1f);
    EXPECT_FLOAT_EQ(e.dof.farPlane_, 1000.0f);
    EXPECT_EQ(e.bloom.width_, w);
    EXPECT_EQ(e.bloom.height_, h);
    EXPECT_EQ(e.shadow.screenWidth_, w);
    EXPECT_EQ(e.shadow.screenHeight_, h);
    EXPECT_EQ(e.bloom.currentFrame_, 0);
    // The bloom settings the game starts with.
    EXPECT_EQ(e.bloom.exposure_, 0.2f);
    // Exact float comparison works here because the fields are expected to hold these very
    // literals; a value that went through arithmetic would need EXPECT_FLOAT_EQ.
    EXPECT_EQ(e.bloom.gamma_, 0.6f);
    EXPECT_EQ(e.bloom.blurPasses_, 10);
    EXPECT_EQ(e.bloom.amountOfFrames_, 5);
    EXPECT_EQ(e.bloom.nearPlane_, 0.1f);
    EXPECT_EQ(e.bloom.farPlane_, 1000.0f);

    // Every name is distinct, so release can delete each one once.
    std::set<GLuint> textures;
    for (const TextureExpectation& t : expectedTextures(e, w, h)) textures.insert(t.texture);
    // 7 fixed rows, 5 frame textures and 2 x 2 depth of field textures make 16. A name used twice
    // would collapse in the set and lower the count.
    EXPECT_EQ(textures.size(), 16u);
    const std::vector<GLuint> framebuffers = allFramebuffers(e);
    EXPECT_EQ(std::set<GLuint>(framebuffers.begin(), framebuffers.end()).size(), framebuffers.size());

    // Each effect is released explicitly while the GL context is still there. For motion blur that
    // means its quad; depth of field goes through a separate function.
    e.shadow.release();
    e.bloom.release();
    e.motion.quad_.release();
    releaseDepthOfField(e.dof);
}

// The two sizes differ in both dimensions and in aspect ratio (4:3 and 16:9), so a target with a
// fixed size or swapped sides fails at least one of them.
INSTANTIATE_TEST_SUITE_P(WindowSizes, EffectTargetsTest,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(1280, 720)),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in this suffix,
                             // which is why the sizes are joined by an x, as in 800x600.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Kept apart from EffectTargetsTest so that these tests run once instead of once per window size.
class EffectReleaseTest : public EffectsTest {};

TEST_F(EffectReleaseTest, BloomDeletesEverythingOnceAndPrintsOnce) {
    fillEffectSlotsWithPlaceholders();
    Bloom bloom;
    // The names are copied out beforehand because the checks after release need them whatever
    // release does to the fields: 11 textures here and 9 framebuffers below.
    std::vector<GLuint> textures = {bloom.colorBuffersHdr_[0], bloom.colorBuffersHdr_[1], bloom.depthBufferHdr_,
                                    bloom.colorBuffersOutput_[0], bloom.colorBuffersOutput_[1],
                                    bloom.colorBufferCombined_};
    textures.insert(textures.end(), std::begin(bloom.colorBuffersFrames_), std::end(bloom.colorBuffersFrames_));
    std::vector<GLuint> framebuffers = {bloom.FBOhdr_, bloom.FBOoutput_[0], bloom.FBOoutput_[1], bloom.FBOcombined_};
    framebuffers.insert(framebuffers.end(), std::begin(bloom.FBOframes_), std::end(bloom.FBOframes_));
    const GLuint vao = bloom.quad_.vao_;
    const GLuint vbo = bloom.quad_.vbo_;
    // Without this precondition the checks after release could pass for objects that never
    // existed.
    ASSERT_TRUE(glIsVertexArray(vao));
    ASSERT_TRUE(glIsBuffer(vbo));

    testing::internal::CaptureStdout();
    bloom.release();
    // The text is compared character by character, spelling and newline included, so it can change
    // only together with the print in release.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bloom destuctor was called\n");
    for (GLuint t : textures) EXPECT_FALSE(glIsTexture(t)) << "texture " << t;
    for (GLuint f : framebuffers) EXPECT_FALSE(glIsFramebuffer(f)) << "framebuffer " << f;
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsBuffer(vbo));

    // Names freed above may be handed out again; a second release must not delete them.
    std::vector<GLuint> reused(textures.size());
    glGenTextures(static_cast<GLsizei>(reused.size()), reused.data());
    // glGenTextures merely reserves names; the first bind makes each one a texture. Without it
    // glIsTexture would be false below even if release left the names alone.
    for (GLuint t : reused) glBindTexture(GL_TEXTURE_2D, t);
    glBindTexture(GL_TEXTURE_2D, 0);
    testing::internal::CaptureStdout();
    bloom.release();
    // Silence on the second call shows that the message, too, belongs only to the release that
    // frees something.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (GLuint t : reused) EXPECT_TRUE(glIsTexture(t)) << "texture " << t << " deleted by a second release";
    glDeleteTextures(static_cast<GLsizei>(reused.size()), reused.data());
}

TEST_F(EffectReleaseTest, ShadowMapReleasesOnlyWhenSetUp) {
    fillEffectSlotsWithPlaceholders();
    ShadowMap shadow;
    const GLuint texture = shadow.depthMap_;
    const GLuint framebuffer = shadow.depthMapFBO_;
    const GLuint vao = shadow.quad_.vao_;

    // Clearing the flag on a fully built object singles it out as the condition: the objects
    // exist, yet release must leave them alone. Setting it again lets the same object free them
    // for real.
    shadow.initialized_ = false;
    shadow.release();
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    EXPECT_TRUE(glIsVertexArray(vao));

    shadow.initialized_ = true;
    shadow.release();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsVertexArray(vao));
}

TEST_F(EffectReleaseTest, TeardownFreesAllButDepthOfField) {
    fillEffectSlotsWithPlaceholders();
    createEffects();
    ASSERT_NE(gEffects.depthOfField, nullptr);
    EXPECT_EQ(gEffects.motionBlur->bloom_, gEffects.bloom);
    EXPECT_EQ(gEffects.depthOfField->bloom_, gEffects.bloom);
    // Everything needed later is copied before releaseEffects, which sets the shadowMap, bloom and
    // motionBlur pointers to null.
    const GLuint shadowTexture = gEffects.shadowMap->depthMap_;
    const GLuint bloomTexture = gEffects.bloom->colorBuffersHdr_[0];
    DepthOfField* dof = gEffects.depthOfField;
    ScreenQuad motionQuad = gEffects.motionBlur->quad_;  // freed with the object, its GL objects are not

    testing::internal::CaptureStdout();
    releaseEffects();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bloom destuctor was called\n");
    EXPECT_EQ(gEffects.shadowMap, nullptr);
    EXPECT_EQ(gEffects.bloom, nullptr);
    EXPECT_EQ(gEffects.motionBlur, nullptr);
    EXPECT_FALSE(glIsTexture(shadowTexture));
    EXPECT_FALSE(glIsTexture(bloomTexture));
    // The pointer is neither cleared nor is the object deleted, so reading its fields below is
    // valid and its GL objects must still exist.
    EXPECT_EQ(gEffects.depthOfField, dof);
    EXPECT_TRUE(glIsTexture(dof->colorBuffersDof_[0]));
    EXPECT_TRUE(glIsFramebuffer(dof->FBOdof_));

    // The test finishes what teardown leaves. GL objects go first, since their names are read from
    // the object about to be deleted, and gEffects is reset at the end because its depthOfField
    // would otherwise dangle.
    releaseDepthOfField(*dof);
    delete dof;
    motionQuad.release();
    gEffects = Effects{};
}

TEST_F(EffectReleaseTest, IncompleteTargetsAreReportedWithTheirNames) {
    // Empty textures make every attachment incomplete. Bloom reports its scene target and stops
    // there (start-up ends on it), giving back what it made; depth of field reports its own.
    setWindowSize(0, 0);
    fillEffectSlotsWithPlaceholders();
    testing::internal::CaptureStdout();
    Bloom bloom;
    DepthOfField dof(&bloom);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Both lines name FBOhdr_: the first comes from Bloom, the second is the text depth of field
    // prints for its own target.
    EXPECT_EQ(printed,
              "Framebuffer FBOhdr_ NOT complete!\n"
              "Framebuffer FBOhdr_ NOT complete!\n");
    EXPECT_FALSE(bloom.initialized_);
    EXPECT_EQ(bloom.FBOhdr_, 0u);
    releaseDepthOfField(dof);
    testing::internal::CaptureStdout();
    bloom.release();
    // The output is read only to end the capture and then dropped, so the test makes no claim
    // about what releasing a half-built Bloom prints.
    testing::internal::GetCapturedStdout();
    // The window size outlasts the local effects, so the zero size is replaced before the test
    // ends.
    setWindowSize(800, 600);
}
