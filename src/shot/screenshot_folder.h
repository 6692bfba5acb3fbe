#pragma once

#include <string>

// The user's pictures folder: XDG_PICTURES_DIR as `configHome`/user-dirs.dirs sets it
// ("$HOME/..." or an absolute path, the last such line winning), else `home`/Pictures.
// Whether it exists is not checked. Empty when `home` is.
std::string picturesFolder(const std::string& home, const std::string& configHome);

// Where F12 saves: kScreenshotDirectory, in the working directory, when the data are read
// from the working directory's ressources/ (as in a source tree); else the pictures
// folder of the user's home ($HOME, else the password database's; $XDG_CONFIG_HOME when
// absolute, else ~/.config), or kScreenshotDirectory when there is no home.
std::string screenshotFolder();
