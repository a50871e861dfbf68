// Glyph rasterisation with FreeType and the text quads. A glyph without pixels (the space) gets a
// one-texel blank texture: a 0 x 0 texture is incomplete, and WebGL reports every draw that samples
// one. Unknown bytes get an all-zero glyph entry on first use: no texture, no draw, no advance.
// Text leaves the active texture unit, blending and depth testing as the caller set them.
#include "render/TextShader.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <iostream>

#include "render/GlProfile.h"
#include "render/ShaderSet.h"

// Turns font glyphs into one texture each and draws strings as one textured quad per character.
// The constructor builds the program through Shader, then loadGlyphs fills the character map, the
// projection and the reusable quad buffer. renderText and textBox walk a string with the same pen
// arithmetic, so a change to one must be made in the other or measured boxes stop matching the
// drawn text. Both take y as the baseline, in window pixels counted upwards.
TextShader::TextShader(int windowWidth, int windowHeight, const std::string& vertexPath,
                       const std::string& fragmentPath, const std::string& fontFile)
    : Shader(vertexPath, fragmentPath, nullptr, nullptr, "textShader"),
      fontPath(fontFile),
      width(windowWidth),
      height(windowHeight) {
    loadGlyphs();
}

TextShader::~TextShader() {
    characters.clear();
}

void TextShader::loadGlyphs() {
    glUseProgram(program);

    if (FT_Init_FreeType(&ftLibrary) != 0) {
        std::cout << "ERROR - freetype: could not initialise freetype library" << std::endl;
    }
    if (FT_New_Face(ftLibrary, fontPath.c_str(), 0, &ftFace) != 0) {
        std::cout << "ERROR - freetype: failed to load font: " << fontPath << std::endl;
    }
    // FreeType does not check its handles everywhere: a missing face must not be dereferenced.
    if (ftFace != nullptr) {
        // A width of 0 means the same as the height, so glyphs are rendered at a nominal 50
        // pixels, and scale 1.0 draws them at that size.
        FT_Set_Pixel_Sizes(ftFace, 0, 50);
    }

    // This setting affects later uploads everywhere, so the GL default of 4 is put back at the end
    // of the load.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = 0; code < 128; ++code) {
        // A failure skips only this code. Without a face all 128 codes print the message and the
        // map stays empty.
        if (ftFace == nullptr || FT_Load_Char(ftFace, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
            std::cout << "ERROR - freetype: failed to load glyph" << std::endl;
            continue;
        }
        // The face has a single slot that the next FT_Load_Char overwrites, so pixels and metrics
        // are taken out within this pass.
        const FT_GlyphSlot glyph = ftFace->glyph;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (glyph->bitmap.width == 0 || glyph->bitmap.rows == 0) {
            static const unsigned char kBlankTexel = 0;
            uploadRedTexture(&kBlankTexel, 1, 1);
        } else {
            uploadRedTexture(glyph->bitmap.buffer, static_cast<int>(glyph->bitmap.width),
                             static_cast<int>(glyph->bitmap.rows));
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        Character character;
        character.textureId = texture;
        // Taken from the bitmap, not the texture: a blank glyph keeps a zero size although its
        // texture is 1 x 1, so textBox leaves it out of the box but still advances.
        character.size = glm::ivec2(static_cast<int>(glyph->bitmap.width), static_cast<int>(glyph->bitmap.rows));
        character.bearing = glm::ivec2(glyph->bitmap_left, glyph->bitmap_top);
        character.advance = static_cast<unsigned int>(glyph->advance.x);
        characters.insert({static_cast<char>(code), character});
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The face goes before the library, since FT_Done_FreeType also frees faces that still belong
    // to it.
    if (ftFace != nullptr) {
        FT_Done_Face(ftFace);
        ftFace = nullptr;
    }
    if (ftLibrary != nullptr) {
        FT_Done_FreeType(ftLibrary);
        ftLibrary = nullptr;
    }

    // Maps window pixels to clip space with the origin at the bottom left. In a window 800 wide, x
    // = 0 gives -1, x = 400 gives 400 * 2 / 800 - 1 = 0, and x = 800 gives 1.
    projection = glm::mat4(1.0f);
    projection[0][0] = 2.0f / static_cast<float>(width);
    projection[1][1] = 2.0f / static_cast<float>(height);
    projection[2][2] = -1.0f;
    projection[3][0] = -1.0f;
    projection[3][1] = -1.0f;

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Room for one quad: 6 vertices of 4 floats, 96 bytes. renderText refills it for each glyph.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 4, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

bool TextBox::empty() const { return right <= left || top <= bottom; }

TextBox textBox(const std::map<char, Character>& characters, const std::string& text, float x, float y, float scale) {
    TextBox box;
    for (const char byte : text) {
        const auto found = characters.find(byte);
        if (found == characters.end()) continue;
        const Character& ch = found->second;
        if (ch.size.x > 0 && ch.size.y > 0) {
            const float left = x + static_cast<float>(ch.bearing.x) * scale;
            // bearing.y is the height of the glyph's top above the baseline; the remaining rows
            // hang below it. With y = 100, 30 rows and a bearing of 22 at scale 1, the bottom is
            // 100 - 8 = 92 and the top 122.
            const float bottom = y - static_cast<float>(ch.size.y - ch.bearing.y) * scale;
            const TextBox glyph{left, bottom, left + static_cast<float>(ch.size.x) * scale,
                                bottom + static_cast<float>(ch.size.y) * scale};
            // The first visible glyph replaces the empty box instead of being merged, or the
            // starting coordinates would count as part of the text.
            if (box.empty()) {
                box = glyph;
            } else {
                box = {std::min(box.left, glyph.left), std::min(box.bottom, glyph.bottom),
                       std::max(box.right, glyph.right), std::max(box.top, glyph.top)};
            }
        }
        // The advance is in 1/64 pixel. The shift drops the fraction before scaling, so 1700 moves
        // the pen by 26 pixels, not 26.56.
        x += static_cast<float>(ch.advance >> 6) * scale;
    }
    return box;
}

TextBox measureText(const std::string& text, float x, float y, float scale) {
    if (gShaderSet.text == nullptr) return {};
    return textBox(gShaderSet.text->characters, text, x, y, scale);
}

// Requires loadShaderSet to have run, and leaves the text program current.
void renderText(const std::string& text, float x, float y, float scale, const glm::vec3& color) {
    TextShader& shader = *gShaderSet.text;
    glUseProgram(shader.program);
    glUniformMatrix4fv(glGetUniformLocation(shader.program, "projection"), 1, GL_FALSE, &shader.projection[0][0]);
    glUniform3f(glGetUniformLocation(shader.program, "textColor"), color.x, color.y, color.z);
    // Glyphs are bound on whichever unit the scene's draws left active (their last texture's),
    // so the sampler is pointed at that unit rather than the unit being changed.
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glUniform1i(glGetUniformLocation(shader.program, "text"), activeUnit - GL_TEXTURE0);
    glBindVertexArray(shader.vao);

    for (const char byte : text) {
        const Character& ch = shader.characters[byte];
        if (ch.textureId == 0) continue;
        const float xpos = x + static_cast<float>(ch.bearing.x) * scale;
        const float ypos = y - static_cast<float>(ch.size.y - ch.bearing.y) * scale;
        const float w = static_cast<float>(ch.size.x) * scale;
        const float h = static_cast<float>(ch.size.y) * scale;
        // Two triangles. The v coordinate is 0 at the top edge and 1 at the bottom, because the
        // first bitmap row uploaded is the glyph's top.
        const float vertices[6][4] = {
            {xpos, ypos + h, 0.0f, 0.0f},    {xpos, ypos, 0.0f, 1.0f}, {xpos + w, ypos, 1.0f, 1.0f},
            {xpos, ypos + h, 0.0f, 0.0f},    {xpos + w, ypos, 1.0f, 1.0f},
            {xpos + w, ypos + h, 1.0f, 0.0f},
        };
        glBindTexture(GL_TEXTURE_2D, ch.textureId);
        glBindBuffer(GL_ARRAY_BUFFER, shader.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        x += static_cast<float>(ch.advance >> 6) * scale;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
