/*
 * Saves the current frame as a PNG file named after the local time. The folder is settled first,
 * then the pixels are read and encoded in memory, and only then is a file name tried. A failure at
 * one of these steps skips the later ones and becomes the text of the single line that is printed
 * and returned.
 */
#include "shot/screenshot.h"

#include "app/frame_shot.h"
#include "app/render_sizes.h"
#include "shot/output_file.h"
#include "shot/png_writer.h"
#include "shot/screenshot_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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
    // Starting from EEXIST lets the loop run once; after that only a taken name leads to another
    // try, as a full disk would fail under the next name too.
    int failure = EEXIST;
    // A bound on the counts tried only keeps a folder that fails oddly from holding
    // the frame up for long.
    for (int count = 1; failure == EEXIST && count <= 100000; ++count) {
        path = screenshotPath(directory, now, count);
        // The write itself finds out whether the name is free, so no gap opens between a check and
        // the creation.
        failure = writeWholeFile(path, png, WhenTaken::keep);
    }
    if (failure) error = "cannot write " + path + ": " + std::strerror(failure);
    return failure == 0;
}

std::string saveScreenshot() {
    const std::string directory = screenshotFolder();
    std::string line;
    // Something else of that name is left for the write to report.
    std::error_code failure;
    if (!std::filesystem::exists(directory, failure) && !failure)
        std::filesystem::create_directories(directory, failure);
    // A folder that is merely missing leaves this clear in the lookup, so it is set only when the
    // lookup or the creation failed.
    if (failure) {
        line = "Screenshot NOT saved: cannot make the directory " + directory + ": " +
               failure.message();
    } else {
        const std::vector<unsigned char> pixels = readFrame();
        std::vector<unsigned char> png;
        std::string path, error;
        // Reads width x height x 3 bytes, so the frame must hold at least that many.
        if (!encodePng(kWindowWidth, kWindowHeight, pixels.data(), png, error))
            line = "Screenshot NOT saved: " + error;
        else if (saveScreenshotFile(directory, std::time(nullptr), png, path, error))
            line = "Screenshot saved: " + path;
        else
            line = "Screenshot NOT saved: " + error;
    }
    std::printf("%s\n", line.c_str());
    return line;
}
