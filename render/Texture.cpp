// Loads model images through FreeImage: type from the file's contents, conversion to 32 bits,
// upload as BGRA in FreeImage's row order (bottom row first), mipmaps generated on upload.
#include "render/Texture.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <iostream>

#include "app/Platform.h"

namespace {

[[noreturn]] void failToRead(const std::string& path) {
    std::cout << "could not find/read image: " << path << std::endl;
    pauseAndExit();
}

}  // namespace

unsigned int textureFromFile(const char* fileName, const std::string& directory) {
    const std::string path = directory + "/" + fileName;

    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        failToRead(path);
    }
    FIBITMAP* source = FreeImage_Load(format, path.c_str(), 0);
    if (source == nullptr) {
        failToRead(path);
    }

    const int width = static_cast<int>(FreeImage_GetWidth(source));
    const int height = static_cast<int>(FreeImage_GetHeight(source));
    FIBITMAP* image = source;
    if (FreeImage_GetBPP(source) != 32) {
        image = FreeImage_ConvertTo32Bits(source);
        if (image == nullptr) {
            FreeImage_Unload(source);
            failToRead(path);
        }
    }

    const unsigned int texture = createTexture2D(FreeImage_GetBits(image), width, height);

    FreeImage_Unload(image);
    if (image != source) {
        FreeImage_Unload(source);
    }
    std::cout << "successfully loaded image: " << path << std::endl;
    return texture;
}

unsigned int createTexture2D(const unsigned char* bgraPixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgraPixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
