// COLLADA text output of the asset generator. Numbers are printed with a fixed format in the
// "C" locale so that the same model always gives the same bytes.
#include "tools/assetgen/ColladaWriter.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Six significant digits, with trailing zeros dropped: 0.1f, which is 0.100000001 as a double,
// prints as "0.1", and 1234567 prints as "1.23457e+06". The longest results are about a dozen
// characters, well within the buffer.
std::string number(float value) {
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (value == 0.0f) value = 0.0f;  // no "-0" in the file
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    std::string s(text);
    return s == "-0" ? "0" : s;
}

std::string colour(const glm::vec3& c) {
    return number(c.x) + " " + number(c.y) + " " + number(c.z) + " 1";
}

// Turns a file name into an id usable in references: "rock_diffuse.png" becomes
// "rock_diffuse_png". Image names within a model must differ in more than punctuation, because
// "a-b.png" and "a_b.png" give the same id. The cast is needed because isalnum is undefined for
// negative char values.
std::string imageId(const std::string& file) {
    std::string id;
    for (char ch : file) id += (std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
    return id;
}

// Each character of params names one component, so its length must equal stride, which must not be
// zero. The array count is in floats and the accessor count in vertices: 72 floats with stride 3
// are announced as 24.
void writeFloatSource(std::ostream& out, const std::string& id, const std::vector<float>& values, int stride,
                      const char* params) {
    out << "        <source id=\"" << id << "\">\n";
    out << "          <float_array id=\"" << id << "-array\" count=\"" << values.size() << "\">";
    for (size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << number(values[i]);
    out << "</float_array>\n";
    out << "          <technique_common>\n";
    out << "            <accessor source=\"#" << id << "-array\" count=\"" << values.size() / stride << "\" stride=\""
        << stride << "\">\n";
    for (const char* p = params; *p; ++p) out << "              <param name=\"" << *p << "\" type=\"float\"/>\n";
    out << "            </accessor>\n";
    out << "          </technique_common>\n";
    out << "        </source>\n";
}

// A named image wins over the colour, which is then not written at all. The texture refers to a
// sampler that the effect must already have declared for the same file, and its "UVMap" must match
// the semantic bound in the scene's bind_material. The tag also serves as the colour's sid.
void writeColourOrTexture(std::ostream& out, const char* tag, const glm::vec3& c, const std::string& image) {
    out << "            <" << tag << ">";
    if (image.empty()) {
        out << "<color sid=\"" << tag << "\">" << colour(c) << "</color>";
    } else {
        out << "<texture texture=\"" << imageId(image) << "-sampler\" texcoord=\"UVMap\"/>";
    }
    out << "</" << tag << ">\n";
}

}  // namespace

size_t ModelData::triangleCount() const {
    size_t total = 0;
    for (const auto& m : meshes) total += m.triangleCount();
    return total;
}

// Checks the materials, builds the whole document in memory and opens the file last, so a rejected
// model leaves an existing file untouched. Mesh, material and model names go into ids and
// references without escaping: they must be unique within their kind and free of XML special
// characters.
bool writeCollada(const ModelData& model, const std::string& path) {
    // A mesh whose material is not in the model would leave its material reference pointing at
    // nothing. A model without meshes passes.
    for (const auto& mesh : model.meshes) {
        bool known = false;
        for (const auto& mat : model.materials) known = known || mat.name == mesh.material;
        if (!known) return false;
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n";
    out << "  <asset>\n";
    out << "    <contributor><authoring_tool>CliffHop assetgen</authoring_tool></contributor>\n";
    // Constant stamps instead of the clock, since the output must not change between runs.
    out << "    <created>2024-01-01T00:00:00</created>\n";
    out << "    <modified>2024-01-01T00:00:00</modified>\n";
    out << "    <unit name=\"meter\" meter=\"1\"/>\n";
    out << "    <up_axis>Y_UP</up_axis>\n";
    out << "  </asset>\n";

    // Collects each image once, in order of first use, however many materials share it; a repeated
    // entry would repeat its id. Empty names mean "no image" and are left out.
    std::vector<std::string> images;
    for (const auto& mat : model.materials) {
        for (const auto& file : {mat.diffuseImage, mat.specularImage}) {
            bool seen = file.empty();
            for (const auto& i : images) seen = seen || i == file;
            if (!seen) images.push_back(file);
        }
    }
    if (!images.empty()) {
        out << "  <library_images>\n";
        for (const auto& file : images) {
            out << "    <image id=\"" << imageId(file) << "\" name=\"" << imageId(file) << "\"><init_from>" << file
                << "</init_from></image>\n";
        }
        out << "  </library_images>\n";
    }

    out << "  <library_effects>\n";
    for (const auto& mat : model.materials) {
        out << "    <effect id=\"" << mat.name << "-effect\">\n";
        out << "      <profile_COMMON>\n";
        // When both channels use the same file, one surface and sampler pair serves both, as a
        // second pair would repeat the same sids.
        std::vector<std::string> samplers;
        if (!mat.diffuseImage.empty()) samplers.push_back(mat.diffuseImage);
        if (!mat.specularImage.empty() && mat.specularImage != mat.diffuseImage) samplers.push_back(mat.specularImage);
        for (const auto& file : samplers) {
            const std::string id = imageId(file);
            // The lookup runs in steps: the texture names the sampler, the sampler names the
            // surface, and the surface names the image id from library_images. All of them derive
            // from imageId, so a change to that function keeps them in step.
            out << "        <newparam sid=\"" << id << "-surface\"><surface type=\"2D\"><init_from>" << id
                << "</init_from></surface></newparam>\n";
            out << "        <newparam sid=\"" << id << "-sampler\"><sampler2D><source>" << id
                << "-surface</source></sampler2D></newparam>\n";
        }
        out << "        <technique sid=\"common\">\n";
        out << "          <phong>\n";
        out << "            <emission><color sid=\"emission\">0 0 0 1</color></emission>\n";
        out << "            <ambient><color sid=\"ambient\">0 0 0 1</color></ambient>\n";
        writeColourOrTexture(out, "diffuse", mat.diffuseColor, mat.diffuseImage);
        writeColourOrTexture(out, "specular", mat.specularColor, mat.specularImage);
        out << "            <shininess><float sid=\"shininess\">" << number(mat.shininess) << "</float></shininess>\n";
        out << "          </phong>\n";
        out << "        </technique>\n";
        out << "      </profile_COMMON>\n";
        out << "    </effect>\n";
    }
    out << "  </library_effects>\n";

    out << "  <library_materials>\n";
    for (const auto& mat : model.materials) {
        out << "    <material id=\"" << mat.name << "-material\" name=\"" << mat.name << "\"><instance_effect url=\"#"
            << mat.name << "-effect\"/></material>\n";
    }
    out << "  </library_materials>\n";

    out << "  <library_geometries>\n";
    for (const auto& mesh : model.meshes) {
        const std::string id = mesh.name + "-mesh";
        // Flattened to plain floats for writeFloatSource: 24 vertices become 72 position values,
        // 72 normal values and 48 texture coordinates.
        std::vector<float> p, n, t;
        for (const auto& v : mesh.positions) p.insert(p.end(), {v.x, v.y, v.z});
        for (const auto& v : mesh.normals) n.insert(n.end(), {v.x, v.y, v.z});
        for (const auto& v : mesh.texCoords) t.insert(t.end(), {v.x, v.y});
        out << "    <geometry id=\"" << id << "\" name=\"" << mesh.name << "\">\n";
        out << "      <mesh>\n";
        writeFloatSource(out, id + "-positions", p, 3, "XYZ");
        writeFloatSource(out, id + "-normals", n, 3, "XYZ");
        writeFloatSource(out, id + "-map", t, 2, "ST");
        out << "        <vertices id=\"" << id << "-vertices\"><input semantic=\"POSITION\" source=\"#" << id
            << "-positions\"/></vertices>\n";
        out << "        <triangles material=\"" << mesh.material << "-material\" count=\"" << mesh.triangleCount()
            << "\">\n";
        // All three inputs have offset 0, so a single index picks position, normal and texture
        // coordinate together. The three arrays must therefore be equally long and parallel, and a
        // corner that needs two normals has to be stored as two vertices. Each triangle takes
        // three numbers in the list below.
        out << "          <input semantic=\"VERTEX\" source=\"#" << id << "-vertices\" offset=\"0\"/>\n";
        out << "          <input semantic=\"NORMAL\" source=\"#" << id << "-normals\" offset=\"0\"/>\n";
        out << "          <input semantic=\"TEXCOORD\" source=\"#" << id << "-map\" offset=\"0\" set=\"0\"/>\n";
        out << "          <p>";
        for (size_t i = 0; i < mesh.indices.size(); ++i) out << (i ? " " : "") << mesh.indices[i];
        out << "</p>\n";
        out << "        </triangles>\n";
        out << "      </mesh>\n";
        out << "    </geometry>\n";
    }
    out << "  </library_geometries>\n";

    out << "  <library_visual_scenes>\n";
    out << "    <visual_scene id=\"Scene\" name=\"Scene\">\n";
    out << "      <node id=\"" << model.name << "\" name=\"" << model.name << "\" type=\"NODE\">\n";
    out << "        <matrix sid=\"transform\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>\n";
    // Every mesh becomes a child of one node named after the model. The matrices at both levels
    // are identity, so vertices reach the scene exactly as stored and any placement is left to
    // whoever loads the file.
    for (const auto& mesh : model.meshes) {
        out << "        <node id=\"" << mesh.name << "\" name=\"" << mesh.name << "\" type=\"NODE\">\n";
        out << "          <matrix sid=\"transform\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>\n";
        out << "          <instance_geometry url=\"#" << mesh.name << "-mesh\" name=\"" << mesh.name << "\">\n";
        // The symbol repeats the material attribute of the mesh's triangles, and the target points
        // at the entry in library_materials. The binding ties the "UVMap" named by the textures to
        // TEXCOORD set 0, the set declared on the triangles.
        out << "            <bind_material><technique_common><instance_material symbol=\"" << mesh.material
            << "-material\" target=\"#" << mesh.material
            << "-material\"><bind_vertex_input semantic=\"UVMap\" input_semantic=\"TEXCOORD\" input_set=\"0\"/>"
               "</instance_material></technique_common></bind_material>\n";
        out << "          </instance_geometry>\n";
        out << "        </node>\n";
    }
    out << "      </node>\n";
    out << "    </visual_scene>\n";
    out << "  </library_visual_scenes>\n";
    out << "  <scene><instance_visual_scene url=\"#Scene\"/></scene>\n";
    out << "</COLLADA>\n";

    // Binary mode stops Windows from turning each "\n" into two characters, so the bytes are the
    // same on every platform.
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    file << out.str();
    return static_cast<bool>(file);
}
