// The sun body is hidden during the depth pass, so it casts no shadow; the ghost is not in that pass
// at all (it is drawn last in the scene, translucent). The overlay keeps its place in that pass but
// writes nothing there: text in the shadow map would be cast onto the canyon, and the map's view
// (F6) shows the map alone. Objects outside a pass's view are not drawn,
// and the window is cleared only where the path draws into it without covering it whole
// (wireframe, plain lit): the bloom path and the map view write every pixel with opaque quads.
#include "app/RenderPaths.h"

#include "app/GhostView.h"
#include "app/Hud.h"
#include "core/AppSettings.h"
#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/Effects.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/Level.h"
#include "game/World.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"
#include "render/ViewCulling.h"
#include "scene/CelestialBody.h"
#include "scene/RenderComponent.h"

#include <GL/glew.h>

#include <iostream>

namespace {

// The object's model box, placed by its model matrix, against the pass's view.
bool objectMayBeInView(const GameObject& object, const glm::mat4& viewProjection) {
    const RenderComponent* component = object.getRenderComponent();
    return mayBeInView(component ? component->model : nullptr, object.getModelMatrix(), viewProjection);
}

}  // namespace

void clearWindow() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void drawScene() {
    // Every scene program but the crosshair's writes alpha 1, for which blending gives the fragment's
    // own colour yet still reads the target; those objects and the sun draw with blending off. The
    // crosshair and the overlay keep the blending the switch asked for.
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    auto blendFor = [blending](bool translucent) {
        if (!blending) return;
        if (translucent) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
    };
    const Camera* camera = nullptr;
    glm::mat4 viewProjection(1.0f);
    for (GameObject* object : gWorld->objects_) {
        const Shader* shader = object->getShader();
        if (shader && shader->camera && shader->camera != camera) {
            camera = shader->camera;
            viewProjection = camera->projection * camera->viewMatrix();
        }
        // The crosshair's program places it on the screen directly, without the camera.
        const bool onScreen = shader == gShaderSet.simpleTransparent;
        if (onScreen || !shader || !shader->camera || objectMayBeInView(*object, viewProjection)) {
            blendFor(onScreen);
            object->draw(false);
        }
    }
    blendFor(false);
    if (gSceneHandles.sunBody) gSceneHandles.sunBody->draw();
    drawGhost();
    blendFor(true);
    drawOverlay();
}

void depthPass() {
    gEffects.shadowMap->beginDepthPass();
    CelestialBody* sun = gSceneHandles.sunBody;
    if (sun) sun->setVisible(false);
    const glm::mat4& lightSpace = gEffects.shadowMap->lightSpaceMatrix_;
    for (GameObject* object : gWorld->objects_) {
        if (objectMayBeInView(*object, lightSpace)) object->drawWith(gShaderSet.simpleDepthMap);
    }
    if (sun) sun->draw();
    updateOverlay();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, gAppSettings.windowWidth, gAppSettings.windowHeight);
    if (sun) sun->setVisible(true);
}

void renderFrame() {
    const RenderToggles& t = gRenderToggles;
    if (t.wireframe) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        clearWindow();
        drawScene();
        return;
    }
    depthPass();
    if (t.shadowMapVisible) {
        gEffects.shadowMap->drawDepthMap();
        return;
    }
    gEffects.shadowMap->prepareScenePass();
    if (t.bloomEnabled) {
        gEffects.bloom->beginScenePass();
        drawScene();
        gEffects.bloom->blurPass();
        gEffects.bloom->combinePass();
        if (t.postEffectMode == 1) {
            gEffects.motionBlur->drawPass();
        } else if (t.postEffectMode == 2) {
            gEffects.depthOfField->splitPass();
            gEffects.depthOfField->blurPass();
            gEffects.depthOfField->combinePass();
        }
    } else {
        clearWindow();
        drawScene();
    }
}

void reportGlError(unsigned int code, std::ostream& out, std::ostream& err) {
    if (code == GL_NO_ERROR) return;
    const char* text = "GL: Unknown error.";
    switch (code) {
        case GL_INVALID_ENUM: text = "GL: enum argument out of range."; break;
        case GL_INVALID_VALUE: text = "GL: Numeric argument out of range."; break;
        case GL_INVALID_OPERATION: text = "GL: Operation illegal in current state."; break;
        case GL_OUT_OF_MEMORY: text = "GL: Not enough memory left to execute command."; break;
        case GL_INVALID_FRAMEBUFFER_OPERATION: text = "GL: Framebuffer object is not complete."; break;
        default: break;
    }
    out << "GL ERROR DETECTED!!!" << std::endl;
    err << text << std::endl;
}
