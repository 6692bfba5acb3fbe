#pragma once

#include <vector>

class FaceGroup;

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
