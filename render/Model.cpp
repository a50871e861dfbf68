// Imports a model file with Assimp (triangulation and generated normals only, so each of the
// many imports of one file stays cheap) and uploads its meshes in depth-first node order.
// Textures are de-duplicated by the material's file name within this model only.
#include "render/Model.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstring>
#include <glm/common.hpp>
#include <iostream>

#include "render/Texture.h"

// Reads a model file into GPU meshes and draws them in the order they were read. Loading happens
// entirely in the constructor, which needs a current GL context: processNode walks the node tree,
// processMesh copies one mesh's geometry and material, and loadMaterialTextures loads or reuses
// its images. The directory is set before the walk because the texture loads are given it. The
// bounds are taken last, from the finished meshes.
Model::Model(const std::string& path, RenderComponent* owningComponent) : component(owningComponent) {
    loadModel(path);
}

void Model::draw(Shader* shader, bool skipView, const glm::mat4& modelMatrix,
                 const glm::mat4& inverseModelMatrix) const {
    for (const Mesh& mesh : meshes) {
        mesh.draw(shader, skipView, *this, modelMatrix, inverseModelMatrix);
    }
}

void Model::loadModel(const std::string& path) {
    // The importer owns the scene and frees it when this method returns, so whatever is kept has
    // to be copied out before then.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_GenNormals);
    if (scene == nullptr || scene->mFlags == AI_SCENE_FLAGS_INCOMPLETE || scene->mRootNode == nullptr) {
        std::cout << "ERROR::ASSIMP:: " << importer.GetErrorString() << std::endl;
        return;
    }
    const size_t slash = path.find_last_of('/');
    directory = slash == std::string::npos ? path : path.substr(0, slash);
    processNode(scene->mRootNode, scene);
    for (const Mesh& mesh : meshes) {
        for (const Vertex& v : mesh.vertices) {
            // The first vertex sets both corners, so the zero defaults never enter the box: x
            // values 5 and 7 give 5 to 7, not 0 to 7. hasBounds is set last because both corner
            // lines test it.
            boundsMin = hasBounds ? glm::min(boundsMin, v.position) : v.position;
            boundsMax = hasBounds ? glm::max(boundsMax, v.position) : v.position;
            hasBounds = true;
        }
    }
}

void Model::processNode(const aiNode* node, const aiScene* scene) {
    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
        // A mesh that two nodes refer to is processed, uploaded and drawn twice. Temporaries and
        // copies made as the vector grows leave the GL objects alive, because Mesh has no
        // destructor that deletes them.
        meshes.push_back(processMesh(scene->mMeshes[node->mMeshes[i]], scene));
    }
    for (unsigned int i = 0; i < node->mNumChildren; ++i) {
        processNode(node->mChildren[i], scene);
    }
}

Mesh Model::processMesh(const aiMesh* mesh, const aiScene* scene) {
    // Elements start zeroed, so a mesh without normals or texture coordinates uploads zeros for
    // them. Only the first texture coordinate channel is read.
    std::vector<Vertex> vertices(mesh->mNumVertices);
    const aiVector3D* uvs = mesh->mTextureCoords[0];
    for (unsigned int i = 0; i < mesh->mNumVertices; ++i) {
        Vertex& v = vertices[i];
        v.position = glm::vec3(mesh->mVertices[i].x, mesh->mVertices[i].y, mesh->mVertices[i].z);
        if (mesh->mNormals != nullptr) {
            v.normal = glm::vec3(mesh->mNormals[i].x, mesh->mNormals[i].y, mesh->mNormals[i].z);
        }
        if (uvs != nullptr) {
            v.texCoords = glm::vec2(uvs[i].x, uvs[i].y);
        }
    }

    std::vector<unsigned int> indices;
    indices.reserve(static_cast<size_t>(mesh->mNumFaces) * 3);
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        indices.insert(indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }

    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    std::vector<Texture> textures = loadMaterialTextures(material, aiTextureType_DIFFUSE, "texture_diffuse");
    std::vector<Texture> specularMaps = loadMaterialTextures(material, aiTextureType_SPECULAR, "texture_specular");
    textures.insert(textures.end(), specularMaps.begin(), specularMaps.end());

    // Get leaves the colour alone when the material lacks the key, so black is the fallback.
    aiColor3D diffuse(0.0f, 0.0f, 0.0f);
    material->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    diffuseColor = glm::vec3(diffuse.r, diffuse.g, diffuse.b);
    aiColor3D specular(0.0f, 0.0f, 0.0f);
    material->Get(AI_MATKEY_COLOR_SPECULAR, specular);
    specularColor = glm::vec3(specular.r, specular.g, specular.b);

    return Mesh(std::move(vertices), std::move(indices), std::move(textures), component);
}

std::vector<Texture> Model::loadMaterialTextures(const aiMaterial* material, aiTextureType type,
                                                 const std::string& typeName) {
    std::vector<Texture> result;
    for (unsigned int i = 0; i < material->GetTextureCount(type); ++i) {
        aiString name;
        material->GetTexture(type, i, &name);
        bool found = false;
        for (const Texture& loaded : texturesLoaded) {
            // A reused texture keeps its first type, whatever role is asked for now. A file met
            // first as diffuse and then as specular is therefore numbered among the diffuse maps
            // by Mesh::draw.
            if (std::strcmp(loaded.path.C_Str(), name.C_Str()) == 0) {
                result.push_back(loaded);
                found = true;
                break;
            }
        }
        if (found) {
            continue;
        }
        Texture texture;
        texture.id = textureFromFile(name.C_Str(), directory);
        texture.type = typeName;
        texture.path = name;
        result.push_back(texture);
        texturesLoaded.push_back(texture);
    }
    return result;
}
