// Builds every model and image of the game's asset tree and writes them below a root directory
// (the models and their images go to "<root>/models/"). The output is byte for byte the same on
// every run, which is what lets a test compare it with the committed files.
#pragma once

#include "tools/assetgen/ColladaWriter.h"

#include <string>
#include <vector>

struct GeneratedModel {
    std::string fileName;  // e.g. "canyon.dae"
    ModelData model;
};

struct TextureFile {
    std::string fileName;
    int size;
    bool greyscale;
};

std::vector<GeneratedModel> buildAllModels();
std::vector<TextureFile> allTextures();

// Writes everything; returns false (after printing the failing path) when a file cannot be
// written. Every written path is appended to written when it is given.
bool generateAssets(const std::string& root, std::vector<std::string>* written);
