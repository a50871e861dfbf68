// Creation and teardown of the effect objects in their fixed order. A render target that could not
// be allocated makes the creation fail, so start-up ends instead of a game that draws nothing.
#include "effects/Effects.h"

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/MotionBlur.h"
#include "effects/RenderTarget.h"
#include "effects/ShadowMap.h"

Effects gEffects;

bool createEffects() {
    // Stops at the first effect that failed: the ones after it would only try more of the same.
    const int failuresBefore = renderTargetFailures();
    gEffects.shadowMap = new ShadowMap();
    if (renderTargetFailures() != failuresBefore) return false;
    gEffects.bloom = new Bloom();
    if (renderTargetFailures() != failuresBefore) return false;
    gEffects.motionBlur = new MotionBlur(gEffects.bloom);
    gEffects.depthOfField = new DepthOfField(gEffects.bloom);
    return renderTargetFailures() == failuresBefore;
}

void releaseEffects() {
    if (gEffects.shadowMap != nullptr) {
        gEffects.shadowMap->release();
        delete gEffects.shadowMap;
        gEffects.shadowMap = nullptr;
    }
    if (gEffects.bloom != nullptr) {
        gEffects.bloom->release();
        delete gEffects.bloom;
        gEffects.bloom = nullptr;
    }
    delete gEffects.motionBlur;
    gEffects.motionBlur = nullptr;
}
