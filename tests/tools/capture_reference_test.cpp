// Frames of the real engine written by quorvel-capture, against reference images
// kept in tests/tools/references/ (tools/capture/update_references.sh rewrites them).
#include "support/child_process.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kReferences = std::string(QUORVEL_SOURCE_DIR) + "/tests/tools/references";

std::string captureBinary() {
    std::string program = QUORVEL_BINARY;
    return program.substr(0, program.rfind('/')) + "/quorvel-capture";
}

std::string makeTempDirectory() {
    char name[] = "/tmp/quorvel-capture-test-XXXXXX";
    return mkdtemp(name) ? name : "";
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool loadPng(const std::string& path, Image& image) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return false;
    image.rgb.assign(data, data + size_t(image.width) * image.height * 3);
    stbi_image_free(data);
    return true;
}

// Runs the tool on a script with a private X server, so that every run sees the same
// 24-bit screen; the images land in a fresh directory, left behind when a test fails
// so that they can be looked at.
class Capture {
  public:
    Capture(const std::string& script, const std::vector<std::string>& extra = {})
        : out(makeTempDirectory()) {
        std::vector<std::string> argv = {captureBinary(), "--script", script, "--out", out};
        argv.insert(argv.end(), extra.begin(), extra.end());
        ChildProcess capture(argv, QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
        status = capture.wait(600);
        transcript = capture.out() + capture.err();
    }
    ~Capture() {
        if (!::testing::Test::HasFailure()) std::system(("rm -rf '" + out + "'").c_str());
    }
    std::string path(const std::string& file) const { return out + "/" + file; }

    std::string out;
    int status = -1;
    std::string transcript;
};

// At most 0.1 % of the pixels may differ by more than 5 in some channel: room for a
// driver's rounding, none for a moved object or a changed shaft.
void expectMatchesReference(const Capture& capture, const std::string& file) {
    SCOPED_TRACE(file);
    Image actual, reference;
    ASSERT_TRUE(loadPng(capture.path(file), actual)) << capture.path(file);
    ASSERT_TRUE(loadPng(kReferences + "/" + file, reference))
        << "no reference " << file << ": run tools/capture/update_references.sh";
    ASSERT_EQ(actual.width, 1024);
    ASSERT_EQ(actual.height, 768);
    ASSERT_EQ(reference.width, actual.width);
    ASSERT_EQ(reference.height, actual.height);
    size_t differing = 0;
    int largest = 0;
    for (size_t p = 0; p < actual.rgb.size(); p += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.rgb[p + c]) - int(reference.rgb[p + c])));
        largest = std::max(largest, worst);
        if (worst > 5) ++differing;
    }
    const size_t allowed = actual.rgb.size() / 3 / 1000;
    EXPECT_LE(differing, allowed) << differing << " pixels differ by more than 5 (largest "
                                  << largest << "); the frame is " << capture.path(file);
}

TEST(CaptureReference, StartDriftKeysAndPauseMatchTheReferences) {
    Capture capture(kReferences + "/frames.script");
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    for (const char* file : {"start.png", "drifted.png", "keys.png", "paused.png"})
        expectMatchesReference(capture, file);
    // While paused nothing moves and the overlay keeps its numbers.
    EXPECT_EQ(readBytes(capture.path("paused_later.png")), readBytes(capture.path("paused.png")));
}

TEST(CaptureReference, CopyPathMatchesTheReferences) {
    Capture capture(kReferences + "/copy_path.script", {"--no-fbo"});
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_NE(capture.transcript.find("Video card DOES NOT supports FBO.\n"), std::string::npos)
        << capture.transcript;
    for (const char* file : {"copy_start.png", "copy_drifted.png"})
        expectMatchesReference(capture, file);
}

TEST(CaptureReference, TwoRunsWriteIdenticalBytes) {
    const std::string script = kReferences + "/frames.script";
    Capture first(script, {"--frames", "120"});
    Capture second(script, {"--frames", "120"});
    ASSERT_EQ(first.status, 0) << first.transcript;
    ASSERT_EQ(second.status, 0) << second.transcript;
    for (const char* file : {"start.png", "drifted.png", "keys.png"}) {
        std::string bytes = readBytes(first.path(file));
        EXPECT_FALSE(bytes.empty()) << file;
        EXPECT_TRUE(bytes == readBytes(second.path(file))) << file << " differs between runs";
    }
}

} // namespace
