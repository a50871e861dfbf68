// Uploads a mesh and draws it with the material protocol. Uniform locations are looked up by
// name at every set; a name the program lacks has location -1 and the set does nothing.
#include "render/Mesh.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <utility>

#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/Shader.h"

// Turns vertex and index lists into a vertex array with two buffers, then draws them with one
// indexed call. The constructor uploads once through setupMesh, so later changes to the public
// vectors do not reach the buffers. Each draw selects the shader's program first, because the
// small uniform setters write to whichever program is current, and then sets textures, material,
// matrices and light before drawing.
static_assert(sizeof(Vertex) == 32, "the vertex buffer layout is 32 bytes per vertex");
static_assert(offsetof(Vertex, normal) == 12 && offsetof(Vertex, texCoords) == 24,
              "attribute offsets of the vertex buffer");

namespace {

void setInt(GLuint program, const char* name, int value) {
    glUniform1i(glGetUniformLocation(program, name), value);
}

void setFloat(GLuint program, const char* name, float value) {
    glUniform1f(glGetUniformLocation(program, name), value);
}

void setVec3(GLuint program, const char* name, const glm::vec3& value) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void setMat4(GLuint program, const char* name, const glm::mat4& value) {
    // GL_FALSE means no transpose: glm stores matrices column by column, as GL expects.
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace

Mesh::Mesh(std::vector<Vertex> meshVertices, std::vector<unsigned int> meshIndices,
           std::vector<Texture> meshTextures, RenderComponent* meshComponent)
    : vertices(std::move(meshVertices)),
      indices(std::move(meshIndices)),
      textures(std::move(meshTextures)),
      component(meshComponent) {
    setupMesh();
}

void Mesh::setupMesh() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    // Bound before the rest because the vertex array records the element buffer binding and the
    // attribute pointers; set earlier, they would not belong to this mesh.
    glBindVertexArray(vao);

    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int)),
                 indices.data(), GL_STATIC_DRAW);

    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, texCoords)));
    glBindVertexArray(0);
}

void Mesh::draw(Shader* shader, bool skipView, const Model& model, const glm::mat4& modelMatrix,
                const glm::mat4& inverseModelMatrix) const {
    const GLuint program = shader->program;
    glUseProgram(program);

    // Numbers start at 1 and run separately for each role, while units follow list order. Two
    // diffuse maps and one specular map become material.texture_diffuse1 on unit 0,
    // material.texture_diffuse2 on unit 1 and material.texture_specular1 on unit 2.
    unsigned int diffuseNumber = 1;
    unsigned int specularNumber = 1;
    for (size_t i = 0; i < textures.size(); ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        const std::string& type = textures[i].type;
        std::string number;
        if (type == "texture_diffuse") {
            number = std::to_string(diffuseNumber++);
        } else if (type == "texture_specular") {
            number = std::to_string(specularNumber++);
        }
        setInt(program, ("material." + type + number).c_str(), static_cast<int>(i));
        glBindTexture(GL_TEXTURE_2D, textures[i].id);
    }

    setInt(program, "hasTexture", textures.empty() ? 0 : 1);
    setFloat(program, "material.shininess", 16.0f);
    // The colours come from the model, not from this mesh, so all meshes of a model are drawn with
    // the same pair.
    setVec3(program, "material.diffuseColor", model.diffuseColor);
    setVec3(program, "material.specularColor", model.specularColor);

    const Camera* camera = shader->camera;
    // Without a camera no camera uniform is set, and with skipView only the projection is. The
    // program then keeps the view matrix and camera position it last had, so a caller passing
    // skipView sets any view it needs itself.
    if (camera != nullptr) {
        setMat4(program, "projectionMatrix", camera->projection);
        if (!skipView) {
            setMat4(program, "viewMatrix", camera->viewMatrix());
        }
    }
    setMat4(program, "inverseModelMatrix", inverseModelMatrix);
    setMat4(program, "modelMatrix", modelMatrix);
    if (camera != nullptr && !skipView) {
        setVec3(program, "cameraPosition", camera->position);
    }

    if (const DirectionalLight* light = shader->light) {
        setVec3(program, "directionalLight.ambient", light->ambient);
        setVec3(program, "directionalLight.diffuse", light->diffuse);
        setVec3(program, "directionalLight.specular", light->specular);
        setVec3(program, "directionalLight.color", light->color);
        setVec3(program, "directionalLight.position", light->position);
        setVec3(program, "directionalLight.direction", light->direction);
    }

    glBindVertexArray(vao);
    // The null pointer is byte offset 0 in the element buffer that the vertex array remembers.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    // The last unit used stays active afterwards: with three textures that is unit 2. renderText
    // copes by asking GL for the active unit.
    for (size_t i = 0; i < textures.size(); ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}
