#pragma once

#include <string>

// A wavy grid of `columns` x `rows` quads, two triangles each, with a normal and a
// texture coordinate at every corner: the same surface written as a Wavefront OBJ file
// and as a binary glTF file. False, with `error` set, when a file cannot be written.
bool writeGridObj(const std::string& path, int columns, int rows, std::string& error);
bool writeGridGlb(const std::string& path, int columns, int rows, std::string& error);
