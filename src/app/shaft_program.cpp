#include "app/shaft_program.h"

#include <cmath>
#include <cstdio>

namespace {

// `value` as a GLSL float literal that reads back as the same float: GLSL 1.10 takes a
// number without a point or an exponent for an integer, which no float constant takes.
std::string floatLiteral(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    std::string literal = text;
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    return literal;
}

// A colour channel as an 8-bit texel holds it, out of 255.
std::string texelLevel(float channel) {
    return floatLiteral(float(std::lround(channel * 255.0f)));
}

} // namespace

std::string shaftProgramPrelude() {
    return "const vec3 BACKGROUND = vec3(" + texelLevel(kClearColour[0]) + ", " +
           texelLevel(kClearColour[1]) + ", " + texelLevel(kClearColour[2]) + ") / 255.0;\n" +
           "const float FADE_START = " + floatLiteral(kShaftFadeStart) + ";\n" +
           "const float FADE_END = " + floatLiteral(kShaftFadeEnd) + ";\n";
}
