#pragma once

// How a box lies against one plane or a whole frustum. The drawing switches on the
// numbers, so they are fixed.
enum FrustumResult { OUTSIDE = 0, INTERSECT = 1, INSIDE = 2 };
