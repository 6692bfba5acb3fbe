#pragma once

#include <string>
#include <vector>

// The finished frame in the back buffer (call after Engine::render, before the swap):
// 1024 x 768 RGB pixels of three bytes, the top row first.
std::vector<unsigned char> readFrame();

// readFrame written as a PNG file by writePng. False, with `error` naming the path,
// when the file cannot be written.
bool writeFrameShot(const std::string& path, std::string& error);
