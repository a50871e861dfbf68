// The shadow depth pass set-up, its hand-over to the lit program and the F6 view of the map.
#include "effects/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/AppSettings.h"
#include "effects/RenderTarget.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

namespace {

// Renders scene depth from the light into a texture and gives it, with the matching matrix, to the
// scene program. The constructor makes what stays fixed: the projection, the texture, its
// framebuffer and the quad. In each frame beginDepthPass() has to run before prepareScenePass(),
// which uploads the lightSpaceMatrix_ computed there; a different matrix would make lookups miss
// their texels.
constexpr GLint kShadowTextureUnit = 10;

}  // namespace

ShadowMap::ShadowMap()
    : screenWidth_(gAppSettings.windowWidth),
      screenHeight_(gAppSettings.windowHeight),
      depthShader_(gShaderSet.simpleDepthMap),
      displayShader_(gShaderSet.textureToQuadDepth),
      sceneShader_(gShaderSet.phongShadowBloom) {
    light_ = depthShader_->light;
    const float halfWidth = static_cast<float>(screenWidth_) * 0.5f;
    const float halfHeight = static_cast<float>(screenHeight_) * 0.5f;
    // A 1280 x 720 window gives -640..640 by -360..360. The size is read once, so later changes to
    // the settings do not alter it.
    lightProjection_ = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane_, farPlane_);

    TextureDesc depthDesc;
    depthDesc.width = shadowWidth_;
    depthDesc.height = shadowHeight_;
    depthDesc.internalFormat = GL_DEPTH_COMPONENT;
    depthDesc.format = GL_DEPTH_COMPONENT;
    depthDesc.filter = GL_NEAREST;
    depthDesc.wrap = GL_CLAMP_TO_BORDER;
    depthDesc.useBorderColor = true;
    for (float& channel : depthDesc.borderColor) {
        channel = 1.0f;
    }
    depthMap_ = makeTexture(depthDesc);
    FramebufferDesc framebufferDesc;
    framebufferDesc.depthTexture = depthMap_;
    depthMapFBO_ = makeFramebuffer(framebufferDesc);

    quad_.build();

    glUseProgram(depthShader_->program);
    setUniformInt(depthShader_->program, "depthMap", 0);
    initialized_ = true;
}

void ShadowMap::beginDepthPass() {
    lightView_ = lookAtMatrix(light_->position, light_->target, glm::vec3(0.0f, 1.0f, 0.0f));
    // Applied right to left: world to light view, then to clip space.
    lightSpaceMatrix_ = lightProjection_ * lightView_;
    glUseProgram(depthShader_->program);
    setUniformMat4(depthShader_->program, "toLightSpaceMatrix", glm::value_ptr(lightSpaceMatrix_));
    // Viewport and framebuffer are not put back, so the caller must set both before drawing to the
    // window.
    glViewport(0, 0, shadowWidth_, shadowHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, depthMapFBO_);
    // Must follow the bind, as it clears whichever framebuffer is bound.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::prepareScenePass() {
    glUseProgram(sceneShader_->program);
    // A sampler uniform takes the plain unit number, not the GL_TEXTURE0-based constant.
    setUniformInt(sceneShader_->program, "shadowMap", kShadowTextureUnit);
    setUniformMat4(sceneShader_->program, "toLightSpaceMatrix", glm::value_ptr(lightSpaceMatrix_));
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, depthMap_);
}

void ShadowMap::drawDepthMap() {
    const FullWindowPass fullWindow;
    glUseProgram(displayShader_->program);
    // The display program's sampler is never set, so it reads unit 0, whatever unit the depth
    // pass's draws left active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depthMap_);
    quad_.draw();
}

void ShadowMap::release() {
    if (!initialized_) {
        return;
    }
    glDeleteTextures(1, &depthMap_);
    glDeleteFramebuffers(1, &depthMapFBO_);
    quad_.release();
    depthMap_ = 0;
    depthMapFBO_ = 0;
    initialized_ = false;
}
