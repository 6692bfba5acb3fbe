#pragma once

#include <string>

// Writes an 8-bit RGB image as a PNG file. `rgb` holds width x height pixels of three
// bytes, the top row first, rows packed. The file appears under `path` only once it
// is complete: it is written as `path` + ".part" and renamed. False, with `error` set
// to a message that names the path, when the file cannot be written; nothing is left
// behind then.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb,
              std::string& error);
