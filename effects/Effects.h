// The process-wide effect objects, created in start-up order after the level and released at
// teardown while the GL context exists. Depth of field is never released.
#pragma once

class ShadowMap;
class Bloom;
class MotionBlur;
class DepthOfField;

struct Effects {
    ShadowMap* shadowMap = nullptr;        // createEffects; freed by releaseEffects
    Bloom* bloom = nullptr;                // createEffects; freed by releaseEffects
    MotionBlur* motionBlur = nullptr;      // createEffects; freed by releaseEffects
    DepthOfField* depthOfField = nullptr;  // createEffects; lives until the process ends
};

extern Effects gEffects;

// Shadow map, bloom, motion blur and depth of field, in that order (the last two read bloom's).
// False when one of their render targets could not be allocated; the game cannot run then.
bool createEffects();
// Shadow map released (if set up) and freed, bloom released and freed, motion blur freed.
void releaseEffects();
