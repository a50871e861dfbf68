// The ghost borrows the player's model and moves it by the offset from the player's own place, so
// it is the same sphere. It blends even with the blending switch off (it would otherwise cover the
// view where it fades near the camera), shows only the near side of its body (the far side would
// glow through it), and writes no depth, so the scene behind it stays as it was for the post
// effects.
#include "app/GhostView.h"

#include "core/RenderToggles.h"
#include "game/GhostRace.h"
#include "game/Level.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Model.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "scene/Player.h"
#include "scene/RenderComponent.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

Shader* ghostProgram = nullptr;
GLuint ropeArray = 0;
GLuint ropeBuffer = 0;

void createOnce() {
    if (ghostProgram) return;
    ghostProgram = makeShader("ghost", kShaderDirectory);
    glGenVertexArrays(1, &ropeArray);
    glGenBuffers(1, &ropeBuffer);
    glBindVertexArray(ropeArray);
    glBindBuffer(GL_ARRAY_BUFFER, ropeBuffer);
    glBufferData(GL_ARRAY_BUFFER, 6 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void setMat4(GLuint program, const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &value[0][0]);
}

void drawRope(const glm::vec3& from, const glm::vec3& to, float opacity) {
    const GLuint program = ghostProgram->program;
    const float ends[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
    glUniform1i(glGetUniformLocation(program, "ghostRope"), 1);
    glUniform1f(glGetUniformLocation(program, "ghostOpacity"), opacity);
    setMat4(program, "modelMatrix", glm::mat4(1.0f));
    setMat4(program, "inverseModelMatrix", glm::mat4(1.0f));
    glBindBuffer(GL_ARRAY_BUFFER, ropeBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof ends, ends);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(ropeArray);
    glDrawArrays(GL_LINES, 0, 2);
    glBindVertexArray(0);
}

}  // namespace

void drawGhost() {
    const Player* player = gSceneHandles.player;
    if (!gGhostRace.hasGhost() || !gRenderToggles.ghostVisible || !player || !player->camera_) return;
    const RenderComponent* component = player->getRenderComponent();
    const Model* model = component ? component->model : nullptr;
    if (!model) return;
    const GhostSample ghost = gGhostRace.ghostNow();
    const float opacity = ghostOpacity(vectorLength(ghost.position - player->camera_->position));
    if (!(opacity > 0.0f)) return;

    createOnce();
    const glm::vec3 offset = ghost.position - player->getPosition();
    const glm::mat4 modelMatrix = glm::translate(glm::mat4(1.0f), offset) * player->getModelMatrix();
    const glm::mat4 inverseModel = player->getInverseModelMatrix() * glm::translate(glm::mat4(1.0f), -offset);
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const GLuint program = ghostProgram->program;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "ghostRope"), 0);
    glUniform1f(glGetUniformLocation(program, "ghostOpacity"), opacity);
    // Only the near side: with the far side drawn too, two layers would blend in the mesh's order,
    // which shows as a seam across the body.
    glEnable(GL_CULL_FACE);
    model->draw(ghostProgram, false, modelMatrix, inverseModel);
    glDisable(GL_CULL_FACE);
    if (ghost.gripping) drawRope(ghost.position, ghost.anchor, opacity);
    glDepthMask(GL_TRUE);
    if (!blending) glDisable(GL_BLEND);
}

void releaseGhostView() {
    if (!ghostProgram) return;
    glDeleteBuffers(1, &ropeBuffer);
    glDeleteVertexArrays(1, &ropeArray);
    delete ghostProgram;
    ghostProgram = nullptr;
    ropeArray = 0;
    ropeBuffer = 0;
}
