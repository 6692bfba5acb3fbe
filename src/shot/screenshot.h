#pragma once

#include <ctime>
#include <string>

// The directory F12 saves into, relative to the working directory.
extern const char* const kScreenshotDirectory;

// `directory` + "/quorvel-YYYYMMDD-HHMMSS.png" for the local time `now`, with "-2",
// "-3" ... before ".png" when a file of that name exists already.
std::string freeScreenshotPath(const std::string& directory, std::time_t now);

// Writes the finished frame (call after Engine::render's last pass, before the swap)
// to a free path in kScreenshotDirectory, made when missing, and prints the path, or
// a line that says why the frame was not saved. Never ends the program.
void saveScreenshot();
