/*
 * Fills a temporary folder with shaders and test files, and builds an Engine that reads from it.
 * The global resourceDirectory points at the given folder only while the Engine is constructed.
 */
#include "support/resource_directory.h"

#include "app/engine.h"
#include "app/resources.h"
#include "support/gl_test_context.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdio>
#include <fstream>

ResourceDirectory::ResourceDirectory() {
    if (folder.path.empty()) return;
    // Set before the loop, since write() puts path in front of each name; without a folder it
    // stays empty and nothing is copied.
    path = folder.path + "/";
    const std::string shipped = std::string(QUORVEL_SOURCE_DIR) + "/ressources/";
    for (const char* name : {"vert_simpleTexture.glsl", "frag_simpleTexture.glsl"})
        write(name, readFile(shipped + name));
}

void ResourceDirectory::write(const std::string& name, const std::string& text) {
    std::ofstream(path + name, std::ios::binary) << text;
}

void ResourceDirectory::writeImage(const std::string& name, int width, int height,
                                   const std::vector<unsigned char>& rgba) {
    // The last argument is the bytes from one row to the next: a width of 3 gives 12, with no
    // padding between rows.
    stbi_write_png((path + name).c_str(), width, height, 4, rgba.data(), width * 4);
}

void ResourceDirectory::remove(const std::string& name) {
    std::remove((path + name).c_str());
}

std::unique_ptr<Engine> assembleEngine(const std::string& directory, std::string& transcript,
                                       Model* ownModel) {
    const std::string saved = resourceDirectory;
    resourceDirectory = directory;
    unbindArrayBuffer();
    ::testing::internal::CaptureStdout();
    auto engine = std::make_unique<Engine>(ownModel);
    // Pushes stdio's buffered text out while the capture is still in place.
    std::fflush(stdout);
    transcript = ::testing::internal::GetCapturedStdout();
    resourceDirectory = saved;
    return engine;
}
