/*
 * Chooses the folder screenshots go to. Unless the data come from the working directory, the home
 * folder is found first, and the user-dirs.dirs file under the configuration folder may then
 * replace the default below it. An empty string stands for no usable answer throughout, and each
 * caller falls back when it gets one.
 */
#include "shot/screenshot_folder.h"

#include "app/resources.h"
#include "shot/screenshot.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

// The folder a user-dirs.dirs value names: `"$HOME/..."` or `"/..."`, in double
// quotes, a backslash taking the next character as it is. Empty for any other value.
std::string folderOfValue(const std::string& value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"') return "";
    std::string folder;
    size_t at = 1;
    // The character after $HOME must end the name, so "$HOMES/x" is refused. The slash is not
    // consumed: with home /home/u, "$HOME/Pics" gives /home/u/Pics.
    if (value.compare(at, 5, "$HOME") == 0 && (value[at + 5] == '/' || value[at + 5] == '"')) {
        folder = home;
        at += 5;
    } else if (value[at] != '/') {
        return "";
    }
    for (; at < value.size() && value[at] != '"'; ++at) {
        // An escaped quote is added here and does not end the value.
        if (value[at] == '\\' && at + 1 < value.size()) ++at;
        folder += value[at];
    }
    if (at == value.size()) return ""; // no closing quote
    // Stops at one character so that "/" stays the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

} // namespace

std::string picturesFolder(const std::string& home, const std::string& configHome) {
    if (home.empty()) return "";
    std::string folder = home + "/Pictures";
    std::ifstream dirs(configHome + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(dirs, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // For a value of blanks only, npos + 1 wraps to 0 and everything is erased.
        value.erase(value.find_last_not_of(" \t\r") + 1);
        const std::string named = folderOfValue(value, home);
        // An unusable value leaves the folder found so far.
        if (!named.empty()) folder = named;
    }
    return folder;
}

std::string screenshotFolder() {
    if (resourceOrigin == ResourceOrigin::workingDirectory) return kScreenshotDirectory;
    const std::string home = homeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string pictures =
        picturesFolder(home, config && config[0] == '/' ? config : home + "/.config");
    return pictures.empty() ? kScreenshotDirectory : pictures;
}
