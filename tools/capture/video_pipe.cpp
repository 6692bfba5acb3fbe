#include "video_pipe.h"

#include "app/render_sizes.h"
#include "lib/spawn_process.h"
#include "shot/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

VideoPipe::~VideoPipe() {
    if (pid > 0) {
        close(input);
        waitForProcess(pid);
        if (!partialPath.empty()) unlink(partialPath.c_str());
    }
}

bool VideoPipe::start(const std::string& ffmpeg, const std::string& path, int frameMs,
                      std::string& error) {
    finalPath = path;
    OutputTarget target;
    if (const int reason = findOutputTarget(path, target)) {
        error = "cannot write the video " + path + ": " + std::strerror(reason);
        return false;
    }
    targetPath = target.path;
    // A device or FIFO gets the video as ffmpeg writes it; a file is made under a
    // temporary name of its own, which ffmpeg then writes over, and renamed at the end.
    std::string written = targetPath;
    if (!target.inPlace) {
        std::string prefix, suffix;
        temporaryNameParts(targetPath, true, prefix, suffix);
        int fd = -1;
        if (const int reason = createUniqueFile(prefix, suffix, partialPath, fd)) {
            error = "cannot write the video " + path + ": " + std::strerror(reason);
            return false;
        }
        close(fd);
        written = partialPath;
    }
    const std::string size = std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight);
    const std::string rate = "1000/" + std::to_string(frameMs);
    std::vector<std::string> args = {ffmpeg,        "-loglevel", "error",         "-y",
                                     "-f",          "rawvideo",  "-pixel_format", "rgb24",
                                     "-video_size", size,        "-framerate",    rate,
                                     "-i",          "-",         "-pix_fmt",      "yuv420p"};
    // ffmpeg picks the format by the extension of the name it writes, which keeps the
    // target's; a target without one (a device's name, say) is written as MP4.
    if (extensionDot(targetPath) == std::string::npos) args.insert(args.end(), {"-f", "mp4"});
    args.push_back(written);
    int fds[2];
    if (!openPipe(fds)) {
        error = std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno);
        return false;
    }
    SpawnOptions options;
    options.input = fds[0];
    // Its own process group: a Ctrl-C in the terminal reaches this tool alone, which
    // then ends the video properly.
    options.ownProcessGroup = true;
    pid = spawnProcess(args, options);
    if (pid < 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        if (!partialPath.empty()) unlink(partialPath.c_str());
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    close(fds[0]);
    input = fds[1];
    // A write to an ffmpeg that has gone should fail, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool VideoPipe::addFrame(const std::vector<unsigned char>& rgb, std::string& error) {
    if (const int reason = writeAll(input, rgb.data(), rgb.size())) {
        error = "ffmpeg stopped taking frames at frame " + std::to_string(frameCount + 1) + " (" +
                std::strerror(reason) + ")";
        return false;
    }
    ++frameCount;
    return true;
}

bool VideoPipe::finish(std::string& error) {
    close(input);
    input = -1;
    const int status = waitForProcess(pid);
    pid = -1;
    const bool encoded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (encoded && partialPath.empty()) return true;
    if (encoded) {
        const int reason = putInPlace(partialPath, targetPath, WhenTaken::replace);
        if (reason == 0) return true;
        // What was a file or nothing at the start has become something else meanwhile:
        // the finished video stays under its temporary name rather than going over it.
        if (reason == EEXIST) {
            error = "cannot put the video in place: " + targetPath +
                    " is no longer a regular file; the video is " + partialPath;
            return false;
        }
        error = "cannot write " + finalPath + ": " + std::strerror(reason);
    } else if (WIFEXITED(status)) {
        error = "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status)) +
                "; no video written to " + finalPath;
    } else {
        error = "ffmpeg died; no video written to " + finalPath;
    }
    if (!partialPath.empty()) unlink(partialPath.c_str());
    return false;
}
