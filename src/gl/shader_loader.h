#pragma once

#include <cstdint>
#include <string>

// Compiles the GLSL file `fileName` of the resource directory into a shader object of
// `type` (GL_VERTEX_SHADER_ARB or GL_FRAGMENT_SHADER_ARB), with `prelude` (GLSL lines,
// each ending in "\n") inserted by withPrelude. Returns 0 when the file cannot be
// opened or the object cannot be created; a compile error prints the driver's log and
// ends the process with status 1. Needs the shader entry points.
uint32_t loadShader(const std::string& fileName, uint32_t type, const std::string& prelude = "");

// `source` with `prelude` after its #version line (at its start when it has none),
// followed by a #line that numbers the lines after it as the file does, so that the
// compiler's messages name the file's own lines. `source` unchanged for an empty prelude.
std::string withPrelude(const std::string& source, const std::string& prelude);

// A new program object with the two shaders attached, linked; `linked` tells whether
// the link succeeded. A shader of 0 (a file that did not load) is refused by the GL,
// and the program lacks that stage. Needs the shader entry points.
uint32_t linkProgram(uint32_t vertexShader, uint32_t fragmentShader, bool& linked);

// The source text handed to the compiler: every line of the file followed by exactly
// one "\n", also the last one. False when the file is missing, is not a regular file
// (then `openError`, when given, is set to the errno of opening it) or cannot be read to
// its end (that is reported).
bool readShaderSource(const std::string& path, std::string& source, int* openError = nullptr);

// Prints the driver's info log of a shader or program object and a line feed. True
// when the driver wrote more than the length it gave for the log.
bool printInfoLog(uint32_t object);
