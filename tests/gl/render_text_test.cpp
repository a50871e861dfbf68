// The text renderer with the game's font and text program: glyph set, projection, the quad of
// every character and the pen advance, unknown bytes, the drawn glyph pixels, and a missing font.
#include "gl/render_support.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <iostream>

#include "render/ShaderSet.h"
#include "render/TextShader.h"

namespace {

using Quad = std::array<float, 24>;

// Each test gets its own TextShader, so a test may alter or add glyphs without affecting the next
// one. renderText takes its shader from the global gShaderSet, which the fixture points at text_
// and later restores.
class TextTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        saved_ = gShaderSet;
        // The capture covers the construction below, so printed_ holds what loading the font and
        // program wrote; the first test expects it to be empty.
        CoutCapture capture;
        text_ = std::make_unique<TextShader>(800, 600, "cliffhop/shader-files/text.vert",
                                             "cliffhop/shader-files/text.frag", kFontPath);
        printed_ = capture.text();
        gShaderSet.text = text_.get();
    }
    void TearDown() override {
        // The global is restored before the shader dies, so it never points at a deleted one. The
        // glyphs go before text_.reset(), because releaseGlyphs reads their names from the object,
        // and the base class comes last because these deletes need the GL context.
        gShaderSet = saved_;
        glUseProgram(0);
        releaseGlyphs(*text_);
        text_.reset();
        GlTest::TearDown();
    }

    // The renderer writes each glyph's quad to the start of the same buffer, so after a call just
    // the last one written can be read: 24 floats, or 6 vertices of x, y, u, v.
    Quad lastQuad() const {
        Quad quad{};
        glBindBuffer(GL_ARRAY_BUFFER, text_->vbo);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return quad;
    }

    ShaderSet saved_;
    std::unique_ptr<TextShader> text_;
    std::string printed_;
};

// The six vertices of a glyph at pen position x on baseline y.
Quad expectedQuad(const Character& ch, float x, float y, float scale) {
    // bearing.y is the height of the glyph's top above the baseline, so size.y - bearing.y is the
    // part below it. With size.y 30, bearing.y 22, y 50 and scale 0.5, the bottom is 50 - 8 * 0.5
    // = 46 and the top is 46 + 15 = 61.
    const float xpos = x + static_cast<float>(ch.bearing.x) * scale;
    const float ypos = y - static_cast<float>(ch.size.y - ch.bearing.y) * scale;
    const float w = static_cast<float>(ch.size.x) * scale;
    const float h = static_cast<float>(ch.size.y) * scale;
    // v is 0 at the top edge and 1 at the bottom, because the first row of a glyph bitmap is its
    // top row while y grows upwards on screen.
    return {xpos, ypos + h, 0, 0, xpos, ypos, 0, 1, xpos + w, ypos, 1, 1,
            xpos, ypos + h, 0, 0, xpos + w, ypos, 1, 1, xpos + w, ypos + h, 1, 0};
}

TEST_F(TextTest, LoadsTheFirst128GlyphsAndAPixelProjection) {
    EXPECT_EQ(printed_, "");
    EXPECT_EQ(text_->name, "textShader");
    EXPECT_EQ(text_->light, nullptr);
    EXPECT_EQ(text_->camera, nullptr);
    // Fatal on purpose: the at() calls below would throw if the glyphs were missing.
    ASSERT_EQ(text_->characters.size(), 128u);

    const Character& a = text_->characters.at('A');
    EXPECT_GT(a.size.x, 20);
    EXPECT_GT(a.size.y, 25) << "capitals are about 35 px high at a 50 px size";
    EXPECT_LT(a.size.y, 50);
    EXPECT_EQ(a.bearing.y, a.size.y) << "'A' sits on the baseline";
    // Advances are in 1/64 pixel, so this asks for more than 20 pixels.
    EXPECT_GT(a.advance, 64u * 20);
    const Character& space = text_->characters.at(' ');
    EXPECT_EQ(space.size, glm::ivec2(0));
    EXPECT_GT(space.advance, 0u);

    glBindTexture(GL_TEXTURE_2D, a.textureId);
    GLint width = 0, format = 0, minFilter = 0, wrap = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, a.size.x);
    // A driver may report the unsized format that was requested or the sized one it chose.
    EXPECT_TRUE(format == GL_RED || format == GL_R8) << format;
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    // The projection is orthographic and w stays 1, so x and y can be compared without a divide.
    // The 800 x 600 window maps to -1..1 with its origin at the lower left.
    const glm::vec4 lowerLeft = text_->projection * glm::vec4(0, 0, 0, 1);
    const glm::vec4 upperRight = text_->projection * glm::vec4(800, 600, 0, 1);
    EXPECT_EQ(glm::vec2(lowerLeft), glm::vec2(-1, -1));
    EXPECT_EQ(glm::vec2(upperRight), glm::vec2(1, 1));
    // 4 is GL's default. Tightly packed one-byte glyph rows need a smaller value during upload,
    // and leaving that set would affect later texture uploads.
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

// A draw that samples a 0 x 0 texture samples an incomplete one (WebGL reports each such draw):
// every glyph, the space and the other glyphs without pixels too, has a texture of positive size.
TEST_F(TextTest, EveryGlyphHasATextureOfPositiveSize) {
    int blank = 0;
    for (const auto& [code, ch] : text_->characters) {
        SCOPED_TRACE(static_cast<int>(code));
        // Fatal, because binding name 0 would make the size queries below describe the default
        // texture instead of a glyph.
        ASSERT_NE(ch.textureId, 0u);
        glBindTexture(GL_TEXTURE_2D, ch.textureId);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        if (ch.size.x == 0 || ch.size.y == 0) {
            ++blank;
            // The texture is one texel while ch.size stays 0, so the quad still has no area and
            // the layout does not change.
            EXPECT_EQ(glm::ivec2(width, height), glm::ivec2(1)) << "one blank texel";
        } else {
            EXPECT_EQ(glm::ivec2(width, height), ch.size);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_GE(blank, 1) << "the space has no pixels";
    std::cout << blank << " glyphs without pixels" << std::endl;
}

TEST_F(TextTest, EachCharacterGetsItsQuadAndThePenAdvancesInWholePixels) {
    const std::string text = "Hi, AV";
    const float x0 = 100.0f, y0 = 50.0f, scale = 0.5f;
    float pen = x0;
    // Since a single quad can be read back, the string is drawn again one character longer each
    // time, and the quad of its last character is checked. "Hi, AV" takes six draws.
    for (size_t k = 1; k <= text.size(); ++k) {
        SCOPED_TRACE(text.substr(0, k));
        renderText(text.substr(0, k), x0, y0, scale, glm::vec3(1.0f));
        const Character& ch = text_->characters.at(text[k - 1]);
        // This covers the space too: it has a texture, so its quad is written, with zero width and
        // height. An unknown byte writes none.
        EXPECT_EQ(lastQuad(), expectedQuad(ch, pen, y0, scale));
        pen += static_cast<float>(ch.advance >> 6) * scale;  // the 1/64 fraction is dropped
    }
    // An advance of 25 63/64 pixels moves the pen by 25 whole pixels times the scale.
    text_->characters.at('H').advance = 1600 + 63;
    renderText("Hi", x0, y0, scale, glm::vec3(1.0f));
    EXPECT_EQ(lastQuad(), expectedQuad(text_->characters.at('i'), x0 + 12.5f, y0, scale));

    GLfloat colour[3] = {};
    GLfloat projection[16] = {};
    renderText("A", 0, 0, 1.0f, glm::vec3(0.25f, 0.5f, 0.75f));
    // Uniform values are stored in the program object, so they can be read after renderText
    // returns, whether or not the program is still in use.
    glGetUniformfv(text_->program, glGetUniformLocation(text_->program, "textColor"), colour);
    glGetUniformfv(text_->program, glGetUniformLocation(text_->program, "projection"), projection);
    EXPECT_EQ(glm::make_vec3(colour), glm::vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(glm::make_mat4(projection), text_->projection);
    GLint vao = -1, texture = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(texture, 0);
}

TEST_F(TextTest, AnUnknownByteGetsAZeroGlyphAndDoesNotAdvance) {
    renderText("AV", 10.0f, 20.0f, 1.0f, glm::vec3(1.0f));
    // The quad of the V directly after the A; the same V has to land there again with the unknown
    // byte in between.
    const Quad plain = lastQuad();
    renderText(std::string("A") + static_cast<char>(0xC8) + "V", 10.0f, 20.0f, 1.0f, glm::vec3(1.0f));
    EXPECT_EQ(lastQuad(), plain);
    // Looking up the byte inserts a zeroed entry, so the map grows from 128 to 129. The cast to
    // char matters in the key, since 0xC8 is negative where char is signed.
    ASSERT_EQ(text_->characters.size(), 129u);
    const Character& added = text_->characters.at(static_cast<char>(0xC8));
    EXPECT_EQ(added.textureId, 0u);
    EXPECT_EQ(added.size, glm::ivec2(0));
    EXPECT_EQ(added.advance, 0u);
    // It has no texture to sample, so it is not drawn at all: the last quad is the A's.
    renderText(std::string("A") + static_cast<char>(0xC8), 10.0f, 20.0f, 1.0f, glm::vec3(1.0f));
    EXPECT_EQ(lastQuad(), expectedQuad(text_->characters.at('A'), 10.0f, 20.0f, 1.0f));
}

// Draws into an 800 x 600 colour target (the text projection's size) cleared to black.
class TextPixelsTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 600, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The target is unbound before it is attached, so the text draws cannot sample the texture
        // they render into.
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
        glViewport(0, 0, 800, 600);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Text is drawn flat and blended by glyph coverage, so a leftover depth test or disabled
        // blending would change the pixels checked here.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
    }
    void TearDown() override {
        // Undoes the state set above and deletes the target before the base fixture tears down
        // what it made.
        glDisable(GL_BLEND);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &target_);
        TextTest::TearDown();
    }
    GLuint fbo_ = 0;
    GLuint target_ = 0;
};

TEST_F(TextPixelsTest, AGlyphIsDrawnInItsColourInsideItsQuad) {
    renderText("H", 100.0f, 200.0f, 1.0f, glm::vec3(1.0f, 0.5f, 0.0f));
    const Character& h = text_->characters.at('H');
    const std::vector<Rgba> pixels = readPixels(800, 600);
    // The limits start outside the image on the wrong side, so the first lit pixel sets all four.
    // If nothing is lit, they keep these values and the checks below fail.
    int minX = 800, maxX = -1, minY = 600, maxY = -1, covered = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const Rgba p = pixels[static_cast<size_t>(y) * 800 + x];
            // Skips the background and the faint antialiased edge, where rounding would blur both
            // the bounds and the colour ratio.
            if (p.r < 128) continue;
            ++covered;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            // Over black, coverage scales all channels alike, so green stays half of red: red 200
            // goes with green 100. The tolerance absorbs 8-bit rounding.
            EXPECT_NEAR(p.g, p.r / 2, 2) << "text colour (1, 0.5, 0) at " << x << "," << y;
            EXPECT_EQ(p.b, 0);
        }
    }
    // The lit pixels fill the glyph's quad to within 2 pixels on every side.
    const int left = 100 + h.bearing.x, bottom = 200 - (h.size.y - h.bearing.y);
    EXPECT_NEAR(minX, left, 2);
    // The last lit column is an index, hence the -1: a glyph 30 wide starting at 104 ends at 133.
    EXPECT_NEAR(maxX, left + h.size.x - 1, 2);
    EXPECT_NEAR(minY, bottom, 2);
    EXPECT_NEAR(maxY, bottom + h.size.y - 1, 2);
    EXPECT_GT(covered, h.size.x * h.size.y / 3) << "an H fills a good part of its box";
    EXPECT_LT(covered, h.size.x * h.size.y) << "but not all of it: the counters stay dark";
}

// The scene's draws leave whichever unit their last texture used active; text must still show.
TEST_F(TextPixelsTest, GlyphsShowWhicheverTextureUnitIsActive) {
    glActiveTexture(GL_TEXTURE3);
    renderText("H", 100.0f, 200.0f, 1.0f, glm::vec3(1.0f));
    int lit = 0;
    for (const Rgba& p : readPixels(800, 600)) {
        lit += p.r > 128 ? 1 : 0;
    }
    const Character& h = text_->characters.at('H');
    EXPECT_GT(lit, h.size.x * h.size.y / 3);
    GLint active = 0, bound = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // This query reads the active unit, which the check below expects to be unit 3. The 0
    // therefore shows that renderText left no texture on the caller's unit.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE3) << "the active unit is the caller's";
    EXPECT_EQ(bound, 0);
    // Later code in this process expects unit 0, so the change must not outlive the test.
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(TextPixelsTest, AMissingFontReportsEveryFailureAndDrawsNothing) {
    CoutCapture capture;
    TextShader blank(800, 600, "cliffhop/shader-files/text.vert", "cliffhop/shader-files/text.frag",
                     "cliffhop/fonts/absent.ttf");
    std::string expected = "ERROR - freetype: failed to load font: cliffhop/fonts/absent.ttf\n";
    // One line for the font and then one per glyph: loading goes on after the font fails, and each
    // of the 128 characters reports its own failure.
    for (int i = 0; i < 128; ++i) expected += "ERROR - freetype: failed to load glyph\n";
    EXPECT_EQ(capture.text(), expected);
    EXPECT_TRUE(blank.characters.empty());

    // The global is switched for one call and switched back before `blank` goes out of scope, so
    // no dangling pointer is left in it.
    gShaderSet.text = &blank;
    renderText("abc", 100.0f, 200.0f, 1.0f, glm::vec3(1.0f));
    gShaderSet.text = text_.get();
    // With no glyphs loaded, a, b and c each add a zeroed entry as they are looked up, just as an
    // unknown byte does.
    EXPECT_EQ(blank.characters.size(), 3u);
    for (const Rgba& p : readPixels(800, 600)) {
        // ASSERT stops at the first lit pixel; EXPECT could report up to 480000 failures.
        ASSERT_EQ(p.r + p.g + p.b, 0) << "nothing is drawn without glyphs";
    }
    // TearDown releases the glyphs of text_ alone, so this second shader's GL objects have to be
    // released here.
    releaseGlyphs(blank);
}

// An empty string still sets the colour and projection, but writes no quad and lights no pixel.
TEST_F(TextPixelsTest, AnEmptyStringSetsTheUniformsAndDrawsNothing) {
    // Fills the buffer with a known quad, so that an unchanged buffer after the empty string
    // proves nothing was written.
    renderText("H", 100.0f, 200.0f, 1.0f, glm::vec3(1.0f));
    const Quad lastGlyph = lastQuad();
    glClear(GL_COLOR_BUFFER_BIT);
    // The earlier draw already set the right projection. Overwriting it with the identity makes
    // the later comparison prove that the empty string set it again. glUniform calls act on the
    // program in use, so it is bound around the write.
    glUseProgram(text_->program);
    glUniformMatrix4fv(glGetUniformLocation(text_->program, "projection"), 1, GL_FALSE,
                       glm::value_ptr(glm::mat4(1.0f)));
    glUseProgram(0);

    renderText("", 100.0f, 200.0f, 1.0f, glm::vec3(0.25f, 0.5f, 0.75f));

    GLfloat colour[3] = {};
    GLfloat projection[16] = {};
    glGetUniformfv(text_->program, glGetUniformLocation(text_->program, "textColor"), colour);
    glGetUniformfv(text_->program, glGetUniformLocation(text_->program, "projection"), projection);
    EXPECT_EQ(glm::make_vec3(colour), glm::vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(glm::make_mat4(projection), text_->projection);
    EXPECT_EQ(lastQuad(), lastGlyph) << "no quad was written";
    EXPECT_EQ(text_->characters.size(), 128u) << "no entry was added";
    GLint vao = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(vao, 0);
    int lit = 0;
    // Any channel above 0 counts as lit, which is stricter than the 128 threshold used for the
    // drawn glyphs.
    for (const Rgba& p : readPixels(800, 600)) lit += p.r + p.g + p.b > 0 ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

}  // namespace
