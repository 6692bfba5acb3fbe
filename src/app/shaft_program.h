#pragma once

#include <string>

// What the frame and the light-shaft program (ressources/frag_simpleTexture.glsl) both
// need to know. The program is compiled with shaftProgramPrelude(), which declares each
// of these as a GLSL constant, so that the file never repeats them.

// The clear colour: the background of the scene and of the occlusion image, and the
// fog's colour. Beyond the occlusion image the program reads it as the image's 8-bit
// texels hold it (BACKGROUND).
constexpr float kClearColour[4] = {0.2f, 0.2f, 0.28f, 1.0f};

// The distances of the light from the occlusion image, in image sizes, over which the
// shafts fade out (FADE_START, FADE_END): a light far beside the view would otherwise
// streak parallel lines over all of it. From the end on the frame leaves the program's
// quad out, as it would add nothing.
constexpr float kShaftFadeStart = 0.75f;
constexpr float kShaftFadeEnd = 1.25f;

// The GLSL declarations of the constants above, one a line.
std::string shaftProgramPrelude();
