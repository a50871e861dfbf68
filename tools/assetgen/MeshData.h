// Triangle meshes as the asset generator builds them: per-vertex positions, normals and texture
// coordinates with one index list, plus the builders for the shapes the models are made of.
// Every builder is deterministic; shapes come out with outward normals and counter-clockwise fronts.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

struct MeshData {
    std::string name;
    std::string material;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> texCoords;
    std::vector<unsigned int> indices;

    size_t triangleCount() const;
    void addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    void addTriangle(unsigned int a, unsigned int b, unsigned int c);
};

// Carries positions through the matrix and normals through its inverse transpose.
void transformMesh(MeshData& mesh, const glm::mat4& transform);
// Appends the vertices and triangles of one mesh to another.
void appendMesh(MeshData& into, const MeshData& from);
// Maps every texture coordinate into the rectangle (origin, origin + size) of an atlas.
void remapTexCoords(MeshData& mesh, const glm::vec2& origin, const glm::vec2& size);

// Sphere around the origin; u runs around y, v from the south to the north pole.
MeshData makeSphere(float radius, int segments, int rings);
// Axis-aligned box around the origin with flat faces, each face mapped to the whole texture.
MeshData makeBox(const glm::vec3& halfSize);
// Ring in the x-y plane around the origin; u along the ring, v around the tube.
MeshData makeTorus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments);
// Surface of revolution about y: profile points are (radius, height) from bottom to top;
// a zero radius closes the end. u runs around, v along the profile. Smooth within the profile
// except where a point is repeated, which makes a crease.
MeshData makeLathe(const std::vector<glm::vec2>& profile, int segments);
// Four-sided pyramid standing on the x-z square of the given half width, apex at (0, height, 0).
MeshData makePyramid(float halfWidth, float height);

// Matrix that carries the unit segment from (0,0,0) to (0,1,0) onto the segment from -> to,
// with x and z scaled by the given factor.
glm::mat4 alongSegment(const glm::vec3& from, const glm::vec3& to, float sideScale);
