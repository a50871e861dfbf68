// One mesh of a model on the GPU: interleaved 32-byte vertices, triangle indices and the textures
// of its material (diffuse maps first, then specular maps). Copies share the GL objects, which
// live until the process ends. The mesh keeps its scene object's render component only as a
// back-link: the object's matrices reach the draw as arguments.
#pragma once

#include <assimp/types.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

class Model;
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

    // The material draw: textures on units 0.., the material colours of the model drawn, camera,
    // object matrices and light uniforms, one indexed draw; the units used are reset to texture 0.
    void draw(Shader* shader, bool skipView, const Model& model, const glm::mat4& modelMatrix,
              const glm::mat4& inverseModelMatrix) const;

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
