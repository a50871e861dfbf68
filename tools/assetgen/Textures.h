// The procedural images of the models: each function gives the colour of one texel from its
// texture coordinates in [0, 1) and tiles seamlessly in both directions. Specular maps are grey.
#pragma once

#include <glm/vec3.hpp>

glm::vec3 rockDiffuse(float u, float v);   // layered sandstone with cracks and dark streaks
glm::vec3 rockSpecular(float u, float v);  // glints on the varnished streaks
glm::vec3 sandDiffuse(float u, float v);   // canyon floor: sand with pebbles
glm::vec3 sandSpecular(float u, float v);
glm::vec3 sphereDiffuse(float u, float v);  // glossy pink with pale veins
glm::vec3 sphereSpecular(float u, float v);
glm::vec3 crateDiffuse(float u, float v);  // green painted panel with a frame
glm::vec3 crateSpecular(float u, float v);
glm::vec3 deathCubeDiffuse(float u, float v);  // dark armour plates with a glowing red eye
glm::vec3 deathCubeSpecular(float u, float v);
// Handle atlas: u < 0.5 holds the yellow and black striped grip, u >= 0.5 brushed steel.
glm::vec3 handleDiffuse(float u, float v);
glm::vec3 handleSpecular(float u, float v);
glm::vec3 armPaintDiffuse(float u, float v);  // orange industrial paint with wear
glm::vec3 armMetalDiffuse(float u, float v);  // dark brushed steel
glm::vec3 armSpecular(float u, float v);
