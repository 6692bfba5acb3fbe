// Writes the scene's data files: scene_generator [directory], by default ./ressources.
#include "scene_generator.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "ressources";
    std::vector<std::string> names = generateScene(directory);
    if (names.empty()) return 1;
    for (const std::string& name : names)
        std::printf("%s/%s\n", directory.c_str(), name.c_str());
    return 0;
}
