/*
 * Skips dot names, "." and ".." among them, and sorts the rest because readdir promises no order.
 */
#include "support/directory_names.h"

#include <algorithm>
#include <dirent.h>

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
