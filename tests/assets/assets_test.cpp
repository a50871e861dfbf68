// Checks the asset tree against its generator: a fresh generation into a temporary directory must
// equal the committed files byte for byte, every model must import with the game's Assimp flags
// and find its images, and the models must fit the level that places them (canyon bounds and
// seams, the handle's aim point, the posed arm in view). The sounds are checked for length only.
#include "tools/assetgen/AssetGenerator.h"
#include "tools/assetgen/CanyonModel.h"
#include "tools/assetgen/PropModels.h"

#include <FreeImage.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <iterator>
#include <map>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kCommittedModels = "cliffhop/models";
const char* const kSoundDir = "cliffhop/sound";
const unsigned kGameImportFlags = aiProcess_Triangulate | aiProcess_GenNormals;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// One imported model with every mesh's vertices, as the game's loader reads them.
struct ImportedModel {
    std::string error;
    std::vector<std::vector<Vertex>> meshes;
    std::vector<std::string> meshNames;
    std::vector<std::vector<std::string>> images;  // per mesh: diffuse then specular file names
    size_t triangles = 0;
};

void collectMeshes(const aiScene* scene, const aiNode* node, ImportedModel& out) {
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
        std::vector<Vertex> vertices;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            Vertex vertex{};
            vertex.position = {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z};
            if (mesh->mNormals) vertex.normal = {mesh->mNormals[v].x, mesh->mNormals[v].y, mesh->mNormals[v].z};
            if (mesh->mTextureCoords[0]) vertex.uv = {mesh->mTextureCoords[0][v].x, mesh->mTextureCoords[0][v].y};
            vertices.push_back(vertex);
        }
        out.triangles += mesh->mNumFaces;
        out.meshes.push_back(vertices);
        out.meshNames.push_back(node->mName.C_Str());
        std::vector<std::string> files;
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        for (aiTextureType type : {aiTextureType_DIFFUSE, aiTextureType_SPECULAR}) {
            for (unsigned t = 0; t < material->GetTextureCount(type); ++t) {
                aiString name;
                material->GetTexture(type, t, &name);
                files.push_back(name.C_Str());
            }
        }
        out.images.push_back(files);
        if (!mesh->mTextureCoords[0] && !files.empty()) out.error += "textured mesh without texture coordinates; ";
        if (!mesh->mNormals) out.error += "mesh without normals; ";
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) collectMeshes(scene, node->mChildren[c], out);
}

ImportedModel importModel(const fs::path& path) {
    ImportedModel out;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), kGameImportFlags);
    if (!scene || scene->mFlags == AI_SCENE_FLAGS_INCOMPLETE || !scene->mRootNode) {
        out.error = std::string("ERROR::ASSIMP:: ") + importer.GetErrorString();
        return out;
    }
    collectMeshes(scene, scene->mRootNode, out);
    return out;
}

// Generates the asset tree once for the whole test program.
class GeneratedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("cliffhop-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        ok_ = generateAssets(root_.string(), &written_);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path generatedModel(const std::string& file) { return root_ / "models" / file; }

    static fs::path root_;
    static bool ok_;
    static std::vector<std::string> written_;
};

fs::path GeneratedAssets::root_;
bool GeneratedAssets::ok_ = false;
std::vector<std::string> GeneratedAssets::written_;

TEST_F(GeneratedAssets, RegenerationEqualsTheCommittedFiles) {
    ASSERT_TRUE(ok_);
    ASSERT_EQ(written_.size(), buildAllModels().size() + allTextures().size());
    for (const auto& path : written_) {
        const fs::path committed = fs::path(kCommittedModels) / fs::path(path).filename();
        ASSERT_TRUE(fs::exists(committed)) << committed << " is not committed; run tools/make-assets.sh";
        EXPECT_TRUE(readBytes(path) == readBytes(committed))
            << committed << " differs from a fresh generation; run tools/make-assets.sh";
    }
}

struct ModelBudget {
    const char* file;
    size_t maxTriangles;
    bool textured;
};

const ModelBudget kModels[] = {
    {"pinkSphere.dae", 1500, true}, {"roboarm.dae", 1200, true},   {"canyon.dae", 3000, true},
    {"greenCube.dae", 200, true},   {"cubeofdeath.dae", 600, true}, {"sunSphere.dae", 800, false},
    {"handle.dae", 300, true},      {"crosshair.dae", 50, false},
};

TEST_F(GeneratedAssets, EveryCommittedModelImportsWithItsImagesAndUnitNormals) {
    FreeImage_Initialise(FALSE);
    for (const auto& entry : kModels) {
        SCOPED_TRACE(entry.file);
        const fs::path path = fs::path(kCommittedModels) / entry.file;
        const ImportedModel model = importModel(path);
        ASSERT_EQ(model.error, "");
        ASSERT_FALSE(model.meshes.empty());
        EXPECT_GT(model.triangles, 0u);
        EXPECT_LE(model.triangles, entry.maxTriangles);
        bool anyImage = false;
        for (size_t m = 0; m < model.meshes.size(); ++m) {
            for (const auto& image : model.images[m]) {
                anyImage = true;
                const fs::path file = path.parent_path() / image;
                EXPECT_NE(FreeImage_GetFileType(file.string().c_str(), 0), FIF_UNKNOWN) << file;
            }
            for (const auto& v : model.meshes[m]) {
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << model.meshNames[m];
            }
        }
        EXPECT_EQ(anyImage, entry.textured);
    }
    FreeImage_DeInitialise();
}

TEST_F(GeneratedAssets, LevelTotalStaysWellUnderOneHundredThousandTriangles) {
    std::map<std::string, size_t> count;
    for (const auto& generated : buildAllModels()) count[generated.fileName] = generated.model.triangleCount();
    // The level's objects: player, arm, 14 segments, sphere, green cube, ship, sun, 41 grips, crosshair.
    const size_t total = 2 * count["pinkSphere.dae"] + count["roboarm.dae"] + 14 * count["canyon.dae"] +
                         count["greenCube.dae"] + count["cubeofdeath.dae"] + count["sunSphere.dae"] +
                         41 * count["handle.dae"] + count["crosshair.dae"];
    EXPECT_LT(total, 60000u);
}

TEST(CanyonPlacement, ModelSpaceMappingMatchesTheLevelTransform) {
    const glm::vec3 levelPoints[] = {{0, 0, 0}, {-140, -86, 200}, {150, 240, -200}, {12.5f, -3, 77}};
    for (int k : {0, 1, 13}) {
        for (const auto& p : levelPoints) {
            const glm::vec3 world = glm::vec3(canyonSegmentMatrix(k) * glm::vec4(canyonModelFromLevel(p), 1.0f));
            EXPECT_NEAR(world.x, p.x, 1e-3f);
            EXPECT_NEAR(world.y, p.y, 1e-3f);
            EXPECT_NEAR(world.z, p.z - 400.0f * k, 1e-3f);
        }
    }
}

// The canyon as the level places it, read back from the committed file.
class CanyonInLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_ = importModel(fs::path(kCommittedModels) / "canyon.dae");
        const glm::mat4 m = canyonSegmentMatrix(0);
        const glm::mat3 n = glm::mat3(m) / 100.0f;
        for (const auto& mesh : model_.meshes) {
            for (const auto& v : mesh) {
                level_.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal), v.uv});
            }
        }
    }
    static ImportedModel model_;
    static std::vector<Vertex> level_;
};

ImportedModel CanyonInLevel::model_;
std::vector<Vertex> CanyonInLevel::level_;

TEST_F(CanyonInLevel, NoRockInsideThePlayingCorridorAboveTheLossHeight) {
    ASSERT_EQ(model_.error, "");
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& v : level_) {
        const glm::vec3& p = v.position;
        if (p.x > -140.0f && p.x < 150.0f) {
            EXPECT_LT(p.y, -88.0f) << "rock at " << p.x << ", " << p.y << ", " << p.z;
            lowest = std::min(lowest, p.y);
        }
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(lowest, -140.0f) << "floor too deep to read as the floor";
    EXPECT_GT(highest, 200.0f) << "walls too low to read as a canyon";
}

TEST_F(CanyonInLevel, WallsStandNearTheSideLimitsAlongTheWholeSegment) {
    // For every stretch of 25 units along z, the innermost rock above the floor on each side
    // is within 12 units of that side's limit.
    for (float z = -200.0f; z < 200.0f; z += 25.0f) {
        float left = -1e9f, right = 1e9f;
        for (const auto& v : level_) {
            const glm::vec3& p = v.position;
            if (p.z < z || p.z > z + 25.0f || p.y < -80.0f || p.y > 60.0f) continue;
            if (p.x < 0) left = std::max(left, p.x);
            if (p.x > 0) right = std::min(right, p.x);
        }
        EXPECT_GT(left, -152.0f) << "z " << z;
        EXPECT_LT(right, 162.0f) << "z " << z;
    }
}

TEST_F(CanyonInLevel, ConsecutiveSegmentsMeetWithoutGapsOrShadingSeams) {
    // The far end of segment 0 (z = -200) against the near end of segment 1 (its z = +200 row,
    // moved 400 on): every vertex on one edge has a twin on the other with the same normal and
    // a texture position differing by whole repeats only.
    std::vector<Vertex> farEnd, nearEnd;
    for (const auto& v : level_) {
        if (std::fabs(v.position.z + 200.0f) < 1e-2f) farEnd.push_back(v);
        if (std::fabs(v.position.z - 200.0f) < 1e-2f) nearEnd.push_back(v);
    }
    ASSERT_GT(farEnd.size(), 40u);
    for (const auto& a : farEnd) {
        const Vertex* twin = nullptr;
        for (const auto& b : nearEnd) {
            const glm::vec3 moved = b.position - glm::vec3(0, 0, 400.0f);
            if (glm::length(moved - a.position) < 1e-3f && std::fabs(a.uv.y - b.uv.y) < 1e-4f) twin = &b;
        }
        ASSERT_NE(twin, nullptr) << "no twin for " << a.position.x << ", " << a.position.y;
        EXPECT_GT(glm::dot(a.normal, twin->normal), 0.9999f);
        const float du = a.uv.x - twin->uv.x;
        EXPECT_NEAR(du, std::round(du), 1e-4f);
    }
}

TEST(HandleModel, RingCentreIsTheGripPositionAtTheLevelScale) {
    // The game's position of an object is its model point (1, 1, 1) placed, less 1 on each axis;
    // at scale 4 that is model point (0.75, 0.75, 0.75), the point the player aims at.
    const ImportedModel model = importModel(fs::path(kCommittedModels) / "handle.dae");
    ASSERT_EQ(model.error, "");
    glm::vec3 low(1e9f), high(-1e9f);
    bool foundRing = false;
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        if (model.meshNames[m] != "ring") continue;
        foundRing = true;
        for (const auto& v : model.meshes[m]) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
    }
    ASSERT_TRUE(foundRing);
    const glm::vec3 centre = (low + high) * 0.5f;
    const glm::vec3 expected(0.75f);
    EXPECT_NEAR(centre.x, expected.x, 0.02f);
    EXPECT_NEAR(centre.y, expected.y, 0.02f);
    EXPECT_NEAR(centre.z, expected.z, 0.02f);
    // Big enough to read from 200 units at scale 4: at least 6 units across.
    EXPECT_GT(4.0f * (high.x - low.x), 6.0f);
}

TEST(ArmModel, PosedArmReachesIntoTheLowerRightOfTheStartView) {
    // Posed on a player at the origin, seen from the start camera at (0, 2, 0) looking along -z,
    // with the game's projection (fov from tan(22.5 radians), 800 x 600, near 0.1).
    const ImportedModel model = importModel(fs::path(kCommittedModels) / "roboarm.dae");
    ASSERT_EQ(model.error, "");
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), glm::vec3(1, 1.5f, 0)) * armPoseMatrix();
    const float t = std::tan(22.5f), aspect = 800.0f / 600.0f;
    int inView = 0, total = 0;
    float nearest = 1e9f;
    for (const auto& mesh : model.meshes) {
        for (const auto& v : mesh) {
            const glm::vec3 eye = glm::vec3(pose * glm::vec4(v.position, 1.0f)) - glm::vec3(0, 2, 0);
            ++total;
            nearest = std::min(nearest, glm::length(eye));
            if (eye.z >= -0.1f) continue;
            const float sx = eye.x / (-eye.z * t * aspect), sy = eye.y / (-eye.z * t);
            if (sx > 0.0f && sx < 1.0f && sy < 0.0f && sy > -1.0f) ++inView;
        }
    }
    EXPECT_GT(inView, total / 4) << "the arm should show in the lower right of the view";
    EXPECT_GT(nearest, 0.3f) << "the arm must not cut the near plane in front of the eye";
}

// Length in seconds of a PCM WAV file, or a negative value when it is not one.
double wavSeconds(const fs::path& path) {
    const std::string bytes = readBytes(path);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1.0;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        if (bytes.compare(at, 4, "fmt ") == 0) byteRate = u32(at + 16);
        if (bytes.compare(at, 4, "data") == 0 && byteRate > 0) return static_cast<double>(size) / byteRate;
        at += 8 + size + (size & 1);
    }
    return -1.0;
}

// Length in seconds of an MPEG-1 Layer III file, by walking its frame headers.
double mp3Seconds(const fs::path& path) {
    const std::string b = readBytes(path);
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    if (b.size() > 10 && b.compare(0, 3, "ID3") == 0) {
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    }
    double seconds = 0.0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        const auto h1 = static_cast<unsigned char>(b[at + 1]), h2 = static_cast<unsigned char>(b[at + 2]);
        if (static_cast<unsigned char>(b[at]) != 0xFF || (h1 & 0xFE) != 0xFA) break;
        const int bitrate = kBitrates[h2 >> 4], rate = kRates[(h2 >> 2) & 3];
        if (bitrate == 0 || rate == 0) break;
        seconds += 1152.0 / rate;
        at += 144 * bitrate * 1000 / rate + ((h2 >> 1) & 1);
        ++frames;
    }
    return frames > 0 ? seconds : -1.0;
}

TEST(Sounds, MusicAndEffectsHaveGameLikeLengths) {
    const double music = mp3Seconds(fs::path(kSoundDir) / "Quorvatune_cut.mp3");
    EXPECT_GE(music, 30.0);
    EXPECT_LE(fs::file_size(fs::path(kSoundDir) / "Quorvatune_cut.mp3"), 1100000u);
    const double hit = wavSeconds(fs::path(kSoundDir) / "gripHit.wav");
    const double release = wavSeconds(fs::path(kSoundDir) / "gripRelease.wav");
    EXPECT_GT(hit, 0.05);
    EXPECT_LT(hit, 0.6);
    EXPECT_GT(release, 0.1);
    EXPECT_LT(release, 1.0);
}

}  // namespace
