// Builders of the basic shapes for the asset generator.
#include "tools/assetgen/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace {

// Builds indexed triangle meshes for simple shapes and reworks them in place. The builders push
// vertices through addVertex, then index them through addTriangle, with the index order giving the
// side a triangle faces. Curved shapes are grids of rows whose last column repeats the first,
// because one point on the seam needs both u = 0 and u = 1. transformMesh, appendMesh and
// remapTexCoords then place, join and texture the finished parts. One index addresses positions,
// normals and texCoords alike, so the three arrays must stay equally long.
const float kTwoPi = 6.28318530718f;

}  // namespace

size_t MeshData::triangleCount() const { return indices.size() / 3; }

void MeshData::addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    positions.push_back(position);
    normals.push_back(normal);
    texCoords.push_back(uv);
}

// Seen from outside, a, b, c must run counter-clockwise. The indices are not checked against the
// vertex count.
void MeshData::addTriangle(unsigned int a, unsigned int b, unsigned int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void transformMesh(MeshData& mesh, const glm::mat4& transform) {
    // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1) a
    // slope along (1, -1, 0) becomes (2, -1, 0), and its normal (1, 1, 0) becomes (0.5, 1, 0),
    // whose dot product with the slope is still 0. The matrix must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (auto& p : mesh.positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (auto& n : mesh.normals) n = glm::normalize(normalMatrix * n);
    // A negative determinant means the matrix mirrors, which would turn the fronts inward;
    // swapping two indices of each triangle turns them back.
    if (glm::determinant(glm::mat3(transform)) < 0.0f) {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

void appendMesh(MeshData& into, const MeshData& from) {
    // Taken before the insert, since the appended indices must be shifted by the old vertex count.
    // The name and material of the target stay as they were.
    const auto base = static_cast<unsigned int>(into.positions.size());
    into.positions.insert(into.positions.end(), from.positions.begin(), from.positions.end());
    into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
    into.texCoords.insert(into.texCoords.end(), from.texCoords.begin(), from.texCoords.end());
    for (unsigned int i : from.indices) into.indices.push_back(base + i);
}

// Touches the whole mesh, so parts that need different rectangles must be remapped before they are
// joined.
void remapTexCoords(MeshData& mesh, const glm::vec2& origin, const glm::vec2& size) {
    for (auto& uv : mesh.texCoords) uv = origin + uv * size;
}

MeshData makeSphere(float radius, int segments, int rings) {
    MeshData mesh;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        // Runs from -pi/2 at v = 0 to +pi/2 at v = 1.
        const float polar = (v - 0.5f) * (kTwoPi * 0.5f);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float around = u * kTwoPi;
            const glm::vec3 n(std::cos(polar) * std::sin(around), std::sin(polar), std::cos(polar) * std::cos(around));
            mesh.addVertex(n * radius, n, glm::vec2(u, v));
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const unsigned a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // At a pole a whole row falls on one point, so one triangle of each quad has no area
            // and is left out. With 32 segments and 20 rings that leaves 32 * (2 * 20 - 2) = 1216
            // triangles.
            if (r != 0) mesh.addTriangle(a, b, d);
            if (r != rings - 1) mesh.addTriangle(a, d, c);
        }
    }
    return mesh;
}

MeshData makeBox(const glm::vec3& h) {
    MeshData mesh;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const glm::vec3 n = axes[axis] * static_cast<float>(sign);
            const glm::vec3 t = axes[(axis + 1) % 3] * static_cast<float>(sign);
            // Since t x b equals n for both signs, the corner order below faces outward on all six
            // sides. Faces share no vertices, because each corner needs three different normals.
            const glm::vec3 b = glm::cross(n, t);
            const auto base = static_cast<unsigned int>(mesh.positions.size());
            const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& c : corners) {
                const glm::vec3 p = (n + t * (c.x * 2 - 1) + b * (c.y * 2 - 1)) * h;
                mesh.addVertex(p, n, c);
            }
            mesh.addTriangle(base, base + 1, base + 2);
            mesh.addTriangle(base, base + 2, base + 3);
        }
    }
    return mesh;
}

MeshData makeTorus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments) {
    MeshData mesh;
    for (int i = 0; i <= ringSegments; ++i) {
        const float u = static_cast<float>(i) / ringSegments;
        const glm::vec3 radial(std::cos(u * kTwoPi), std::sin(u * kTwoPi), 0.0f);
        for (int j = 0; j <= tubeSegments; ++j) {
            const float v = static_cast<float>(j) / tubeSegments;
            const glm::vec3 n = radial * std::cos(v * kTwoPi) + glm::vec3(0, 0, std::sin(v * kTwoPi));
            mesh.addVertex(radial * ringRadius + n * tubeRadius, n, glm::vec2(u, v));
        }
    }
    const int row = tubeSegments + 1;
    for (int i = 0; i < ringSegments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            const unsigned a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            // Here the row direction crossed with the column direction points outward, the reverse
            // of the sphere's grid, hence the other vertex order.
            mesh.addTriangle(a, c, d);
            mesh.addTriangle(a, d, b);
        }
    }
    return mesh;
}

MeshData makeLathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshData mesh;
    const int count = static_cast<int>(profile.size());
    float length = 0.0f;
    std::vector<float> along(count, 0.0f);
    for (int k = 1; k < count; ++k) {
        // Distance along the profile gives v, so the texture is spread by length rather than by
        // point count.
        length += glm::length(profile[k] - profile[k - 1]);
        along[k] = length;
    }
    for (int k = 0; k < count; ++k) {
        // Profile tangent from the neighbours; a repeated point breaks the smoothing there.
        const bool creaseBelow = k > 0 && profile[k] == profile[k - 1];
        const bool creaseAbove = k + 1 < count && profile[k] == profile[k + 1];
        // At a crease the tangent looks to one side only. For (0,0), (1,0), (1,0), (1,0.06) the
        // first copy of (1,0) faces straight down and the second straight outward.
        const glm::vec2 prev = (k > 0 && !creaseBelow) ? profile[k - 1] : profile[k];
        const glm::vec2 next = (k + 1 < count && !creaseAbove) ? profile[k + 1] : profile[k];
        glm::vec2 tangent = next - prev;
        if (glm::length(tangent) < 1e-6f) {
            // Neighbours at the same place, as where a profile goes out and straight back, cancel
            // out, so the direction comes from a single adjoining segment.
            tangent = (k > 0 && profile[k] != profile[k - 1]) ? profile[k] - profile[k - 1]
                                                              : profile[std::min(k + 1, count - 1)] - profile[k];
        }
        tangent = glm::normalize(tangent);
        // A quarter turn clockwise: an upward tangent (0, 1) gives the outward (1, 0). A profile
        // listed from top to bottom would face inward.
        const glm::vec2 outward(tangent.y, -tangent.x);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float c = std::cos(u * kTwoPi), sn = std::sin(u * kTwoPi);
            const glm::vec3 p(profile[k].x * sn, profile[k].y, profile[k].x * c);
            const glm::vec3 n(outward.x * sn, outward.y, outward.x * c);
            mesh.addVertex(p, glm::normalize(n), glm::vec2(u, length > 0 ? along[k] / length : 0.0f));
        }
    }
    const int row = segments + 1;
    for (int k = 0; k + 1 < count; ++k) {
        // A crease pair spans no height or width, so its band would hold empty triangles.
        if (profile[k] == profile[k + 1]) continue;
        for (int s = 0; s < segments; ++s) {
            const unsigned a = k * row + s, b = a + 1, c = a + row, d = c + 1;
            // A row of zero radius lies on the axis, where two corners of one triangle coincide;
            // that triangle is dropped.
            if (profile[k].x > 0.0f) mesh.addTriangle(a, b, d);
            if (profile[k + 1].x > 0.0f) mesh.addTriangle(a, d, c);
        }
    }
    return mesh;
}

MeshData makePyramid(float halfWidth, float height) {
    MeshData mesh;
    const glm::vec3 apex(0, height, 0);
    const glm::vec3 base[4] = {{-halfWidth, 0, halfWidth}, {halfWidth, 0, halfWidth},
                               {halfWidth, 0, -halfWidth}, {-halfWidth, 0, -halfWidth}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 a = base[i], b = base[(i + 1) % 4];
        // Each side has its own three vertices, so the edges stay sharp. No triangle closes the
        // base.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, apex - a));
        const auto first = static_cast<unsigned int>(mesh.positions.size());
        mesh.addVertex(a, n, {0, 0});
        mesh.addVertex(b, n, {1, 0});
        mesh.addVertex(apex, n, {0.5f, 1});
        mesh.addTriangle(first, first + 1, first + 2);
    }
    return mesh;
}

glm::mat4 alongSegment(const glm::vec3& from, const glm::vec3& to, float sideScale) {
    const glm::vec3 axis = to - from;
    const glm::vec3 y = glm::normalize(axis);
    // The helper must not be nearly parallel to the segment or the cross product would vanish, so
    // steep segments use the x axis instead.
    const glm::vec3 helper = std::fabs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * sideScale, 0);
    // The full-length axis goes in unnormalised, so y = 1 lands exactly on the end point. The two
    // points must differ.
    m[1] = glm::vec4(axis, 0);
    m[2] = glm::vec4(z * sideScale, 0);
    m[3] = glm::vec4(from, 1);
    return m;
}
