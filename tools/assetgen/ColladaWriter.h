// Writes a model as COLLADA 1.4.1 text: one geometry per mesh, one node per mesh under a named
// root node, and Phong effects whose diffuse and specular are either colours or PNG images beside
// the model. Node transforms are always the identity: the game draws mesh vertices as they are.
#pragma once

#include "tools/assetgen/MeshData.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

struct MaterialData {
    std::string name;
    glm::vec3 diffuseColor{0.8f};
    glm::vec3 specularColor{0.5f};
    std::string diffuseImage;   // file name beside the model, empty for a plain colour
    std::string specularImage;  // likewise
    float shininess = 16.0f;
};

struct ModelData {
    std::string name;
    std::vector<MaterialData> materials;
    std::vector<MeshData> meshes;  // each names one of the materials

    size_t triangleCount() const;
};

// Writes the model to the path; returns false when the file cannot be written or a mesh names
// an unknown material.
bool writeCollada(const ModelData& model, const std::string& path);
