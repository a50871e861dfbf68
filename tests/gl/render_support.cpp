// Helpers of the render tests, and the hidden test that a fatal-path child runs: it looks its
// scenario up by name, prints a start marker and runs it, so everything after the marker is
// exactly what the game code printed before it ended the process.
#include "gl/render_support.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "core/Platform.h"
#include "render/Model.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "render/TextShader.h"
#include "scene/GameObject.h"
#include "scene/RenderComponent.h"
#include "support/TestProcess.h"

namespace {

// runFatalCase searches the child's output for this exact text, newline included, and drops
// everything up to its end. Whatever gtest prints before the scenario starts is cut away with it.
const char* const kStartMarker = "@@fatal-case-start@@\n";

// The map is built on the first call, so registerFatalCase can run during the static
// initialisation of another source file without depending on the order in which files are
// initialised.
std::map<std::string, FatalCase>& fatalCases() {
    static std::map<std::string, FatalCase> cases;
    return cases;
}

// The separator goes in front of each value except the first: {1, 0.5} gives "1 0.5" and an empty
// vector gives an empty string. Values have the stream's default six significant digits.
std::string floats(const std::vector<float>& values) {
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i ? " " : "") << values[i];
    }
    return out.str();
}

// `values` is flat and `stride` is the number of floats per element, so the array's count is in
// floats and the accessor's count in elements: 9 floats at stride 3 give 9 and 3. `params` holds
// one letter per component and has to be as long as the stride, as "XYZ" is for 3 and "ST" for 2.
std::string source(const std::string& id, const std::string& suffix, const std::vector<float>& values,
                   int stride, const char* params) {
    std::ostringstream out;
    out << "<source id=\"" << id << suffix << "\"><float_array id=\"" << id << suffix << "-array\" count=\""
        << values.size() << "\">" << floats(values) << "</float_array><technique_common><accessor source=\"#"
        << id << suffix << "-array\" count=\"" << values.size() / stride << "\" stride=\"" << stride << "\">";
    for (const char* p = params; *p; ++p) {
        out << "<param name=\"" << *p << "\" type=\"float\"/>";
    }
    out << "</accessor></technique_common></source>\n";
    return out.str();
}

// The sampler name written here has to match the "-sampler" newparam that writeCollada puts into
// the same effect; otherwise the texture reference leads nowhere.
std::string colourOrTexture(const std::string& image, const glm::vec3& colour) {
    std::ostringstream out;
    if (image.empty()) {
        out << "<color>" << colour.x << " " << colour.y << " " << colour.z << " 1</color>";
    } else {
        out << "<texture texture=\"" << image << "-sampler\" texcoord=\"UVMap\"/>";
    }
    return out.str();
}

// Recurses depth first and writes the children before the closing tag, so the XML nesting mirrors
// the ColladaNode tree. Each node has an identity matrix, which leaves vertices at any depth where
// the geometry puts them.
void writeNode(std::ostringstream& out, const ColladaNode& node, const std::vector<ColladaGeometry>& geometries) {
    out << "<node id=\"" << node.name << "\" name=\"" << node.name << "\" type=\"NODE\">"
        << "<matrix sid=\"transform\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>\n";
    for (const std::string& geometry : node.geometries) {
        // A node names just its geometries, so the material comes from the geometry with that id.
        // If two share an id, the later one wins.
        std::string material;
        for (const ColladaGeometry& g : geometries) {
            if (g.id == geometry) material = g.material;
        }
        // The symbol has to equal the `material` attribute of the geometry's triangles element in
        // writeCollada. That pair links the triangles to the material named by the target.
        out << "<instance_geometry url=\"#" << geometry << "\"><bind_material><technique_common>"
            << "<instance_material symbol=\"" << geometry << "-material\" target=\"#" << material
            << "\"/></technique_common></bind_material></instance_geometry>\n";
    }
    for (const ColladaNode& child : node.children) {
        writeNode(out, child, geometries);
    }
    out << "</node>\n";
}

}  // namespace

TempDir::TempDir() {
    const std::filesystem::path folder = makeTemporaryFolder("cliffhop-render-");
    if (folder.empty()) {
        // ADD_FAILURE records the failure and carries on. The ASSERT macros return from the
        // function, which a constructor does not allow.
        ADD_FAILURE() << "cannot create a temporary directory";
    }
    path_ = folder.string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code reports filesystem errors there instead of throwing; an
    // exception leaving a destructor would end the test process.
    std::filesystem::remove_all(path_, ignored);
}

const std::string& TempDir::path() const {
    return path_;
}

std::string TempDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

void writeTextFile(const std::string& path, const std::string& text) {
    // Binary mode keeps "\n" as one byte on all platforms. The temporary stream is closed at the
    // end of this statement, so the file can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readTextFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same result as an empty file.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

void writeImage(const std::string& path, int width, int height, int bpp,
                const std::function<Rgba(int x, int y)>& pixel) {
    FIBITMAP* image = FreeImage_Allocate(width, height, bpp);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            // Filled by field name, since the order of the channels inside RGBQUAD depends on the
            // platform and need not be Rgba's.
            RGBQUAD quad{};
            quad.rgbRed = p.r;
            quad.rgbGreen = p.g;
            quad.rgbBlue = p.b;
            quad.rgbReserved = p.a;
            FreeImage_SetPixelColor(image, static_cast<unsigned>(x), static_cast<unsigned>(y), &quad);
        }
    }
    // An extension that FreeImage does not know gives FIF_UNKNOWN; the save then fails and is
    // reported as a test failure.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (!FreeImage_Save(format, image, path.c_str(), 0)) {
        ADD_FAILURE() << "cannot write the test image " << path;
    }
    // Reached after a failed save too, because ADD_FAILURE does not return, so the bitmap is freed
    // on both paths.
    FreeImage_Unload(image);
}

// Builds the document in memory and writes it once at the end. The parts find each other by ids
// derived from the caller's names: node to geometry and material, material to "-effect", then
// "-sampler", "-surface" and "-image". A suffix changed in one place has to change wherever it is
// referred to.
void writeCollada(const std::string& path, const std::vector<ColladaMaterial>& materials,
                  const std::vector<ColladaGeometry>& geometries, const std::vector<ColladaNode>& roots) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        << "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n";

    out << "<library_images>\n";
    // Image ids have to be unique in the document, so each name is kept once, in order of first
    // use. Two materials that share a.png, the second with b.png as its specular image, give a.png
    // as image0 and b.png as image1.
    std::vector<std::string> images;
    for (const ColladaMaterial& m : materials) {
        for (const std::string& image : {m.diffuseImage, m.specularImage}) {
            if (!image.empty() && std::find(images.begin(), images.end(), image) == images.end()) {
                images.push_back(image);
            }
        }
    }
    for (size_t i = 0; i < images.size(); ++i) {
        out << "<image id=\"" << images[i] << "-image\" name=\"image" << i << "\"><init_from>" << images[i]
            << "</init_from></image>\n";
    }
    out << "</library_images>\n<library_effects>\n";
    for (const ColladaMaterial& m : materials) {
        out << "<effect id=\"" << m.id << "-effect\"><profile_COMMON>\n";
        // Unlike the images, these parameters are repeated in each effect that uses the image,
        // because an effect looks up its samplers among its own parameters.
        for (const std::string& image : {m.diffuseImage, m.specularImage}) {
            if (image.empty()) continue;
            out << "<newparam sid=\"" << image << "-surface\"><surface type=\"2D\"><init_from>" << image
                << "-image</init_from></surface></newparam>\n"
                << "<newparam sid=\"" << image << "-sampler\"><sampler2D><source>" << image
                << "-surface</source></sampler2D></newparam>\n";
        }
        out << "<technique sid=\"common\"><phong>"
            << "<diffuse>" << colourOrTexture(m.diffuseImage, m.diffuseColor) << "</diffuse>"
            << "<specular>" << colourOrTexture(m.specularImage, m.specularColor) << "</specular>"
            << "<shininess><float>16</float></shininess>"
            << "</phong></technique></profile_COMMON></effect>\n";
    }
    out << "</library_effects>\n<library_materials>\n";
    for (const ColladaMaterial& m : materials) {
        out << "<material id=\"" << m.id << "\" name=\"" << m.id << "\"><instance_effect url=\"#" << m.id
            << "-effect\"/></material>\n";
    }
    out << "</library_materials>\n<library_geometries>\n";
    for (const ColladaGeometry& g : geometries) {
        // The vectors are flattened to plain floats for source(): 3 positions become 9 values.
        std::vector<float> positions, normals, uvs;
        for (const glm::vec3& p : g.positions) positions.insert(positions.end(), {p.x, p.y, p.z});
        for (const glm::vec3& n : g.normals) normals.insert(normals.end(), {n.x, n.y, n.z});
        for (const glm::vec2& t : g.uvs) uvs.insert(uvs.end(), {t.x, t.y});
        out << "<geometry id=\"" << g.id << "\" name=\"" << g.id << "\"><mesh>\n"
            << source(g.id, "-positions", positions, 3, "XYZ");
        if (!normals.empty()) out << source(g.id, "-normals", normals, 3, "XYZ");
        if (!uvs.empty()) out << source(g.id, "-uvs", uvs, 2, "ST");
        // COLLADA reaches positions indirectly: the triangles' VERTEX input names this vertices
        // element, which names the positions source. The triangle count is positions / 3, so a box
        // with 36 positions gives 12.
        out << "<vertices id=\"" << g.id << "-vertices\"><input semantic=\"POSITION\" source=\"#" << g.id
            << "-positions\"/></vertices>\n"
            << "<triangles material=\"" << g.id << "-material\" count=\"" << g.positions.size() / 3 << "\">"
            << "<input semantic=\"VERTEX\" source=\"#" << g.id << "-vertices\" offset=\"0\"/>";
        // Counts the inputs and supplies the next free offset; VERTEX already has 0. Normals and
        // uvs get 1 and 2, but uvs without normals get 1, which keeps the offsets free of gaps.
        int inputs = 1;
        if (!normals.empty()) {
            out << "<input semantic=\"NORMAL\" source=\"#" << g.id << "-normals\" offset=\"" << inputs++ << "\"/>";
        }
        if (!uvs.empty()) {
            out << "<input semantic=\"TEXCOORD\" source=\"#" << g.id << "-uvs\" offset=\"" << inputs++
                << "\" set=\"0\"/>";
        }
        out << "<p>";
        // Positions, normals and uvs run in parallel, so a vertex uses one index for all its
        // inputs. One triangle with all three gives "0 0 0 1 1 1 2 2 2". Normals and uvs, when
        // present, therefore need an entry for each position.
        for (size_t i = 0; i < g.positions.size(); ++i) {
            for (int k = 0; k < inputs; ++k) out << i << " ";
        }
        out << "</p></triangles></mesh></geometry>\n";
    }
    out << "</library_geometries>\n"
        << "<library_visual_scenes><visual_scene id=\"Scene\" name=\"Scene\">\n";
    for (const ColladaNode& node : roots) {
        writeNode(out, node, geometries);
    }
    out << "</visual_scene></library_visual_scenes>\n"
        << "<scene><instance_visual_scene url=\"#Scene\"/></scene>\n</COLLADA>\n";
    writeTextFile(path, out.str());
}

ColladaGeometry triangleAt(const std::string& id, const std::string& material, const glm::vec3& corner) {
    ColladaGeometry g;
    g.id = id;
    g.material = material;
    // The corners run counter-clockwise seen from +z: (1,0,0) x (0,1,0) is (0,0,1), which agrees
    // with the normals below.
    g.positions = {corner, corner + glm::vec3(1, 0, 0), corner + glm::vec3(0, 1, 0)};
    g.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    g.uvs = {{0, 0}, {1, 0}, {0, 1}};
    return g;
}

ColladaGeometry box(const std::string& id, const std::string& material, const glm::vec3& lo, const glm::vec3& hi) {
    ColladaGeometry g;
    g.id = id;
    g.material = material;
    // Each face: its normal and two in-plane axes chosen so that u x v points outwards.
    struct Face {
        glm::vec3 n, u, v;
    };
    // For the first face, (0,0,-1) x (0,1,0) is (1,0,0), its own normal. Swapping u and v in a row
    // would reverse that face's winding.
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    // Corners are built in a cube from -1 to 1 and then scaled and moved. With lo (0,0,0) and hi
    // (2,4,6), centre and half are both (1,2,3), and corner(-1,-1) of the +x face is (1,-1,1) in
    // the cube and (2,0,6) in the box. `lo` has to be below `hi` on each axis for the faces to
    // point outwards.
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f;
    for (const Face& f : faces) {
        auto corner = [&](float a, float b) { return centre + half * (f.n + a * f.u + b * f.v); };
        const glm::vec3 c00 = corner(-1, -1), c10 = corner(1, -1), c11 = corner(1, 1), c01 = corner(-1, 1);
        // Two triangles share the diagonal from c00 to c11, both counter-clockwise from outside.
        // The texture coordinates on the next line follow the same order.
        g.positions.insert(g.positions.end(), {c00, c10, c11, c00, c11, c01});
        g.uvs.insert(g.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
        // One normal per vertex of the face. Corners are not shared between faces, so the edges
        // stay hard: 6 faces give 36 vertices.
        for (int i = 0; i < 6; ++i) g.normals.push_back(f.n);
    }
    return g;
}

namespace {

// The game keeps a model's GL objects until the process ends; a test's object deletes them with
// itself, so the next test starts from the same context.
class ModelObject : public GameObject {
public:
    using GameObject::GameObject;
    ~ModelObject() override {
        // This body runs before the GameObject destructor, while the component and its model can
        // still be reached. Either may be null if the object was not fully set up.
        const RenderComponent* component = getRenderComponent();
        if (component && component->model) releaseModelGl(*component->model);
    }
};

}  // namespace

// A texture can appear both in a mesh and in texturesLoaded. The repeated delete has no effect,
// because GL ignores names that no longer exist. The model keeps its old names, so it must not be
// drawn afterwards.
void releaseModelGl(const Model& model) {
    for (const Mesh& mesh : model.meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
        for (const Texture& texture : mesh.textures) glDeleteTextures(1, &texture.id);
    }
    for (const Texture& texture : model.texturesLoaded) glDeleteTextures(1, &texture.id);
}

void releaseGlyphs(TextShader& text) {
    // Entries that an unknown byte added have texture 0, which glDeleteTextures ignores.
    for (const auto& entry : text.characters) glDeleteTextures(1, &entry.second.textureId);
    glDeleteVertexArrays(1, &text.vao);
    glDeleteBuffers(1, &text.vbo);
}

std::unique_ptr<GameObject> makeModelObject(Shader* shader, const std::string& modelPath) {
    // The concrete type matters: deleting through the GameObject pointer reaches ModelObject's
    // destructor, which releases the GL objects.
    std::unique_ptr<GameObject> object = std::make_unique<ModelObject>(shader, "test object", modelPath);
    auto* component = new RenderComponent(object.get());
    object->setRenderComponent(component);
    component->model = new Model(modelPath, component);
    return object;
}

// The constant result lets a call initialise a static variable, which registers the case before
// the tests run. Registering a name again replaces the earlier case.
bool registerFatalCase(const std::string& name, FatalCase run) {
    fatalCases()[name] = std::move(run);
    return true;
}

FatalResult runFatalCase(const std::string& name, const std::string& dir) {
    // The child reads its scenario and directory from these two variables, so both have to be set
    // before it starts.
    setEnvironmentVariable("RENDER_FATAL_CASE", name);
    setEnvironmentVariable("RENDER_FATAL_DIR", dir);
    FatalResult result;
    // The filter picks the one hidden test, and the first flag is needed because gtest skips tests
    // with a DISABLED_ prefix.
    const ChildResult child =
        runTestBinary("--gtest_also_run_disabled_tests --gtest_filter=RenderFatalCase.DISABLED_Run");
    if (!child.started) {
        ADD_FAILURE() << "cannot start the fatal case " << name;
        return result;
    }
    const std::string& all = child.output;
    // Stored before the marker is searched for, so the caller gets the real exit code even when
    // the scenario did not start.
    result.exitCode = child.exitCode;
    const size_t start = all.find(kStartMarker);
    if (start == std::string::npos) {
        ADD_FAILURE() << "the fatal case " << name << " never started; child output:\n" << all;
        return result;
    }
    result.output = all.substr(start + std::char_traits<char>::length(kStartMarker));
    return result;
}

// Run only as a child of runFatalCase.
TEST(RenderFatalCase, DISABLED_Run) {
    // Both variables are checked before use: the map lookup builds a std::string from `name`,
    // which must not be null. A run by hand without them stops at the assertions.
    const char* name = std::getenv("RENDER_FATAL_CASE");
    const char* dir = std::getenv("RENDER_FATAL_DIR");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(dir, nullptr);
    const auto found = fatalCases().find(name);
    ASSERT_NE(found, fatalCases().end()) << "no fatal case " << name;
    // Flushed before the scenario runs, because an abrupt end of the process can lose text that is
    // still buffered, and the parent would then report that the case never started.
    std::cout << kStartMarker << std::flush;
    found->second(dir);
    // Reached when the scenario returns instead of ending the process. The line then ends up in
    // FatalResult::output, where a comparison with the expected text shows it.
    std::cout << "@@fatal-case-returned@@" << std::endl;
}

std::unique_ptr<Shader> gameShader(const std::string& baseName, DirectionalLight* light, Camera* camera) {
    // The directory is joined to the base name without a separator, so kShaderDirectory has to end
    // with one.
    const std::string dir = kShaderDirectory;
    return std::make_unique<Shader>(dir + baseName + ".vert", dir + baseName + ".frag", light, camera, baseName);
}

std::vector<Rgba> readPixels(int width, int height, unsigned int attachment) {
    // Row by row from the bottom, so pixel (x, y) is at y * width + x. The cast makes the product
    // a size_t before it can overflow an int.
    std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Puts back GL's default alignment, not whatever value was set before the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}

std::string savePngBesideBinary(const std::string& name, const std::vector<Rgba>& pixels, int width, int height) {
    std::error_code error;
    std::filesystem::path dir = executablePath().parent_path() / "render-png";
    // An existing folder is not an error here. If the folder cannot be created, writeImage reports
    // the failed save.
    std::filesystem::create_directories(dir, error);
    const std::string path = (dir / (name + ".png")).string();
    // `pixels` and writeImage both start at the bottom row, so no flip is needed. At 24 bits the
    // alpha channel is dropped, and the PNG shows plain colours even where alpha is 0.
    writeImage(path, width, height, 24, [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; });
    return path;
}
