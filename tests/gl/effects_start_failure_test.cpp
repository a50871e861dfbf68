// Render targets that the GL cannot allocate are counted as failures, and the effects' creation
// then reports failure so the start-up ends, keeping the "NOT complete" lines; targets that can be
// made count nothing. A width beyond GL_MAX_TEXTURE_SIZE stands in for a target too large to allocate.
#include "gl/effects_support.h"

#include <GL/glew.h>

#include <string>

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/RenderTarget.h"
#include "support/CoutCapture.h"

namespace {

GLint maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// The GL errors a failed allocation raises belong to the case; the fixture checks for strays.
void dropGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

class RenderTargetFailure : public EffectsTest {};

TEST_F(RenderTargetFailure, CountedForEachTargetThatCannotBeMade) {
    const int tooWide = maxTextureSize() + 1;
    struct Case {
        const char* name;
        int width;               // of the colour texture; 0: a framebuffer without attachments
        bool withFramebuffer;
        const char* message;     // the framebuffer's incomplete message
        int failures;
        std::string printed;
    };
    const Case cases[] = {
        {"a texture that fits", 64, false, "", 0, ""},
        {"a texture too wide", tooWide, false, "", 1, ""},
        {"a complete framebuffer", 64, true, "Framebuffer test NOT complete!", 0, ""},
        {"a framebuffer without attachments", 0, true, "Framebuffer test NOT complete!", 1,
         "Framebuffer test NOT complete!\n"},
        {"a framebuffer on a texture too wide, no message", tooWide, true, "", 2, ""},
        {"a framebuffer on a texture too wide, with its message", tooWide, true, "Framebuffer test NOT complete!", 2,
         "Framebuffer test NOT complete!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = renderTargetFailures();
        GLuint texture = 0;
        GLuint framebuffer = 0;
        CoutCapture out;
        if (c.width > 0) {
            TextureDesc desc;
            desc.width = c.width;
            desc.height = 4;
            texture = makeTexture(desc);
        }
        if (c.withFramebuffer) {
            FramebufferDesc desc;
            desc.colorTextures[0] = texture;
            desc.incompleteMessage = c.message;
            framebuffer = makeFramebuffer(desc);
        }
        EXPECT_EQ(renderTargetFailures() - before, c.failures);
        EXPECT_EQ(out.text(), c.printed);
        dropGlErrors();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
}

TEST_F(RenderTargetFailure, EffectsReportWhetherTheirTargetsWereMade) {
    fillEffectSlotsWithPlaceholders();
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "800 x 600" : "wider than a texture can be");
        setWindowSize(fits ? 800 : maxTextureSize() + 1, 600);
        gEffects = Effects{};
        CoutCapture out;
        EXPECT_EQ(createEffects(), fits);
        dropGlErrors();
        const std::string printed = out.text();
        ScreenQuad motionQuad;  // freed with the object, its GL objects are not
        if (fits) {
            ASSERT_NE(gEffects.motionBlur, nullptr);
            motionQuad = gEffects.motionBlur->quad_;
            EXPECT_EQ(printed, "");
            ASSERT_NE(gEffects.depthOfField, nullptr);
            releaseDepthOfField(*gEffects.depthOfField);
            delete gEffects.depthOfField;
        } else {
            // Bloom stops at its scene target: no other target of it is tried (each ring target
            // would print a line of its own).
            EXPECT_EQ(printed, "Framebuffer FBOhdr_ NOT complete!\n");
            EXPECT_EQ(gEffects.motionBlur, nullptr) << "nothing is made after the effect that failed";
            EXPECT_EQ(gEffects.depthOfField, nullptr);
        }
        CoutCapture released;
        releaseEffects();
        motionQuad.release();
        gEffects = Effects{};
        setWindowSize(800, 600);
    }
}

}  // namespace
