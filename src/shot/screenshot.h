#pragma once

#include <ctime>
#include <string>
#include <vector>

// The directory F12 saves into from a source tree, relative to the working directory
// (screenshotFolder says when).
extern const char* const kScreenshotDirectory;

// `directory` + "/quorvel-YYYYMMDD-HHMMSS.png" for the local time `now`, or with
// "-2", "-3" ... before ".png" for a `count` of 2, 3 ...; a count of 1 adds nothing.
std::string screenshotPath(const std::string& directory, std::time_t now, int count);

// Writes the encoded `png` under the first screenshotPath for `now` that no file takes,
// created so that a name taken meanwhile, by another program saving in the same
// second, is never written over. `path` is the name it got; false, with `error`
// naming the path and the reason, when it cannot be written.
bool saveScreenshotFile(const std::string& directory, std::time_t now,
                        const std::vector<unsigned char>& png, std::string& path,
                        std::string& error);

// Writes the finished frame (call after Engine::render's last pass, before the swap)
// to a free path in screenshotFolder, made with its parents when missing, and prints
// the path, or a line that says why the frame was not saved; returns that line, without
// its line end. Never ends the program.
std::string saveScreenshot();
