// The table of the game's models and images and the loop that writes them.
#include "tools/assetgen/AssetGenerator.h"

#include "tools/assetgen/CanyonModel.h"
#include "tools/assetgen/PropModels.h"
#include "tools/assetgen/TextureImage.h"
#include "tools/assetgen/Textures.h"

#include <FreeImage.h>
#include <filesystem>
#include <functional>
#include <iostream>

namespace {

using TexelFunction = glm::vec3 (*)(float, float);

// Ties what allTextures reports about an image to the function that colours it, so a new image
// needs just one new row in the table.
struct TextureEntry {
    TextureFile file;
    TexelFunction texel;
};

// Built on the first call and shared by reference afterwards. Both allTextures and generateAssets
// read it, so the reported list and the files written cannot drift apart.
const std::vector<TextureEntry>& textureTable() {
    static const std::vector<TextureEntry> table = {
        {{"rock_diffuse.png", 512, false}, rockDiffuse},
        {{"rock_specular.png", 256, true}, rockSpecular},
        {{"sand_diffuse.png", 512, false}, sandDiffuse},
        {{"sand_specular.png", 256, true}, sandSpecular},
        {{"sphere_diffuse.png", 256, false}, sphereDiffuse},
        {{"sphere_specular.png", 128, true}, sphereSpecular},
        {{"crate_diffuse.png", 256, false}, crateDiffuse},
        {{"crate_specular.png", 128, true}, crateSpecular},
        {{"deathcube_diffuse.png", 512, false}, deathCubeDiffuse},
        {{"deathcube_specular.png", 256, true}, deathCubeSpecular},
        {{"handle_diffuse.png", 256, false}, handleDiffuse},
        {{"handle_specular.png", 128, true}, handleSpecular},
        {{"arm_paint.png", 256, false}, armPaintDiffuse},
        {{"arm_metal.png", 256, false}, armMetalDiffuse},
        {{"arm_specular.png", 128, true}, armSpecular},
    };
    return table;
}

}  // namespace

// Every call builds all the geometry again and hands it over by value, so keep the result rather
// than calling this in a loop. The order here is the order in which the models are written.
std::vector<GeneratedModel> buildAllModels() {
    return {
        {"pinkSphere.dae", buildPinkSphere()}, {"roboarm.dae", buildRoboArm()},
        {"canyon.dae", buildCanyon()},         {"greenCube.dae", buildGreenCube()},
        {"cubeofdeath.dae", buildCubeOfDeath()}, {"sunSphere.dae", buildSunSphere()},
        {"handle.dae", buildHandle()},         {"crosshair.dae", buildCrosshair()},
    };
}

std::vector<TextureFile> allTextures() {
    std::vector<TextureFile> files;
    for (const auto& entry : textureTable()) files.push_back(entry.file);
    return files;
}

// A failure does not stop the run: the remaining files are still tried, and the result is false if
// even one failed. The written list then holds just the successes, images first and models after
// them, added behind whatever it already contained. It may be null.
bool generateAssets(const std::string& root, std::vector<std::string>* written) {
    const std::string dir = root + "/models";
    std::error_code error;
    // The error_code overload reports failure without throwing. A directory that could not be made
    // shows up below, where writeCollada returns false for each path in it.
    std::filesystem::create_directories(dir, error);
    FreeImage_Initialise(FALSE);
    bool ok = true;
    for (const auto& entry : textureTable()) {
        const std::string path = dir + "/" + entry.file.fileName;
        if (!writeTexture(path, entry.file.size, entry.file.greyscale, entry.texel)) {
            std::cout << "cannot write " << path << std::endl;
            ok = false;
        } else if (written) {
            written->push_back(path);
        }
    }
    // Pairs with the initialise call above, and the loop between them has no early return that
    // could skip it. The models are plain text and no longer need the library.
    FreeImage_DeInitialise();
    for (const auto& generated : buildAllModels()) {
        const std::string path = dir + "/" + generated.fileName;
        if (!writeCollada(generated.model, path)) {
            std::cout << "cannot write " << path << std::endl;
            ok = false;
        } else if (written) {
            written->push_back(path);
        }
    }
    return ok;
}
