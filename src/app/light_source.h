#pragma once

#include <cstdint>

// The light: a white sphere of radius 45, drawn at the current origin (the caller
// translates to `position` first). On the desktop a display list draws it; the page,
// whose GL has no display lists, draws it from a vertex array (src/web).
class LightSource {
  public:
    float position[3] = {-500.0f, 500.0f, 0.0f};
    float colour[3] = {1.0f, 1.0f, 1.0f};
    uint32_t displayList = 0;
    // Of the sphere draw() draws.
    static constexpr float radius = 45.0f;
    // The radius the sphere is drawn at (the display list scaled), which the view of a
    // model of one's own changes with the light's distance.
    float drawnRadius = radius;

    // Needs a current GL context.
    LightSource();
    // The sphere in its colour, at the current origin.
    void draw() const;
    // Deletes what the constructor made in the GL; needs its context.
    void release();
};
