#include "shot/screenshot.h"

#include "app/frame_shot.h"
#include "app/render_sizes.h"
#include "shot/output_file.h"
#include "shot/png_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const kScreenshotDirectory = "screenshots";

std::string screenshotPath(const std::string& directory, std::time_t now, int count) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = directory + "/quorvel-" + stamp;
    return count <= 1 ? base + ".png" : base + "-" + std::to_string(count) + ".png";
}

bool saveScreenshotFile(const std::string& directory, std::time_t now,
                        const std::vector<unsigned char>& png, std::string& path,
                        std::string& error) {
    int failure = EEXIST;
    // A bound on the counts tried only keeps a folder that fails oddly from holding
    // the frame up for long.
    for (int count = 1; failure == EEXIST && count <= 100000; ++count) {
        path = screenshotPath(directory, now, count);
        failure = writeWholeFile(path, png, WhenTaken::keep);
    }
    if (failure) error = "cannot write " + path + ": " + std::strerror(failure);
    return failure == 0;
}

void saveScreenshot() {
    if (mkdir(kScreenshotDirectory, 0777) != 0 && errno != EEXIST) {
        std::printf("Screenshot NOT saved: cannot make the directory %s: %s\n",
                    kScreenshotDirectory, std::strerror(errno));
        return;
    }
    const std::vector<unsigned char> pixels = readFrame();
    std::vector<unsigned char> png;
    std::string path, error;
    if (!encodePng(kWindowWidth, kWindowHeight, pixels.data(), png, error))
        std::printf("Screenshot NOT saved: %s\n", error.c_str());
    else if (saveScreenshotFile(kScreenshotDirectory, std::time(nullptr), png, path, error))
        std::printf("Screenshot saved: %s\n", path.c_str());
    else
        std::printf("Screenshot NOT saved: %s\n", error.c_str());
}
