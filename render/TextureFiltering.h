// Run-time filtering of every model texture (F4 sampling quality, F5 mipmap mode).
// Only model textures change; glyphs and render targets keep their own filters.
#pragma once

// The minification filter for a mipmap mode and sampling choice; 0 means "leave unchanged".
unsigned int minificationFilter(int mipmapMode, bool nearestSampling);

void applySamplingQuality();
void applyMipmapMode();
