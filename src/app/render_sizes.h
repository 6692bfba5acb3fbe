#pragma once

// Sizes of the frame's render targets, in pixels.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
// The occlusion image: a quarter of the window's area.
constexpr int kOcclusionWidth = 512;
constexpr int kOcclusionHeight = 384;
// The image is drawn this many pixels in from the lower-left corner of its target, so
// that texels of the clear colour surround it in the texture the post-process reads:
// clamped to the texture's edge, every read beyond the image sees the background.
constexpr int kOcclusionInset = 1;
// The framebuffer texture: the image and the ring of background about it.
constexpr int kOcclusionTextureWidth = kOcclusionWidth + 2 * kOcclusionInset;
constexpr int kOcclusionTextureHeight = kOcclusionHeight + 2 * kOcclusionInset;
