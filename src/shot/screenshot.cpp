#include "shot/screenshot.h"

#include "app/frame_shot.h"
#include "shot/screenshot_folder.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

const char* const kScreenshotDirectory = "screenshots";

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

std::string freeScreenshotPath(const std::string& directory, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = directory + "/quorvel-" + stamp;
    std::string path = base + ".png";
    for (int n = 2; exists(path); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

std::string saveScreenshot() {
    const std::string directory = screenshotFolder();
    // Something else of that name is left for the write to report.
    std::error_code failure;
    if (!std::filesystem::exists(directory, failure) && !failure)
        std::filesystem::create_directories(directory, failure);
    std::string line;
    if (failure) {
        line = "Screenshot NOT saved: cannot make the directory " + directory + ": " +
               failure.message();
    } else {
        const std::string path = freeScreenshotPath(directory, std::time(nullptr));
        std::string error;
        line = writeFrameShot(path, error) ? "Screenshot saved: " + path
                                           : "Screenshot NOT saved: " + error;
    }
    std::printf("%s\n", line.c_str());
    return line;
}
