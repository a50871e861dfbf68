// One mesh of a model on the GPU: interleaved 32-byte vertices, triangle indices and the textures
// of its material (diffuse maps first, then specular maps). Copies share the GL objects, which
// live until the process ends.
#pragma once

#include <assimp/types.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

class RenderComponent;
class Shader;

struct Vertex {
    glm::vec3 position{0.0f};   // attribute 0, byte offset 0
    glm::vec3 normal{0.0f};     // attribute 1, byte offset 12
    glm::vec2 texCoords{0.0f};  // attribute 2, byte offset 24
};

struct Texture {
    unsigned int id = 0;
    std::string type;  // "texture_diffuse" or "texture_specular": the role it was first loaded under
    aiString path;     // the image file name as the material gives it; the key for de-duplication
};

class Mesh {
public:
    Mesh(std::vector<Vertex> meshVertices, std::vector<unsigned int> meshIndices,
         std::vector<Texture> meshTextures, RenderComponent* meshComponent);

    // The material draw: textures on units 0.., material, camera, object and light uniforms,
    // one indexed draw; the units used are reset to texture 0 afterwards.
    void draw(Shader* shader, bool skipView) const;

    std::vector<Vertex> vertices;
    std::vector<unsigned int> indices;
    std::vector<Texture> textures;
    RenderComponent* component = nullptr;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;

private:
    void setupMesh();
};
