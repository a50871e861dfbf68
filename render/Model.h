// The meshes of one model file imported with Assimp, with the textures and the two material
// colours its materials name. Every model imports its own copy (nothing is cached); a file that
// cannot be imported prints the Assimp error and leaves an empty model that draws nothing.
#pragma once

#include <assimp/material.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "render/Mesh.h"

struct aiMesh;
struct aiNode;
struct aiScene;

class Model {
public:
    Model(const std::string& path, RenderComponent* owningComponent);

    // Every mesh in order, placed by the drawn object's model matrix and its inverse.
    void draw(Shader* shader, bool skipView, const glm::mat4& modelMatrix, const glm::mat4& inverseModelMatrix) const;

    RenderComponent* component = nullptr;
    glm::vec3 diffuseColor{0.0f};   // of the material of the last mesh processed
    glm::vec3 specularColor{0.0f};  // likewise
    std::vector<Texture> texturesLoaded;
    std::vector<Mesh> meshes;
    std::string directory;
    // The box around every vertex of every mesh, in model space; empty while there are no vertices.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    bool hasBounds = false;

private:
    void loadModel(const std::string& path);
    void processNode(const aiNode* node, const aiScene* scene);
    Mesh processMesh(const aiMesh* mesh, const aiScene* scene);
    std::vector<Texture> loadMaterialTextures(const aiMaterial* material, aiTextureType type,
                                              const std::string& typeName);
};
