// Image textures: texel read-back of the uploaded colours for several file kinds, the load-time
// filters and mipmaps, and the fatal path for files that cannot be recognised or decoded.
#include "gl/render_support.h"

#include <GL/glew.h>

#include <chrono>
#include <filesystem>

#include "render/Texture.h"

namespace {

// Writes small generated images, loads them through textureFromFile or createTexture2D, and checks
// the resulting GL textures by reading texels and parameters back. Where patternPixel paints the
// file it also gives the expected values, so both sides share one formula. The registration here
// runs during static initialisation and uses the name that the last test passes to runFatalCase.
// Its body finds the image to load in the folder's image-name file, so that test must write the
// file before starting the case.
const bool registered = registerFatalCase("texture.load", [](const std::string& dir) {
    textureFromFile(readTextFile(dir + "/image-name").c_str(), dir);
});

// The caller gives the size of the level being read, not of level 0: glGetTexImage writes the
// whole level without knowing how large the vector is.
std::vector<Rgba> readTexture(GLuint texture, int width, int height, int level = 0) {
    std::vector<Rgba> texels(static_cast<size_t>(width) * height);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding, which matches the plain y * width + x indexing of the
    // callers. GL's default of 4 is put back afterwards, since this is context state shared with
    // later code.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// Parameters belong to the bound texture, so this binds, asks and leaves texture 0 bound. A caller
// that needs its texture bound afterwards has to bind it again.
GLint textureParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// Every texel differs in every channel, and rows differ, so a swap of red and blue or a flip of
// the rows shows in the read-back.
Rgba patternPixel(int x, int y) {
    // On the 3 x 2 test image every channel stays within a byte: x = 1, y = 1 gives 80, 130, 170,
    // 160, and the largest blue is 90 + 60 + 50 = 200. On larger images the casts wrap modulo 256,
    // so the steps must be rechecked before a bigger image is compared.
    return Rgba{static_cast<unsigned char>(20 + 60 * x), static_cast<unsigned char>(200 - 70 * y),
                static_cast<unsigned char>(90 + 30 * x + 50 * y), static_cast<unsigned char>(100 + 40 * x + 20 * y)};
}

class TextureTest : public GlTest {};

TEST_F(TextureTest, UploadsTheImageColoursUnswappedAndUnflipped) {
    struct Case {
        const char* file;
        int bpp;
    };
    // The 24-bit rows carry no alpha and the 32-bit rows do, so both paths to a four-channel
    // texture are covered.
    const Case cases[] = {{"rgb.png", 24}, {"rgba.png", 32}, {"rgb.bmp", 24}, {"rgba.tga", 32}};
    constexpr int kWidth = 3, kHeight = 2;
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeImage(dir.file(c.file), kWidth, kHeight, c.bpp, patternPixel);
        GLuint texture = 0;
        {
            // The capture ends with this block, so each file starts with an empty one and the
            // exact comparison sees a single load.
            CoutCapture capture;
            texture = textureFromFile(c.file, dir.path());
            EXPECT_EQ(capture.text(), "successfully loaded image: " + dir.file(c.file) + "\n");
        }
        // Stops the test here, because reading texture 0 would query the default texture instead
        // of a loaded one.
        ASSERT_NE(texture, 0u);
        const std::vector<Rgba> texels = readTexture(texture, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba want = patternPixel(x, y);
                // Texels lie row by row: x = 2, y = 1 is index 1 * 3 + 2 = 5, the last of the six.
                const Rgba got = texels[static_cast<size_t>(y) * kWidth + x];
                EXPECT_EQ(got.r, want.r) << "at " << x << "," << y;
                EXPECT_EQ(got.g, want.g) << "at " << x << "," << y;
                EXPECT_EQ(got.b, want.b) << "at " << x << "," << y;
                EXPECT_EQ(got.a, c.bpp == 24 ? 255 : want.a) << "24-bit images become opaque";
            }
        }
        glDeleteTextures(1, &texture);
    }
}

TEST_F(TextureTest, ANewTextureHasMipmapsAndTheLoadTimeFilters) {
    TempDir dir;
    writeImage(dir.file("grid.png"), 8, 4, 24, [](int x, int y) {
        return Rgba{static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 60), 0, 255};
    });
    CoutCapture quiet;
    const GLuint texture = textureFromFile("grid.png", dir.path());
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WRAP_T), GL_REPEAT);

    glBindTexture(GL_TEXTURE_2D, texture);
    GLint levelWidth = 0;
    // An 8 x 4 image halves to 4 x 2, 2 x 1 and 1 x 1, so level 3 is the last one. A level that
    // was never made would report width 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &levelWidth);
    EXPECT_EQ(levelWidth, 1) << "the chain is generated down to 1 x 1";
    GLint bound = -1;
    glBindTexture(GL_TEXTURE_2D, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(TextureTest, CreateTexture2DTakesBlueGreenRedAlphaBytes) {
    // Two texels in blue, green, red, alpha order. The first, 10, 20, 30, 40, must read back as
    // red 30, green 20, blue 10, alpha 40.
    const unsigned char bgra[] = {10, 20, 30, 40, 50, 60, 70, 80};
    const GLuint texture = createTexture2D(bgra, 2, 1);
    const std::vector<Rgba> texels = readTexture(texture, 2, 1);
    EXPECT_EQ(texels[0].r, 30);
    EXPECT_EQ(texels[0].g, 20);
    EXPECT_EQ(texels[0].b, 10);
    EXPECT_EQ(texels[0].a, 40);
    EXPECT_EQ(texels[1].r, 70);
    EXPECT_EQ(texels[1].a, 80);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    glDeleteTextures(1, &texture);
}

// Decoded images are kept for later loads of the same file: each load must still make a texture of
// its own, and a file rewritten on disk must be decoded again rather than served from memory.
TEST_F(TextureTest, EveryLoadMakesItsOwnTextureOfTheFileAsItIsNow) {
    TempDir dir;
    const std::string path = dir.file("swap.png");
    // Differs from patternPixel in every texel: green is 9 here, against 200 or 130 there. The
    // rewritten file is also 4 wide instead of 3, so stale data shows in size and colour.
    auto other = [](int x, int y) { return Rgba{static_cast<unsigned char>(7 * x + 1), 9, static_cast<unsigned char>(y), 255}; };
    writeImage(path, 3, 2, 24, patternPixel);
    CoutCapture quiet;
    const GLuint first = textureFromFile("swap.png", dir.path());
    const GLuint second = textureFromFile("swap.png", dir.path());
    // Both textures are still alive here, which makes the comparison meaningful: GL may hand out a
    // deleted name again.
    EXPECT_NE(first, second);
    glDeleteTextures(1, &first);  // the second keeps its texels
    const std::vector<Rgba> kept = readTexture(second, 3, 2);
    // Index 4 in a row of 3 is x = 1, y = 1, so red 80 and green 130 are expected.
    EXPECT_EQ(kept[4].r, patternPixel(1, 1).r);
    EXPECT_EQ(kept[4].g, patternPixel(1, 1).g);

    const auto stamp = std::filesystem::last_write_time(path);
    writeImage(path, 4, 2, 24, other);
    // Moves the file time clearly past the old one. Both writes can fall within one tick of the
    // file system's clock, and the times would then not tell the two versions apart.
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(2));
    const GLuint rewritten = textureFromFile("swap.png", dir.path());
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, rewritten);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 4);
    const std::vector<Rgba> now = readTexture(rewritten, 4, 2);
    for (int i = 0; i < 8; ++i) {
        // Undoes the row-by-row index for a width of 4: i = 6 is x = 2, y = 1, with red 15 and
        // blue 1.
        const Rgba want = other(i % 4, i / 4);
        EXPECT_EQ(now[i].r, want.r) << i;
        EXPECT_EQ(now[i].g, want.g) << i;
        EXPECT_EQ(now[i].b, want.b) << i;
    }
    glDeleteTextures(1, &second);
    glDeleteTextures(1, &rewritten);
}

TEST_F(TextureTest, AnImageThatCannotBeReadEndsTheProcessWithItsPath) {
    struct Case {
        const char* label;
        const char* file;
        std::function<void(const std::string& path)> make;  // leaves the file absent when empty
    };
    const Case cases[] = {
        {"missing file", "missing.png", nullptr},
        {"not an image", "notes.png", [](const std::string& path) { writeTextFile(path, "plain text, no image\n"); }},
        {"recognised but truncated", "cut.png",
         [](const std::string& path) {
             writeImage(path, 64, 64, 24, patternPixel);
             std::filesystem::resize_file(path, 60);  // the signature survives, the image data does not
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // The missing-file row has an empty function, and calling that would throw
        // std::bad_function_call.
        if (c.make) c.make(dir.file(c.file));
        // The registered case receives only the folder, so the name of the image travels in this
        // file.
        writeTextFile(dir.file("image-name"), c.file);
        const FatalResult result = runFatalCase("texture.load", dir.path());
        // 255 is what an exit status of -1 leaves in its low eight bits.
        EXPECT_EQ(result.exitCode, 255);
        // Compares the whole output, so all three failures must give the same single line and
        // print nothing before it.
        EXPECT_EQ(result.output, "could not find/read image: " + dir.path() + "/" + c.file + "\n");
    }
}

}  // namespace
