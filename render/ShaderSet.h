// The fixed set of named programs, filled once at start-up in slot order; every other module
// takes its programs from here by role. The two alias slots point at programs owned by other slots.
#pragma once

#include <string>

class Shader;
class TextShader;

struct ShaderSet {
    Shader* simpleOrange = nullptr;
    Shader* simpleBlue = nullptr;
    Shader* simpleTexture = nullptr;
    Shader* simpleTextureQuad = nullptr;
    Shader* simpleWhite = nullptr;
    Shader* phong = nullptr;
    Shader* simpleTransparent = nullptr;
    TextShader* text = nullptr;
    Shader* simpleDepthMap = nullptr;
    Shader* textureToQuadDepth = nullptr;
    Shader* textureToQuadDepthPerspective = nullptr;
    Shader* phongShadow = nullptr;
    Shader* phongShadowBloom = nullptr;
    Shader* gaussBlurBloom = nullptr;
    Shader* gaussBlurDepthOfField = nullptr;
    Shader* bloomCombine = nullptr;
    Shader* motionBlur = nullptr;
    Shader* motionBlurDirectional = nullptr;
    Shader* depthOfField = nullptr;
    Shader* depthOfFieldCombine = nullptr;
    Shader* sceneObject = nullptr;  // alias of phongShadowBloom
    Shader* gripAimed = nullptr;    // alias of simpleOrange
};

extern ShaderSet gShaderSet;  // loadShaderSet fills it; destroyShaderSet empties it

extern const char* const kShaderDirectory;  // "cliffhop/shader-files/"
extern const char* const kFontPath;         // "cliffhop/fonts/Roboto-Black.ttf"

Shader* makeShader(const std::string& baseName, const std::string& directory);
void loadShaderSet();
void destroyShaderSet();  // deletes every owned program once; the aliases are not deleted through
