// Loads model images through FreeImage: type from the file's contents, conversion to 32 bits,
// upload as BGRA in FreeImage's row order (bottom row first), mipmaps generated on upload.
// Every model makes its own textures, and the level imports the same handle and canyon models many
// times, so each file is decoded once: its 32-bit pixels are kept, keyed by path, size and
// modification time, and later loads of the unchanged file only upload them.
#include "render/Texture.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "core/Platform.h"
#include "render/GlProfile.h"

namespace {

[[noreturn]] void failToRead(const std::string& path) {
    std::cout << "could not find/read image: " << path << std::endl;
    pauseAndExit();
}

struct DecodedImage {
    std::uintmax_t fileSize = 0;
    std::filesystem::file_time_type modified;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bgra;  // rows bottom first, 4 bytes per pixel, no padding
};

std::unordered_map<std::string, DecodedImage>& decodedImages() {
    static std::unordered_map<std::string, DecodedImage> images;
    return images;
}

// The file's size and modification time; false when it cannot be read (the caller then takes the
// decoding path, which reports the failure).
bool fileStamp(const std::string& path, std::uintmax_t& size, std::filesystem::file_time_type& modified) {
    std::error_code error;
    size = std::filesystem::file_size(path, error);
    if (error) return false;
    modified = std::filesystem::last_write_time(path, error);
    return !error;
}

// Decodes the file to 32-bit pixels; never returns when it cannot.
DecodedImage decode(const std::string& path) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        failToRead(path);
    }
    FIBITMAP* source = FreeImage_Load(format, path.c_str(), 0);
    if (source == nullptr) {
        failToRead(path);
    }
    FIBITMAP* image = source;
    if (FreeImage_GetBPP(source) != 32) {
        image = FreeImage_ConvertTo32Bits(source);
        if (image == nullptr) {
            FreeImage_Unload(source);
            failToRead(path);
        }
    }
    DecodedImage decoded;
    decoded.width = static_cast<int>(FreeImage_GetWidth(image));
    decoded.height = static_cast<int>(FreeImage_GetHeight(image));
    const size_t row = static_cast<size_t>(decoded.width) * 4;
    const size_t pitch = FreeImage_GetPitch(image);
    decoded.bgra.resize(row * static_cast<size_t>(decoded.height));
    const unsigned char* bits = FreeImage_GetBits(image);
    for (int y = 0; y < decoded.height; ++y) {
        std::memcpy(decoded.bgra.data() + row * static_cast<size_t>(y), bits + pitch * static_cast<size_t>(y), row);
    }
    FreeImage_Unload(image);
    if (image != source) {
        FreeImage_Unload(source);
    }
    return decoded;
}

}  // namespace

unsigned int textureFromFile(const char* fileName, const std::string& directory) {
    const std::string path = directory + "/" + fileName;

    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    const bool stamped = fileStamp(path, size, modified);
    auto& images = decodedImages();
    auto known = images.find(path);
    if (known == images.end() || !stamped || known->second.fileSize != size || known->second.modified != modified) {
        DecodedImage decoded = decode(path);
        decoded.fileSize = size;
        decoded.modified = modified;
        known = images.insert_or_assign(path, std::move(decoded)).first;
    }
    const DecodedImage& image = known->second;
    const unsigned int texture = createTexture2D(image.bgra.data(), image.width, image.height);
    std::cout << "successfully loaded image: " << path << std::endl;
    return texture;
}

unsigned int createTexture2D(const unsigned char* bgraPixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    uploadBgraTexture(bgraPixels, width, height);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
