#pragma once

#include <cstdint>

// The light: a white sphere of radius 45 compiled into a display list that draws it
// at the current origin (the caller translates to `position` first).
class LightSource {
  public:
    float position[3] = {-500.0f, 500.0f, 0.0f};
    float colour[3] = {1.0f, 1.0f, 1.0f};
    uint32_t displayList = 0;
    // Of the sphere the display list draws.
    static constexpr float radius = 45.0f;
    // The radius the sphere is drawn at (the display list scaled), which the view of a
    // model of one's own changes with the light's distance.
    float drawnRadius = radius;

    // Needs a current GL context.
    LightSource();
};
