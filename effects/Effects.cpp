// Creation and teardown of the effect objects in their fixed order.
#include "effects/Effects.h"

#include "effects/Bloom.h"
#include "effects/DepthOfField.h"
#include "effects/MotionBlur.h"
#include "effects/ShadowMap.h"

Effects gEffects;

void createEffects() {
    gEffects.shadowMap = new ShadowMap();
    gEffects.bloom = new Bloom();
    gEffects.motionBlur = new MotionBlur(gEffects.bloom);
    gEffects.depthOfField = new DepthOfField(gEffects.bloom);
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
