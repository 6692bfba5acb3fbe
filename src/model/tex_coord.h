#pragma once

// A texture coordinate; v is already flipped (1 - v of the file) when read.
struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};
