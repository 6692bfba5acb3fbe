#pragma once

#include "model/material.h"

#include <vector>

class FaceGroup;

// The GL state a draw of groups starts with, as the code that set it records it, so that
// the drawing asks the GL for none of it. The defaults are the fixed state initGL sets;
// whoever draws models with other state says so here.
struct DrawState {
    // The current colour: set it with setDrawColour.
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    // The fixed state's alpha test (greater than 0.5), its blending (by the source's
    // alpha over the rest) and texturing are on, textures modulating the colour.
    bool alphaTest = true;
    bool blending = true;
    bool texturing = true;
};
extern DrawState drawState;

// The current colour, for the GL and for drawState.
void setDrawColour(const Colour& colour);

// Draws the groups in order, binding a material's texture only when the material
// changes (always for the first group), and adds to the engine's counters. Needs a
// current GL context with the vertex, normal and texture-coordinate arrays enabled.
void drawGroups(const std::vector<FaceGroup*>& groups);

// When false, a model with a partition tree draws all its leaves without testing
// them against the frustum; lets a benchmark measure what culling saves.
extern bool bspCullingEnabled;

// When true, groups built from now on keep their corners' attributes interleaved in one
// buffer object (vertexBuffer) rather than one buffer each: the page sets it, since the
// GL emulation there draws from one interleaved buffer only. Either way the same pixels.
extern bool interleavedGroupBuffers;
