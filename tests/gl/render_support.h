// Shared helpers of the render tests: temporary directories, small COLLADA models and images
// written at test time, scene objects with a loaded model, console capture, and fatal-path runs
// in a child process (this binary re-run on one registered case, standard input closed).
#pragma once

#include "support/CoutCapture.h"

#include "gl/GlTestEnvironment.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class GameObject;
class Model;
class Shader;
class TextShader;
struct Camera;
struct DirectionalLight;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const;
    std::string file(const std::string& name) const;  // path() + "/" + name

private:
    std::string path_;
};

void writeTextFile(const std::string& path, const std::string& text);
std::string readTextFile(const std::string& path);

// An RGBA8 pixel as the test images and GL read-backs use it.
struct Rgba {
    unsigned char r, g, b, a;
};

// Writes an image with FreeImage in the format its extension names; bpp 24 ignores alpha.
// pixel(x, y) uses FreeImage's rows: y = 0 is the bottom row.
void writeImage(const std::string& path, int width, int height, int bpp,
                const std::function<Rgba(int x, int y)>& pixel);

struct ColladaMaterial {
    std::string id;
    std::string diffuseImage;   // empty: the diffuse colour is used
    std::string specularImage;  // empty: the specular colour is used
    glm::vec3 diffuseColor{0.5f};
    glm::vec3 specularColor{0.0f};
};

struct ColladaGeometry {
    std::string id;
    std::string material;              // id of a ColladaMaterial
    std::vector<glm::vec3> positions;  // a triangle list
    std::vector<glm::vec3> normals;    // empty: the file has none
    std::vector<glm::vec2> uvs;        // empty: the file has none
};

struct ColladaNode {
    std::string name;
    std::vector<std::string> geometries;  // instanced in this order
    std::vector<ColladaNode> children;
};

void writeCollada(const std::string& path, const std::vector<ColladaMaterial>& materials,
                  const std::vector<ColladaGeometry>& geometries, const std::vector<ColladaNode>& roots);

// A single triangle whose first corner is at `corner`, facing +z, with texture coordinates.
ColladaGeometry triangleAt(const std::string& id, const std::string& material, const glm::vec3& corner);
// An axis-aligned box as 12 triangles with outward normals and per-face texture coordinates.
ColladaGeometry box(const std::string& id, const std::string& material, const glm::vec3& minCorner,
                    const glm::vec3& maxCorner);

// A scene object with a render component and the model of `modelPath` loaded as the level does;
// destroying it also deletes the model's GL objects.
std::unique_ptr<GameObject> makeModelObject(Shader* shader, const std::string& modelPath);

// The game keeps the GL objects of models and glyphs until the process ends; tests delete them.
void releaseModelGl(const Model& model);      // meshes' vertex arrays and buffers, every texture
void releaseGlyphs(TextShader& text);          // glyph textures, the quad's vertex array and buffer

// A fatal-path scenario, run in a child process; it receives the directory the parent prepared.
using FatalCase = std::function<void(const std::string& dir)>;
bool registerFatalCase(const std::string& name, FatalCase run);

struct FatalResult {
    int exitCode = -1;   // the child's exit status (255 for the game's -1)
    std::string output;  // what the scenario wrote to standard output
};
FatalResult runFatalCase(const std::string& name, const std::string& dir);

// The game's program from cliffhop/shader-files/ with the given light and camera.
std::unique_ptr<Shader> gameShader(const std::string& baseName, DirectionalLight* light = nullptr,
                                   Camera* camera = nullptr);

// Reads the RGBA8 pixels of colour attachment `attachment` of the bound framebuffer.
std::vector<Rgba> readPixels(int width, int height, unsigned int attachment = 0);
// Writes RGBA8 pixels (rows bottom-up) as a PNG into render-png/ beside the test binary.
std::string savePngBesideBinary(const std::string& name, const std::vector<Rgba>& pixels, int width, int height);
