// The smaller models. Their sizes follow how the level uses them: the handle's ring is centred on
// model point (0.75, 0.75, 0.75), which the level's scale of 4 carries onto the grip's position;
// the chasing cube spans -1..1 so its corner is the position the chase is measured to; the arm is
// stored pre-divided by its non-uniform pose scale.
#include "tools/assetgen/PropModels.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

// Assembles the small models from the basic mesh builders. Each build function fills a ModelData
// with materials and with meshes that refer to them by name; writeCollada fails if a name has no
// match. Parts are made around the origin, placed by transformMesh and gathered by appendMesh, one
// mesh per material or separately named piece. The robot arm takes one step more: it is laid out
// as it looks when posed, then carried back through the inverse of armPoseMatrix.
const glm::mat4 kIdentity(1.0f);

glm::mat4 translation(const glm::vec3& t) { return glm::translate(kIdentity, t); }

// Works on its own copy, so a mesh passed by name is left unlabelled in the caller.
MeshData named(MeshData mesh, const std::string& name, const std::string& material) {
    mesh.name = name;
    mesh.material = material;
    return mesh;
}

// A box between two points, its cross-section scaled by the thickness.
MeshData beam(const glm::vec3& from, const glm::vec3& to, const glm::vec2& thickness, const glm::vec3& sideHint) {
    MeshData box = makeBox(glm::vec3(0.5f));
    // Lifts the unit box to span y from 0 to 1, so the matrix below puts its ends on the two
    // points.
    transformMesh(box, translation(glm::vec3(0, 0.5f, 0)));
    const glm::vec3 y = to - from;
    // The hint must not be parallel to the beam. If it is at right angles to it, thickness.y is
    // measured along the hint and thickness.x across it.
    const glm::vec3 x = glm::normalize(glm::cross(sideHint, glm::normalize(y)));
    const glm::vec3 z = glm::cross(x, glm::normalize(y));
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * thickness.x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z * thickness.y, 0);
    m[3] = glm::vec4(from, 1);
    transformMesh(box, m);
    return box;
}

MeshData tube(const glm::vec3& from, const glm::vec3& to, float radiusFrom, float radiusTo, int sides) {
    // The profile is in units of radiusFrom, because alongSegment scales the sides by it. From
    // 0.14 to 0.11 the ratio is about 0.786, and 0.786 * 0.14 gives 0.11 again.
    const float ratio = radiusTo / radiusFrom;
    // The repeated points crease the rims between flat caps and wall. The first and last 6 percent
    // of the length keep a constant radius, with the taper between them.
    MeshData mesh = makeLathe({{0, 0}, {1, 0}, {1, 0}, {1, 0.06f}, {ratio, 0.94f}, {ratio, 1}, {ratio, 1}, {0, 1}}, sides);
    transformMesh(mesh, alongSegment(from, to, radiusFrom));
    return mesh;
}

}  // namespace

// The scale acts first, along the model's own axes, then the two rotations. Model +x ends up as +z
// at 1.5 times its length, so a point 3.1 ahead on -z is stored at x = -3.1 / 1.5, about -2.07.
glm::mat4 armPoseMatrix() {
    return glm::rotate(kIdentity, glm::radians(-90.0f), glm::vec3(0, 1, 0)) *
           glm::rotate(kIdentity, glm::radians(-45.0f), glm::vec3(1, 0, 0)) *
           glm::scale(kIdentity, glm::vec3(1.5f, 0.25f, 0.25f));
}

glm::vec3 handleRingCentre() { return glm::vec3(0.75f); }

ModelData buildPinkSphere() {
    ModelData model;
    model.name = "pinkSphere";
    model.materials = {{"pink", glm::vec3(0.95f, 0.42f, 0.66f), glm::vec3(0.8f), "sphere_diffuse.png",
                        "sphere_specular.png", 32.0f}};
    model.meshes = {named(makeSphere(1.0f, 32, 20), "sphere", "pink")};
    return model;
}

ModelData buildSunSphere() {
    ModelData model;
    model.name = "sunSphere";
    model.materials = {{"sun", glm::vec3(1.0f, 0.92f, 0.65f), glm::vec3(1.0f), "", "", 1.0f}};
    model.meshes = {named(makeSphere(1.0f, 20, 12), "sun", "sun")};
    return model;
}

ModelData buildGreenCube() {
    ModelData model;
    model.name = "greenCube";
    model.materials = {{"crate", glm::vec3(0.25f, 0.62f, 0.28f), glm::vec3(0.4f), "crate_diffuse.png",
                        "crate_specular.png", 16.0f}};
    model.meshes = {named(makeBox(glm::vec3(1.0f)), "cube", "crate")};
    return model;
}

ModelData buildCubeOfDeath() {
    ModelData model;
    model.name = "cubeofdeath";
    model.materials = {{"armour", glm::vec3(0.3f, 0.12f, 0.1f), glm::vec3(0.7f), "deathcube_diffuse.png",
                        "deathcube_specular.png", 32.0f}};
    MeshData spikes;
    const glm::vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        // Any axis in the face's plane will do; the y faces need another one than the rest.
        const glm::vec3 t = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 b = glm::cross(n, t);
        for (int i = 0; i < 4; ++i) {
            // The two low bits of i choose the quadrant: 0 gives (-0.55, -0.55) and 3 gives (0.55,
            // 0.55). A base reaches from 0.39 to 0.71, clear of its neighbours and the cube's
            // edge.
            const glm::vec3 centre = n + t * ((i & 1) ? 0.55f : -0.55f) + b * ((i & 2) ? 0.55f : -0.55f);
            MeshData spike = makePyramid(0.16f, 0.5f);
            // All spikes share one small patch of the image, from 0.02 to 0.22 in both directions.
            remapTexCoords(spike, glm::vec2(0.02f, 0.02f), glm::vec2(0.2f, 0.2f));
            glm::mat4 m(1.0f);
            m[0] = glm::vec4(t, 0);
            m[1] = glm::vec4(n, 0);
            // This order of the cross product makes a pure rotation, so the pyramid's fronts stay
            // outward. Its open base rests on the cube's face and the tip stands 0.5 above it.
            m[2] = glm::vec4(glm::cross(t, n), 0);
            m[3] = glm::vec4(centre, 1);
            transformMesh(spike, m);
            appendMesh(spikes, spike);
        }
    }
    model.meshes = {named(makeBox(glm::vec3(1.0f)), "core", "armour"), named(spikes, "spikes", "armour")};
    return model;
}

ModelData buildHandle() {
    ModelData model;
    model.name = "handle";
    model.materials = {{"grip", glm::vec3(1.0f, 0.8f, 0.1f), glm::vec3(0.6f), "handle_diffuse.png",
                        "handle_specular.png", 32.0f}};
    const glm::vec3 centre = handleRingCentre();
    const float ringRadius = 1.1f, tubeRadius = 0.24f;
    MeshData ring = makeTorus(ringRadius, tubeRadius, 20, 6);
    // The ring takes the left half of the image and the mount the right half, the same split at u
    // = 0.5 that handleDiffuse and handleSpecular make.
    remapTexCoords(ring, glm::vec2(0.0f), glm::vec2(0.5f, 1.0f));
    transformMesh(ring, translation(centre));

    // Starts the stem 1.22 above the centre, inside the tube that ends at 1.34, which hides the
    // stem's open lower end.
    const glm::vec3 top = centre + glm::vec3(0, ringRadius + tubeRadius * 0.5f, 0);
    MeshData mount = makeLathe({{0.1f, 0}, {0.1f, 0.55f}, {0.1f, 0.55f}, {0, 0.55f}}, 6);
    transformMesh(mount, translation(top));
    MeshData plate = makeBox(glm::vec3(0.3f, 0.08f, 0.3f));
    // The plate spans 0.52 to 0.68 above the stem's foot and so overlaps the stem's top at 0.55.
    transformMesh(plate, translation(top + glm::vec3(0, 0.6f, 0)));
    appendMesh(mount, plate);
    // Done after the join, so stem and plate move to the right half together.
    remapTexCoords(mount, glm::vec2(0.5f, 0.0f), glm::vec2(0.5f, 1.0f));
    model.meshes = {named(mount, "mount", "grip"), named(ring, "ring", "grip")};
    return model;
}

ModelData buildCrosshair() {
    ModelData model;
    model.name = "crosshair";
    model.materials = {{"crosshair", glm::vec3(1.0f), glm::vec3(0.0f), "", "", 1.0f}};
    MeshData cross;
    const float inner = 0.3f, outer = 1.0f, half = 0.07f;
    const glm::vec2 dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : dirs) {
        // The direction turned a quarter counter-clockwise, which makes the corners below run
        // counter-clockwise seen from +z, the side the normals face.
        const glm::vec2 side(-d.y, d.x);
        const glm::vec2 corners[4] = {d * inner - side * half, d * outer - side * half, d * outer + side * half,
                                      d * inner + side * half};
        const auto base = static_cast<unsigned int>(cross.positions.size());
        // Positions from -1 to 1 become texture coordinates from 0 to 1.
        for (const auto& c : corners) cross.addVertex(glm::vec3(c, 0.0f), glm::vec3(0, 0, 1), c * 0.5f + 0.5f);
        cross.addTriangle(base, base + 1, base + 2);
        cross.addTriangle(base, base + 2, base + 3);
    }
    model.meshes = {named(cross, "cross", "crosshair")};
    return model;
}

ModelData buildRoboArm() {
    ModelData model;
    model.name = "roboarm";
    model.materials = {
        {"steel", glm::vec3(0.8f), glm::vec3(0.7f), "arm_metal.png", "arm_specular.png", 32.0f},
        {"paint", glm::vec3(0.8f), glm::vec3(0.7f), "arm_paint.png", "arm_specular.png", 32.0f},
    };
    // Designed in the anchor's frame: x right, y up, -z forward; the player's centre is at
    // (-1, -1.5, 0) and the camera at (-1, 0.5, 0).
    const glm::vec3 sphereCentre(-1.0f, -1.5f, 0.0f);
    // Lies 0.98 from the player's centre, just beneath the surface of a sphere of radius 1, so no
    // gap shows at the arm's root.
    const glm::vec3 foot = sphereCentre + glm::normalize(glm::vec3(0.58f, 0.8f, 0.05f)) * 0.98f;
    const glm::vec3 shoulder(0.0f);
    // The upper arm drops to the right out of view; the forearm comes in from the lower right
    // corner and the gripper points ahead, just right of and below the crosshair.
    const glm::vec3 elbow(0.45f, -0.5f, -1.3f);
    const glm::vec3 wrist(-0.3f, -0.35f, -3.1f);
    // The added vector turns the gripper more straight ahead than the forearm: (-0.75, 0.15, -1.8)
    // becomes (-0.75, 0.2, -2.4) before normalising.
    const glm::vec3 forward = glm::normalize(wrist - elbow + glm::vec3(0, 0.05f, -0.6f));
    const glm::vec3 side = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
    const glm::vec3 up = glm::cross(side, forward);

    // Two meshes are collected because a mesh can name just one material.
    MeshData steel, paint;
    appendMesh(steel, tube(foot, shoulder, 0.1f, 0.1f, 10));
    appendMesh(steel, tube(shoulder, elbow, 0.14f, 0.11f, 12));
    appendMesh(steel, tube(elbow, wrist, 0.11f, 0.08f, 12));
    // Hydraulic piston along the forearm.
    const glm::vec3 along = glm::normalize(wrist - elbow);
    appendMesh(steel, tube(elbow + along * 0.3f + up * 0.16f, wrist - along * 0.35f + up * 0.12f, 0.035f, 0.03f, 6));

    // A collar from 0.95 to 1.06 of the foot's distance, so it straddles the sphere's surface.
    appendMesh(paint, tube(foot - (foot - sphereCentre) * 0.05f, foot + (foot - sphereCentre) * 0.06f, 0.25f, 0.2f, 12));
    MeshData joint = makeSphere(0.2f, 12, 8);
    transformMesh(joint, translation(shoulder));
    appendMesh(paint, joint);
    // The hinge pin is perpendicular to both arm segments. They must not lie in one line, or this
    // cross product would vanish.
    const glm::vec3 hinge = glm::normalize(glm::cross(along, glm::normalize(elbow - shoulder)));
    appendMesh(paint, tube(elbow - hinge * 0.15f, elbow + hinge * 0.15f, 0.17f, 0.17f, 12));
    appendMesh(paint, tube(elbow + along * 0.25f, elbow + along * 0.45f, 0.13f, 0.12f, 12));
    MeshData wristJoint = makeSphere(0.13f, 10, 6);
    transformMesh(wristJoint, translation(wrist));
    appendMesh(paint, wristJoint);

    // Gripper: a palm and two two-part fingers that close towards each other.
    const glm::vec3 palm = wrist + forward * 0.1f;
    appendMesh(paint, beam(palm, palm + forward * 0.16f, glm::vec2(0.46f, 0.14f), up));
    // One finger for each side, mirrored by s.
    for (float s = -1.0f; s <= 1.0f; s += 2.0f) {
        // Starts at 0.14, before the palm ends at 0.16, so the two overlap. Sideways the finger
        // goes from 0.18 out to 0.28 at the knuckle and back to 0.11 at the tip.
        const glm::vec3 base = palm + forward * 0.14f + side * (0.18f * s);
        const glm::vec3 knuckle = base + forward * 0.42f + side * (0.1f * s);
        const glm::vec3 tip = knuckle + forward * 0.34f - side * (0.17f * s);
        appendMesh(steel, beam(base, knuckle, glm::vec2(0.08f, 0.12f), up));
        appendMesh(steel, beam(knuckle, tip, glm::vec2(0.07f, 0.1f), up));
    }

    // The pose applied to the stored arm gives back this layout. Both meshes need it, and parts
    // must be appended before this point or they would stay in the anchor's frame.
    const glm::mat4 toModel = glm::inverse(armPoseMatrix());
    transformMesh(steel, toModel);
    transformMesh(paint, toModel);
    model.meshes = {named(steel, "segments", "steel"), named(paint, "joints", "paint")};
    return model;
}
