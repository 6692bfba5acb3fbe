#pragma once

#include <ctime>
#include <string>

// The directory F12 saves into from a source tree, relative to the working directory
// (screenshotFolder says when).
extern const char* const kScreenshotDirectory;

// `directory` + "/quorvel-YYYYMMDD-HHMMSS.png" for the local time `now`, with "-2",
// "-3" ... before ".png" when a file of that name exists already.
std::string freeScreenshotPath(const std::string& directory, std::time_t now);

// Writes the finished frame (call after Engine::render's last pass, before the swap)
// to a free path in screenshotFolder, made with its parents when missing, and prints
// the path, or a line that says why the frame was not saved; returns that line, without
// its line end. Never ends the program.
std::string saveScreenshot();
