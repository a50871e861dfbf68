// The heads-up display: distance, frame rate and frame time, help page, frozen notice, the best
// distance, the race against the ghost and the game-over screen. Positions are window pixels from
// the lower left, at the text baseline. Text goes through a TextSink, so the layout can be checked
// without GL. The best and ghost lines show only where they overlap no other line in the window,
// so at small sizes they may not show.
#pragma once

#include "render/TextShader.h"

#include <glm/vec3.hpp>
#include <string>

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void drawText(const std::string& text, float x, float y, float scale, const glm::vec3& color) = 0;
    // The box the text's glyphs cover when drawText draws it there.
    virtual TextBox measureText(const std::string& text, float x, float y, float scale) = 0;
};

// Draws every element that is due, in display order, through the given sink.
void drawOverlay(TextSink& sink);
// Draws through the game's text renderer.
void drawOverlay();
// Everything the overlay does but its text (the game-over screen hides the running distance): for
// the depth pass, whose target is the shadow map, where text has no place.
void updateOverlay();

// The integer text of a frame rate, truncated towards zero and kept within int range.
std::string fpsText(double fps);
