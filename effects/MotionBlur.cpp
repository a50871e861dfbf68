// The motion-blur pass over the bloom object's frame ring.
#include "effects/MotionBlur.h"

#include "effects/Bloom.h"
#include "effects/RenderTarget.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

// Draws one quad with the bloom object's five frame textures bound to units 0 to 4. The Bloom
// pointer is borrowed and read on each draw, so that object must stay alive for as long as passes
// are drawn.
MotionBlur::MotionBlur(Bloom* bloom) : bloom_(bloom), motionBlurShader_(gShaderSet.motionBlur) {
    quad_.build();
}

void MotionBlur::drawPass() {
    const FullWindowPass fullWindow;
    const NearestSampling unfiltered{0, 1, 2, 3, 4};
    const GLuint program = motionBlurShader_->program;
    glUseProgram(program);
    char samplerName[] = "frame0";
    for (int i = 0; i < 5; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, bloom_->colorBuffersFrames_[i]);
        // Overwrites the digit in place: i = 3 gives "frame3".
        samplerName[5] = static_cast<char>('0' + i);
        setUniformInt(program, samplerName, i);
    }
    setUniformFloat(program, "amountOfFrames", static_cast<float>(bloom_->amountOfFrames_));
    quad_.draw();
}
