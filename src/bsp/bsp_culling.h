#pragma once

// When false, a model with a partition tree draws all its leaves without testing
// them against the frustum; lets a benchmark measure what culling saves.
extern bool bspCullingEnabled;
