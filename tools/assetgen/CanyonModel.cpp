// The canyon segment: a swept cross-section (plateau, stepped wall with ledges, sandy floor,
// the other wall, plateau) displaced by noise that repeats exactly once per segment, so the last
// row of one segment is the first row of the next. Normals are taken across that join too, which
// keeps consecutive segments free of seams. A few boulders lie on the floor.
#include "tools/assetgen/CanyonModel.h"

#include "tools/assetgen/Noise.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

const int kRows = 24;                 // rows along one segment
const int kAlongCells = 6;            // coarse noise cells along one segment
const float kTextureTile = 100.0f;    // level units per repeat of the rock and sand images
const float kLevelY = -5.0f;          // the level's height for every segment

enum class Part { Plateau, Wall, Floor };

struct ProfilePoint {
    float x, y;
    float roughness;  // noise displacement in level units
    Part part;
};

// Cross-section from the far left plateau to the far right one. Going down a wall the profile
// steps inwards at each ledge. Below the height the player can reach, walls are only ever pushed
// outwards by the noise, so rock never juts past x = -140 or x = 150 into the playing corridor.
std::vector<ProfilePoint> crossSection() {
    const Part P = Part::Plateau, W = Part::Wall, F = Part::Floor;
    std::vector<ProfilePoint> p = {
        {-420, 238, 3, P}, {-300, 240, 5, P}, {-228, 236, 5, P},
        {-210, 232, 4, W}, {-205, 205, 10, W}, {-199, 180, 10, W}, {-195, 160, 4, W}, {-177, 156, 3, W},
        {-176, 128, 10, W}, {-172, 100, 10, W}, {-169, 80, 4, W}, {-152, 76, 3, W},
        {-151, 50, 10, W}, {-149, 22, 10, W}, {-147, -2, 4, W}, {-142, -6, 3, W},
        {-142, -40, 9, W}, {-141, -72, 8, W}, {-140, -96, 3, W}, {-130, -104, 2, F},
    };
    for (int i = 0; i <= 12; ++i) {
        const float x = -116.0f + i * 21.0f;
        const float t = x / 130.0f;
        p.push_back({x, -104.0f - 11.0f * (1.0f - t * t), 3.5f, F});
    }
    const std::vector<ProfilePoint> right = {
        {140, -104, 2, F}, {150, -96, 3, W},   {151, -68, 8, W},  {152, -36, 9, W},  {152, -8, 3, W},
        {160, -4, 4, W},   {162, 25, 10, W},   {164, 55, 10, W},  {165, 82, 4, W},   {183, 86, 3, W},
        {185, 112, 10, W}, {188, 140, 10, W},  {191, 166, 4, W},  {207, 170, 3, W},  {210, 200, 10, W},
        {214, 234, 4, W},  {232, 238, 5, P},   {310, 241, 5, P},  {420, 237, 3, P},
    };
    p.insert(p.end(), right.begin(), right.end());
    return p;
}

// Walls below this height are displaced outwards only.
const float kOutwardOnlyBelow = 90.0f;

struct Grid {
    std::vector<ProfilePoint> profile;
    std::vector<glm::vec3> position;  // (profile index, row) for rows 0 .. kRows - 1
    int columns = 0;

    // Any row index; rows beyond one segment repeat with the segment length taken off z.
    glm::vec3 at(int column, int row) const {
        const int wrapped = ((row % kRows) + kRows) % kRows;
        const int segments = (row - wrapped) / kRows;
        return position[column * kRows + wrapped] - glm::vec3(0, 0, kCanyonSegmentLength * segments);
    }
};

float rowZ(int row) { return kCanyonSegmentLength * 0.5f - kCanyonSegmentLength * row / kRows; }

Grid buildGrid() {
    Grid g;
    g.profile = crossSection();
    g.columns = static_cast<int>(g.profile.size());
    g.position.resize(g.columns * kRows);
    float arc = 0.0f;
    for (int c = 0; c < g.columns; ++c) {
        const ProfilePoint& p = g.profile[c];
        if (c > 0) arc += std::hypot(p.x - g.profile[c - 1].x, p.y - g.profile[c - 1].y);
        // Walls move sideways only, so each rock layer keeps its height and the layered image
        // stays level; floor and plateaus move up and down.
        const glm::vec2 inward = p.part == Part::Wall ? glm::vec2(p.x < 0.0f ? 1.0f : -1.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
        for (int r = 0; r < kRows; ++r) {
            const float along = static_cast<float>(r) / kRows;
            const float coarse = fractalNoise(along * kAlongCells, arc / 60.0f, kAlongCells, 1024, 2, 7u);
            const float fine = valueNoise(along * kAlongCells * 2, arc / 14.0f, kAlongCells * 2, 4096, 9u);
            const bool outwardOnly = p.part == Part::Wall && p.y < kOutwardOnlyBelow;
            const float offset = outwardOnly ? -p.roughness * (0.8f * coarse + 0.4f * fine)
                                             : p.roughness * (2.0f * (coarse - 0.5f) + 0.7f * (fine - 0.5f));
            const glm::vec2 xy = glm::vec2(p.x, p.y) + inward * offset;
            g.position[c * kRows + r] = glm::vec3(xy.x, xy.y, rowZ(r));
        }
    }
    return g;
}

glm::vec3 gridNormal(const Grid& g, int column, int row) {
    const glm::vec3 across = g.at(column + 1 < g.columns ? column + 1 : column, row) - g.at(column > 0 ? column - 1 : column, row);
    const glm::vec3 along = g.at(column, row + 1) - g.at(column, row - 1);
    return glm::normalize(glm::cross(across, along));
}

// Level-space vertex to model-space vertex.
void addLevelVertex(MeshData& mesh, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    mesh.addVertex(canyonModelFromLevel(p), canyonModelDirection(n), uv);
}

// The strip of the grid between two profile columns as one mesh part, mapped by the part's rule.
void addStrip(MeshData& mesh, const Grid& g, int first, int last) {
    const auto base = static_cast<unsigned int>(mesh.positions.size());
    for (int c = first; c <= last; ++c) {
        for (int r = 0; r <= kRows; ++r) {
            const glm::vec3 p = g.at(c, r);
            // The last row maps to u = 4 and the next segment's first row to u = 0: the same texel
            // of the repeating image.
            const float u = (kCanyonSegmentLength * 0.5f - p.z) / kTextureTile;
            const bool wall = g.profile[first].part == Part::Wall;
            const float v = wall ? p.y / kTextureTile : p.x / kTextureTile;
            addLevelVertex(mesh, p, gridNormal(g, c, r), glm::vec2(u, v));
        }
    }
    const unsigned row = kRows + 1;
    for (int c = 0; c < last - first; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const unsigned a = base + c * row + r, b = a + row, cc = a + 1, d = b + 1;
            mesh.addTriangle(a, b, d);
            mesh.addTriangle(a, d, cc);
        }
    }
}

float floorHeightAt(const Grid& g, float x, int row) {
    for (int c = 0; c + 1 < g.columns; ++c) {
        const glm::vec3 a = g.at(c, row), b = g.at(c + 1, row);
        if (g.profile[c].part == Part::Floor && a.x <= x && x <= b.x) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return -110.0f;
}

MeshData boulders(const Grid& g) {
    struct Boulder { float x; int row; float radius; };
    const Boulder list[] = {{-112, 3, 13}, {-96, 15, 8}, {118, 8, 12}, {-30, 19, 7},
                            {104, 20, 9}, {40, 11, 6}, {-154, 9, 20}, {163, 16, 18}};
    MeshData mesh;
    uint32_t seed = 300u;
    for (const Boulder& b : list) {
        MeshData rock = makeSphere(1.0f, 7, 5);
        for (auto& p : rock.positions) {
            // Lumps from the direction alone, so seam vertices of the sphere stay together.
            const float lump = fractalNoise(p.x * 1.7f + 9.0f, p.y * 1.7f + p.z * 1.3f + 9.0f, 64, 64, 2, seed);
            p *= 0.75f + 0.5f * lump;
        }
        seed += 17u;
        const glm::vec3 centre(b.x, floorHeightAt(g, b.x, b.row) + 0.15f * b.radius, rowZ(b.row));
        transformMesh(rock, glm::translate(glm::mat4(1.0f), centre) *
                                glm::rotate(glm::mat4(1.0f), b.radius, glm::vec3(0, 1, 0)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(b.radius, b.radius * 0.6f, b.radius * 1.1f)));
        // Face normals averaged over coinciding corners, then carried into model space.
        std::vector<glm::vec3> sums(rock.positions.size(), glm::vec3(0.0f));
        for (size_t i = 0; i < rock.indices.size(); i += 3) {
            const unsigned a = rock.indices[i], bb = rock.indices[i + 1], c = rock.indices[i + 2];
            const glm::vec3 n = glm::cross(rock.positions[bb] - rock.positions[a], rock.positions[c] - rock.positions[a]);
            for (size_t k = 0; k < rock.positions.size(); ++k) {
                if (rock.positions[k] == rock.positions[a] || rock.positions[k] == rock.positions[bb] ||
                    rock.positions[k] == rock.positions[c]) {
                    sums[k] += n;
                }
            }
        }
        MeshData placed;
        for (size_t k = 0; k < rock.positions.size(); ++k) {
            addLevelVertex(placed, rock.positions[k], glm::normalize(sums[k]), rock.texCoords[k] * glm::vec2(2.0f, 1.0f));
        }
        placed.indices = rock.indices;
        appendMesh(mesh, placed);
    }
    return mesh;
}

}  // namespace

glm::mat4 canyonSegmentMatrix(int k) {
    const glm::mat4 id(1.0f);
    return glm::translate(id, glm::vec3(0.0f, kLevelY, -kCanyonSegmentLength * k)) *
           glm::rotate(id, glm::radians(90.0f), glm::vec3(0, 1, 0)) *
           glm::rotate(id, glm::radians(-90.0f), glm::vec3(1, 0, 0)) * glm::scale(id, glm::vec3(100.0f));
}

// Level x = -100 my, level y = 100 mz - 5, level z = -100 mx (for segment 0).
glm::vec3 canyonModelFromLevel(const glm::vec3& level) {
    return glm::vec3(-level.z / 100.0f, -level.x / 100.0f, (level.y - kLevelY) / 100.0f);
}

glm::vec3 canyonModelDirection(const glm::vec3& d) { return glm::vec3(-d.z, -d.x, d.y); }

ModelData buildCanyon() {
    const Grid g = buildGrid();
    ModelData model;
    model.name = "canyon";
    model.materials = {
        {"sand", glm::vec3(0.78f, 0.6f, 0.42f), glm::vec3(0.3f), "sand_diffuse.png", "sand_specular.png", 16.0f},
        {"rock", glm::vec3(0.72f, 0.46f, 0.3f), glm::vec3(0.4f), "rock_diffuse.png", "rock_specular.png", 16.0f},
    };
    MeshData floor, walls, plateaus;
    floor.name = "canyonFloor";
    floor.material = "sand";
    walls.name = "canyonWalls";
    walls.material = "rock";
    plateaus.name = "canyonRims";
    plateaus.material = "sand";
    // Consecutive columns of one part form a strip; a strip ends on the first column of the next
    // part, so neighbouring strips share that column's positions and normals.
    int start = 0;
    for (int c = 1; c < g.columns; ++c) {
        if (c + 1 < g.columns && g.profile[c].part == g.profile[start].part) continue;
        const Part part = g.profile[start].part;
        addStrip(part == Part::Floor ? floor : part == Part::Wall ? walls : plateaus, g, start, c);
        start = c;
    }
    MeshData rocks = boulders(g);
    rocks.name = "boulders";
    rocks.material = "rock";
    model.meshes = {floor, plateaus, rocks, walls};
    return model;
}
