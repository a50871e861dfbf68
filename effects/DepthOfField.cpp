// The depth-of-field targets and passes. Its blur program is a second instance of the bloom blur
// whose sampler "image" is moved to unit 20, where the blur binds its sources. The combine reads
// the depth on unit 21, bound once here, to weigh the two layers. Each pass draws opaque colour
// over its whole target, so no target is cleared before it is drawn over.
#include "effects/DepthOfField.h"

#include "effects/Bloom.h"
#include "effects/RenderTarget.h"
#include "render/Shader.h"
#include "render/ShaderSet.h"

namespace {

// Kept apart from units 0 and 1, which the other passes of both effects rebind each time; no pass
// of either class binds unit 21, so the depth bound there by the constructor stays.
constexpr GLuint kBlurTextureUnit = 20;
constexpr GLuint kCombineDepthUnit = 21;

}  // namespace

// Bloom must be fully set up first: its size, plane distances, pass count and two of its texture
// names are copied here once, and later changes to them are not seen. Those two textures stay
// Bloom's to delete.
DepthOfField::DepthOfField(Bloom* bloom)
    : splitShader_(gShaderSet.depthOfField),
      blurShader_(gShaderSet.gaussBlurDepthOfField),
      bloom_(bloom),
      combineShader_(gShaderSet.depthOfFieldCombine) {
    TextureDesc colorDesc;
    colorDesc.width = bloom_->width_;
    colorDesc.height = bloom_->height_;

    FramebufferDesc splitTarget;
    for (int i = 0; i < 2; ++i) {
        colorBuffersDof_[i] = makeTexture(colorDesc);
        splitTarget.colorTextures[i] = colorBuffersDof_[i];
    }
    splitTarget.incompleteMessage = "Framebuffer FBOhdr_ NOT complete!";
    FBOdof_ = makeFramebuffer(splitTarget);

    for (int i = 0; i < 2; ++i) {
        colorBuffersBlur_[i] = makeTexture(colorDesc);
        FramebufferDesc blurTarget;
        blurTarget.colorTextures[0] = colorBuffersBlur_[i];
        FBOblur_[i] = makeFramebuffer(blurTarget);
    }

    quad_.build();

    // Filled by Bloom::combinePass only while postEffectMode is 2, so the split has a fresh image
    // only in that mode.
    sceneTexture_ = bloom_->colorBufferCombined_;
    depthTexture_ = bloom_->depthBufferHdr_;
    nearPlane_ = bloom_->nearPlane_;
    farPlane_ = bloom_->farPlane_;
    blurPasses_ = bloom_->blurPasses_;

    // The query returns the enum (GL_TEXTURE0 plus the index), so it goes back to glActiveTexture
    // without adding GL_TEXTURE0 again.
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glActiveTexture(GL_TEXTURE0 + kCombineDepthUnit);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glActiveTexture(static_cast<GLenum>(activeUnit));
    const GLuint combine = combineShader_->program;
    glUseProgram(combine);
    // A sampler takes the plain index, 21, not the enum. Uniform values stay with the program, so
    // these three are set once; a later change to nearPlane_ or farPlane_ would reach splitPass
    // but not the combine.
    setUniformInt(combine, "depthTexture", static_cast<GLint>(kCombineDepthUnit));
    setUniformFloat(combine, "nearPlane", nearPlane_);
    setUniformFloat(combine, "farPlane", farPlane_);
    glUseProgram(0);
}

// One draw fills both layers: colorBuffersDof_[0] goes to the combine as it is,
// colorBuffersDof_[1] is where blurPass starts.
void DepthOfField::splitPass() {
    const FullWindowPass fullWindow;
    glBindFramebuffer(GL_FRAMEBUFFER, FBOdof_);
    const GLuint program = splitShader_->program;
    glUseProgram(program);
    setUniformFloat(program, "nearPlane", nearPlane_);
    setUniformFloat(program, "farPlane", farPlane_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    setUniformInt(program, "renderedSceneTexture", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    setUniformInt(program, "depthTexture", 1);
    quad_.draw();
}

void DepthOfField::blurPass() {
    const FullWindowPass fullWindow;
    const NearestSampling unfiltered{kBlurTextureUnit};
    horizontal_ = true;
    firstIteration_ = true;
    const GLuint program = blurShader_->program;
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0 + kBlurTextureUnit);
    setUniformInt(program, "image", static_cast<GLint>(kBlurTextureUnit));
    // With ten passes the last one, pass 9, writes colorBuffersBlur_[0], the texture combinePass
    // reads by fixed index. The count must stay even, or the newest blur would lie in
    // colorBuffersBlur_[1].
    for (int pass = 0; pass < blurPasses_; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, FBOblur_[horizontal_ ? 1 : 0]);
        setUniformInt(program, "isHorizontalPass", horizontal_ ? 1 : 0);
        const GLuint source = firstIteration_ ? colorBuffersDof_[1] : colorBuffersBlur_[horizontal_ ? 0 : 1];
        glBindTexture(GL_TEXTURE_2D, source);
        quad_.draw();
        horizontal_ = !horizontal_;
        firstIteration_ = false;
    }
}

// Comes last, after splitPass and blurPass, and draws to the window. The depth needs no binding
// here, as unit 21 still holds it.
void DepthOfField::combinePass() {
    const FullWindowPass fullWindow;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint program = combineShader_->program;
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorBuffersDof_[0]);
    setUniformInt(program, "nearSharpTexture", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, colorBuffersBlur_[0]);
    setUniformInt(program, "farBlurredTexture", 1);
    quad_.draw();
}
