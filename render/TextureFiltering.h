// Run-time filtering of model textures (F4 sampling quality, F5 mipmap mode): the filters a
// setting asks for, and the re-setting of one model's textures. Only model textures change; glyphs
// and render targets keep their own filters. The walk over every model lives with the world.
#pragma once

class Model;

// The minification filter for a mipmap mode and sampling choice; 0 means "leave unchanged".
unsigned int minificationFilter(int mipmapMode, bool nearestSampling);

// The magnification filter for the sampling choice.
unsigned int magnificationFilter(bool nearestSampling);

// Binds each texture the model has loaded, in load order, to GL_TEXTURE_2D of the active unit and
// sets the filters that are not 0 (minification first); then binds texture 0. A null model only
// binds texture 0.
void refilterModelTextures(const Model* model, unsigned int minFilter, unsigned int magFilter);
