#pragma once

#include <string>
#include <vector>

// An 8-bit RGB image encoded as PNG into `png`. `rgb` holds width x height pixels of
// three bytes, the top row first, rows packed. False, with `error` set to libpng's
// reason, when it cannot be encoded.
bool encodePng(int width, int height, const unsigned char* rgb, std::vector<unsigned char>& png,
               std::string& error);

// encodePng written as the file `path`, replacing a regular file of that name, whole or
// not at all (writeWholeFile in output_file.h: a link is followed, a device written in
// place). False, with `error` set to a message that names the path, when the file
// cannot be written; nothing is left behind then.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgb,
              std::string& error);
