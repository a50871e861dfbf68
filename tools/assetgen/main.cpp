// assetgen: writes the game's models and images below the given asset root (default "cliffhop")
// and prints each model's triangle count. Used by tools/make-assets.sh.
#include "tools/assetgen/AssetGenerator.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : "cliffhop";
    for (const auto& generated : buildAllModels()) {
        std::cout << generated.fileName << ": " << generated.model.triangleCount() << " triangles\n";
    }
    std::vector<std::string> written;
    const bool ok = generateAssets(root, &written);
    std::cout << written.size() << " files written below " << root << "\n";
    return ok ? 0 : 1;
}
