#include "shot/screenshot.h"

#include "app/frame_shot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

void saveScreenshot() {
    if (mkdir(kScreenshotDirectory, 0777) != 0 && errno != EEXIST) {
        std::printf("Screenshot NOT saved: cannot make the directory %s: %s\n",
                    kScreenshotDirectory, std::strerror(errno));
        return;
    }
    const std::string path = freeScreenshotPath(kScreenshotDirectory, std::time(nullptr));
    std::string error;
    if (writeFrameShot(path, error))
        std::printf("Screenshot saved: %s\n", path.c_str());
    else
        std::printf("Screenshot NOT saved: %s\n", error.c_str());
}
