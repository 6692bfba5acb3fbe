#pragma once

#include <vector>

// The finished frame in the back buffer (call after Engine::render, before the swap):
// 1024 x 768 RGB pixels of three bytes, the top row first.
std::vector<unsigned char> readFrame();
