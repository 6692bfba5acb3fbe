#include "video_pipe.h"

#include "app/render_sizes.h"
#include "lib/spawn_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The dot that starts the extension of the file name in `path`; npos when it has none
// (a leading dot, as in ".mp4", starts a name, not an extension).
size_t extensionDot(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return std::string::npos;
    return dot;
}

std::string partialName(const std::string& path) {
    const size_t dot = extensionDot(path);
    if (dot == std::string::npos) return path + ".part";
    return path.substr(0, dot) + ".part" + path.substr(dot);
}

} // namespace

VideoPipe::~VideoPipe() {
    if (pid > 0) {
        close(input);
        waitForProcess(pid);
        std::remove(partialPath.c_str());
    }
}

bool VideoPipe::start(const std::string& ffmpeg, const std::string& path, int frameMs,
                      std::string& error) {
    finalPath = path;
    partialPath = partialName(path);
    const std::string size = std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight);
    const std::string rate = "1000/" + std::to_string(frameMs);
    std::vector<std::string> args = {ffmpeg,        "-loglevel", "error",         "-y",
                                     "-f",          "rawvideo",  "-pixel_format", "rgb24",
                                     "-video_size", size,        "-framerate",    rate,
                                     "-i",          "-",         "-pix_fmt",      "yuv420p"};
    // ffmpeg picks the format by the extension, which a name without one lacks.
    if (extensionDot(path) == std::string::npos) args.insert(args.end(), {"-f", "mp4"});
    args.push_back(partialPath);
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
    const unsigned char* data = rgb.data();
    size_t left = rgb.size();
    while (left > 0) {
        ssize_t n = write(input, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "ffmpeg stopped taking frames at frame " + std::to_string(frameCount + 1) +
                    " (" + std::strerror(errno) + ")";
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    ++frameCount;
    return true;
}

bool VideoPipe::finish(std::string& error) {
    close(input);
    input = -1;
    const int status = waitForProcess(pid);
    pid = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::rename(partialPath.c_str(), finalPath.c_str()) == 0)
        return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        error = "cannot write " + finalPath + ": " + std::strerror(errno);
    else if (WIFEXITED(status))
        error = "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status)) +
                "; no video written to " + finalPath;
    else
        error = "ffmpeg died; no video written to " + finalPath;
    std::remove(partialPath.c_str());
    return false;
}
