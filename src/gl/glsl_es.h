#pragma once

#include <string>

// A shader written for desktop GLSL 1.10 as WebGL's GLSL ES 1.00 compiles it: the
// #version line, which ES refuses, gives its place to the derivatives extension when the
// source calls dFdx, dFdy or fwidth and is left empty otherwise, so that the compiler's
// line numbers still match the file's (without a #version line the extension comes
// first). The rest is left to the page's GL emulation, which maps the fixed-function
// inputs and adds the default precision.
std::string toGlslEs100(const std::string& source);
