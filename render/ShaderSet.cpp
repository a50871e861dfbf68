// Fills the process-wide program slots in their fixed order. Both "gaussBlur" slots get their own
// program built from the same files; the alias slots only point at programs other slots own.
// A failure while building any program ends the process there, so later slots are never tried.
#include "render/ShaderSet.h"

#include "core/AppSettings.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Shader.h"
#include "render/TextShader.h"

// Builds the shader programs once and keeps them in one global that is read by slot. loadShaderSet
// needs a current GL context, and gSunLight and gCamera already set, since makeShader hands those
// pointers on as they are at that moment. destroyShaderSet is its counterpart and must run while
// the context still exists, because deleting a Shader deletes its GL program.
ShaderSet gShaderSet;

// The trailing slash is needed because names are joined on directly: "phong" gives
// cliffhop/shader-files/phong.vert and phong.frag.
const char* const kShaderDirectory = "cliffhop/shader-files/";
const char* const kFontPath = "cliffhop/fonts/Roboto-Black.ttf";

Shader* makeShader(const std::string& baseName, const std::string& directory) {
    return new Shader(directory + baseName + ".vert", directory + baseName + ".frag", gSunLight,
                      gCamera, baseName);
}

void loadShaderSet() {
    const std::string dir = kShaderDirectory;
    ShaderSet& s = gShaderSet;
    s.simpleOrange = makeShader("simpleOrange", dir);
    s.simpleBlue = makeShader("simpleBlue", dir);
    s.simpleTexture = makeShader("simpleTexture", dir);
    s.simpleTextureQuad = makeShader("simpleTextureQuad", dir);
    s.simpleWhite = makeShader("simpleWhite", dir);
    s.phong = makeShader("phong", dir);
    s.simpleTransparent = makeShader("simpleTransparent", dir);
    // The text projection is computed from the window size as it is at this moment.
    s.text = new TextShader(gAppSettings.windowWidth, gAppSettings.windowHeight, dir + "text.vert",
                            dir + "text.frag", kFontPath);
    s.simpleDepthMap = makeShader("simpleDepthMap", dir);
    s.textureToQuadDepth = makeShader("textureToQuadDepth", dir);
    s.textureToQuadDepthPerspective = makeShader("textureToQuadDepthPerspective", dir);
    s.phongShadow = makeShader("phongShadow", dir);
    s.phongShadowBloom = makeShader("phongShadowBloom", dir);
    s.gaussBlurBloom = makeShader("gaussBlur", dir);
    s.gaussBlurDepthOfField = makeShader("gaussBlur", dir);
    s.bloomCombine = makeShader("bloomCombine", dir);
    s.motionBlur = makeShader("motionBlur", dir);
    s.motionBlurDirectional = makeShader("motionBlurDirectional", dir);
    s.depthOfField = makeShader("depthOfField", dir);
    s.depthOfFieldCombine = makeShader("depthOfFieldCombine", dir);
    // The aliases are set after the slots they copy; any earlier they would copy null.
    s.sceneObject = s.phongShadowBloom;
    s.gripAimed = s.simpleOrange;
}

void destroyShaderSet() {
    ShaderSet& s = gShaderSet;
    // Must list each owning slot exactly once and neither alias, or a program would be leaked or
    // deleted twice. Empty slots do no harm, as deleting null does nothing.
    Shader* owned[] = {s.simpleOrange,       s.simpleBlue,
                       s.simpleTexture,      s.simpleTextureQuad,
                       s.simpleWhite,        s.phong,
                       s.simpleTransparent,  s.text,
                       s.simpleDepthMap,     s.textureToQuadDepth,
                       s.textureToQuadDepthPerspective, s.phongShadow,
                       s.phongShadowBloom,   s.gaussBlurBloom,
                       s.gaussBlurDepthOfField, s.bloomCombine,
                       s.motionBlur,         s.motionBlurDirectional,
                       s.depthOfField,       s.depthOfFieldCombine};
    for (Shader* shader : owned) {
        delete shader;
    }
    // Clears the aliases too, which would otherwise dangle, and lets measureText see that there is
    // no text shader.
    s = ShaderSet{};
}
