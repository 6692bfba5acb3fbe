#pragma once

#include <string>

// Reads the finished frame from the back buffer (call after Engine::render, before
// the swap) and writes it as an 8-bit RGB PNG, top row first. False when the file
// cannot be written.
bool writeFrameShot(const std::string& path);
