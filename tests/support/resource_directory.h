#pragma once

#include "support/temporary_directory.h"

#include <memory>
#include <string>
#include <vector>

class Engine;
class Model;

// A resource directory of the test's own: a fresh temporary folder, removed with the
// object, that holds the two shipped GLSL files and whatever the test writes beside
// them.
class ResourceDirectory {
  public:
    TemporaryDirectory folder{"ressources"};
    // folder.path and "/"; empty when no folder could be made.
    std::string path;

    ResourceDirectory();
    ResourceDirectory(const ResourceDirectory&) = delete;
    ResourceDirectory& operator=(const ResourceDirectory&) = delete;

    void write(const std::string& name, const std::string& text);
    // `rgba`: width x height pixels of four bytes, the top row first, as a PNG file.
    void writeImage(const std::string& name, int width, int height,
                    const std::vector<unsigned char>& rgba);
    void remove(const std::string& name);
};

// The program's whole start-up of the Engine (capabilities, entry points, then the
// scene of Engine::Engine, with `ownModel` as Engine::Engine takes it) with `directory`
// as the resource directory, which is put back afterwards. What it prints goes to
// `transcript` instead of the test's output. Needs requireGlContext.
std::unique_ptr<Engine> assembleEngine(const std::string& directory, std::string& transcript,
                                       Model* ownModel = nullptr);
