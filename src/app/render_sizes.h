#pragma once

// Sizes of the frame's render targets, in pixels.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
// The occlusion image: a quarter of the window's area.
constexpr int kOcclusionWidth = 512;
constexpr int kOcclusionHeight = 384;
