// The text program: at construction it rasterises the first 128 character codes of a TrueType
// font at 50 px into one red-channel texture each (one blank texel for a glyph without pixels)
// and prepares a dynamic quad buffer and a pixel-space projection. FreeType failures are reported
// and leave text blank, never fatal.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "render/Shader.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

struct Character {
    unsigned int textureId = 0;  // red-channel glyph bitmap; 0 for an unknown byte (not drawn)
    glm::ivec2 size{0};          // bitmap width and rows
    glm::ivec2 bearing{0};       // bitmap left and top, from the pen position on the baseline
    unsigned int advance = 0;    // horizontal advance in 1/64 pixel
};

class TextShader : public Shader {
public:
    TextShader(int windowWidth, int windowHeight, const std::string& vertexPath,
               const std::string& fragmentPath, const std::string& fontFile);
    ~TextShader() override;

    void loadGlyphs();

    std::string fontPath;
    FT_LibraryRec_* ftLibrary = nullptr;
    FT_FaceRec_* ftFace = nullptr;
    std::map<char, Character> characters;
    glm::mat4 projection{1.0f};
    int width = 0;
    int height = 0;
    unsigned int vao = 0;
    unsigned int vbo = 0;
};

// The box, in window pixels, that a text's glyph quads cover when drawn at (x, y) as renderText
// draws them; empty when no glyph shows. The heads-up display keeps its lines apart with it.
struct TextBox {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool empty() const;
};
TextBox textBox(const std::map<char, Character>& characters, const std::string& text, float x, float y, float scale);
// The same with the shader set's text program's glyphs; empty before that program exists.
TextBox measureText(const std::string& text, float x, float y, float scale);

// Draws text with the shader set's text program: one quad per byte along the baseline from
// (x, y) in window pixels (origin lower left). Leaves blending, depth test and the active unit alone:
// the glyphs are bound on the active unit and the program's sampler is pointed at it.
void renderText(const std::string& text, float x, float y, float scale, const glm::vec3& color);
