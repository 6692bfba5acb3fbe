#pragma once

#include "app/resources.h"
#include "model/model.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

// A temporary resource directory for small OBJ, MTL and image files; resourceDirectory
// points at it for the duration of a test.
class ModelFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        savedDirectory = resourceDirectory;
        resourceDirectory = dir;
    }
    void TearDown() override { resourceDirectory = savedDirectory; }

    void write(const std::string& name, const std::string& content) {
        std::ofstream out(dir + name, std::ios::binary);
        out << content;
    }

    // Loads `name` into a new model and keeps what it printed in `output`, with the
    // directory written as "@" so expectations stay short.
    std::unique_ptr<Model> load(const std::string& name, float scale = 1.0f, Vec3 offset = Vec3()) {
        return load(name, nullptr, scale, offset);
    }
    std::unique_ptr<Model> load(const std::string& name, TextureLoader textureLoader,
                                float scale = 1.0f, Vec3 offset = Vec3()) {
        auto model = std::make_unique<Model>(scale, offset);
        model->textureLoader = textureLoader;
        testing::internal::CaptureStdout();
        model->loadObj(name);
        std::fflush(stdout);
        output = shortened(testing::internal::GetCapturedStdout());
        return model;
    }

    // `text` with the directory written as "@".
    std::string shortened(std::string text) const {
        for (size_t at; (at = text.find(dir)) != std::string::npos;)
            text.replace(at, dir.size(), "@");
        return text;
    }

    // What loading printed after its "Loading OBJ file" line.
    std::string messages() const {
        size_t end = output.find('\n');
        return end == std::string::npos ? std::string() : output.substr(end + 1);
    }

    TemporaryDirectory folder{"model"};
    // folder.path and "/".
    std::string dir = folder.path + "/";
    std::string savedDirectory;
    std::string output;
};
