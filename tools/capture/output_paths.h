#pragma once

#include <string>

// Checks of where a run writes, made before the window opens, so that a run does not
// fail on its output after the start-up or, for the video, after the whole encoding.
// Each is false, with `error` naming the path and giving the system's reason.

// Makes `directory` when it is missing (its parent must exist) and checks that files
// can be made in it.
bool prepareOutDirectory(const std::string& directory, std::string& error);

// Checks that a video can be written at `path`: its folder (that of the file a link
// names) exists and files can be made in it, and `path` is not a directory; a device
// or FIFO, which is written in place, must be writable.
bool checkVideoPath(const std::string& path, std::string& error);
