// The window-pixel box (origin lower left) a grip point's image must fall into to be targeted.
#pragma once

struct AimBox {
    float width = 0.0f;
    float height = 0.0f;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
};
