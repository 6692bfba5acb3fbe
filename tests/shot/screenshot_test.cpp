// Where F12's screenshots go and what a failed write leaves.
#include "shot/png_writer.h"
#include "shot/screenshot.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

TEST(ScreenshotPath, IsTheLocalTimeWithACountAddedForEachTakenName) {
    const TemporaryDirectory folder("screenshot-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 3;
    moment.tm_isdst = -1;
    const std::time_t now = std::mktime(&moment);
    const std::string first = dir + "/quorvel-20240307-090503.png";
    EXPECT_EQ(freeScreenshotPath(dir, now), first);
    std::ofstream(first) << "taken";
    EXPECT_EQ(freeScreenshotPath(dir, now), dir + "/quorvel-20240307-090503-2.png");
    std::ofstream(dir + "/quorvel-20240307-090503-2.png") << "taken";
    EXPECT_EQ(freeScreenshotPath(dir, now), dir + "/quorvel-20240307-090503-3.png");
}

TEST(PngWriter, FailureNamesThePathAndLeavesNothingBehind) {
    const TemporaryDirectory folder("screenshot-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    const unsigned char pixels[2 * 2 * 3] = {};
    std::string error;
    EXPECT_FALSE(writePng(dir + "/missing/a.png", 2, 2, pixels, error));
    EXPECT_EQ(error, "cannot write " + dir + "/missing/a.png: No such file or directory");

    // A full disk shows when the bytes go out, not when the file is opened: in the
    // last flush for a tiny image, in the middle of the encoding for a frame.
    // Noise, so that the frame's PNG stays larger than any output buffer.
    std::vector<unsigned char> frame(1024 * 768 * 3);
    uint32_t state = 1;
    for (unsigned char& byte : frame) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    struct Size {
        const char* name;
        int width, height;
        const unsigned char* rgb;
    };
    for (const Size& size : {Size{"tiny", 2, 2, pixels}, Size{"frame", 1024, 768, frame.data()}}) {
        if (!exists("/dev/full")) break;
        SCOPED_TRACE(size.name);
        const std::string path = dir + "/" + size.name + ".png";
        ASSERT_EQ(symlink("/dev/full", (path + ".part").c_str()), 0);
        error.clear();
        EXPECT_FALSE(writePng(path, size.width, size.height, size.rgb, error));
        EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
        EXPECT_FALSE(exists(path));
    }

    EXPECT_TRUE(writePng(dir + "/b.png", 2, 2, pixels, error));
    EXPECT_TRUE(exists(dir + "/b.png"));
    EXPECT_FALSE(exists(dir + "/b.png.part"));
}

} // namespace
