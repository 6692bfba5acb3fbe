// Time to the first picture and peak resident memory of quorvel-capture and of f3d, the
// desktop viewer, each writing one PNG of the same 1M-triangle model, as a Wavefront OBJ
// file and as a binary glTF file, in interleaved runs; prints the medians and our
// ratios to f3d's beside the goals.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/first_picture/first_picture_bench
//       [-n RUNS] [--triangles N] [--f3d PROGRAM] [--capture PROGRAM] [--keep DIR]
//
// A run is the whole process, exec to exit, of
//   quorvel-capture --script FIRST --out DIR MODEL   (the script shoots frame 1 and quits)
//   f3d --dry-run --quiet --resolution=1024,768 --output=DIR/f3d.png MODEL
// both on the X display the benchmark is given, and its memory the peak resident set
// the kernel reports for it (wait4). RUNS rounds (default 7) run each program on each
// model once, in an order that rotates from round to round, after one untimed run of
// each, so that every timed run finds the model in the page cache. The models, 2 x 1
// units of a gentle wave in a grid of quads, go to a temporary folder (or DIR with
// --keep). The capture tool runs from this source tree, whose ressources/ it reads.
#include "cli/option_scan.h"
#include "grid_model.h"
#include "lib/spawn_process.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
    double ms = -1; // negative: the program failed or wrote no picture
    double peakMb = 0;
};

// Runs `argv` in `dir` with its output thrown away; the picture it must leave is
// `picture`, removed first.
Run timeRun(const std::vector<std::string>& argv, const std::string& dir,
            const std::string& picture) {
    Run run;
    fs::remove(picture);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    SpawnOptions options;
    options.workingDirectory = dir;
    options.output = null;
    options.errors = null;
    options.searchPath = true;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnProcess(argv, options);
    if (null >= 0) close(null);
    if (pid < 0) {
        std::fprintf(stderr, "first_picture_bench: cannot run %s: %s\n", argv[0].c_str(),
                     std::strerror(errno));
        return run;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    struct stat info;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stat(picture.c_str(), &info) != 0 ||
        info.st_size == 0) {
        std::fprintf(stderr, "first_picture_bench: %s %s %d, %s\n", argv[0].c_str(),
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
                     stat(picture.c_str(), &info) == 0 ? "a picture" : "no picture");
        return run;
    }
    run.ms = std::chrono::duration<double, std::milli>(end - start).count();
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Program {
    const char* name;
    std::vector<std::string> argv; // the model's path follows
    std::string picture;
};

} // namespace

int main(int argc, char** argv) {
    long long runs = 7, triangles = 1000000;
    std::string f3d = "f3d", capture = QUORVEL_CAPTURE, keep;
    bool help = false;
    const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},       {"triangles", required_argument, nullptr, 't'},
        {"f3d", required_argument, nullptr, 'f'},  {"capture", required_argument, nullptr, 'c'},
        {"keep", required_argument, nullptr, 'k'}, {nullptr, 0, nullptr, 0}};
    std::string error;
    const bool read = scanOptions(
        argc, argv, "hn:", longOptions,
        [&](const OptionFound& found) {
            if (found.key == 'h') help = true;
            if (found.key == 'f') f3d = found.value;
            if (found.key == 'c') capture = found.value;
            if (found.key == 'k') keep = found.value;
            if (found.key == 'n' && !readWholeNumber(found.value, 1, 1000, runs)) {
                error = numberRefused(found.name, true, 1, 1000, found.value);
                return false;
            }
            if (found.key == 't' && !readWholeNumber(found.value, 2, 100000000, triangles)) {
                error = numberRefused(found.name, true, 2, 100000000, found.value);
                return false;
            }
            return true;
        },
        [&](const char* operand) {
            error = "no operands: '" + std::string(operand) + "'";
            return false;
        },
        error);
    const int answer =
        answerOptions(read, help, "first_picture_bench", argv[0], error,
                      "[-n RUNS] [--triangles N] [--f3d PROGRAM] [--capture PROGRAM] [--keep DIR]");
    if (answer >= 0) return answer;

    // An X server resets when its last client leaves: one connection held for the whole
    // run keeps it from resetting between runs.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_picture_bench: no X display; run it under one (xvfb-run)\n");
        return 1;
    }
    if (!keep.empty()) fs::create_directories(keep);
    char scratch[] = "/tmp/quorvel-first-picture-XXXXXX";
    const std::string dir = keep.empty() ? std::string(mkdtemp(scratch)) : keep;

    // Quads of a 2 : 1 grid, two triangles each.
    const int rows = std::max(1, int(std::lround(std::sqrt(double(triangles) / 4.0))));
    const int columns = std::max(1, int(std::lround(double(triangles) / (2.0 * rows))));
    const std::string obj = dir + "/grid.obj", glb = dir + "/grid.glb";
    if (!writeGridObj(obj, columns, rows, error) || !writeGridGlb(glb, columns, rows, error)) {
        std::fprintf(stderr, "first_picture_bench: %s\n", error.c_str());
        return 1;
    }
    const std::string script = dir + "/first.script";
    if (std::FILE* file = std::fopen(script.c_str(), "w")) {
        std::fputs("at 1 shoot quorvel.png\nat 1 quit\n", file);
        std::fclose(file);
    }

    const std::vector<Program> programs = {
        {"quorvel-capture", {capture, "--script", script, "--out", dir}, dir + "/quorvel.png"},
        {"f3d",
         {f3d, "--dry-run", "--quiet", "--resolution=1024,768", "--output=" + dir + "/f3d.png"},
         dir + "/f3d.png"},
    };
    const std::vector<std::pair<const char*, std::string>> models = {{"OBJ", obj}, {"GLB", glb}};
    // [model][program]
    std::vector<std::vector<std::vector<Run>>> results(
        models.size(), std::vector<std::vector<Run>>(programs.size()));
    auto runOne = [&](size_t m, size_t p) {
        std::vector<std::string> command = programs[p].argv;
        command.push_back(models[m].second);
        return timeRun(command, QUORVEL_SOURCE_DIR, programs[p].picture);
    };
    const size_t pairs = models.size() * programs.size();
    for (size_t k = 0; k < pairs; ++k)
        if (runOne(k / programs.size(), k % programs.size()).ms < 0) return 1;
    for (long long round = 0; round < runs; ++round)
        for (size_t k = 0; k < pairs; ++k) {
            const size_t at = (k + size_t(round)) % pairs;
            const Run run = runOne(at / programs.size(), at % programs.size());
            if (run.ms < 0) return 1;
            results[at / programs.size()][at % programs.size()].push_back(run);
        }

    std::printf("First picture: exec to exit of a run that writes one 1024 x 768 PNG, and its\n"
                "peak resident memory; %d x %d quads (%lld triangles), %lld interleaved runs\n\n",
                columns, rows, 2LL * columns * rows, runs);
    std::printf("%-5s %-16s %12s %12s %10s %10s\n", "model", "program", "median ms", "peak MB",
                "ms / f3d", "MB / f3d");
    for (size_t m = 0; m < models.size(); ++m) {
        std::vector<double> ms[2], mb[2];
        for (size_t p = 0; p < programs.size(); ++p)
            for (const Run& run : results[m][p]) {
                ms[p].push_back(run.ms);
                mb[p].push_back(run.peakMb);
            }
        for (size_t p = 0; p < programs.size(); ++p)
            std::printf("%-5s %-16s %12.0f %12.1f %10.2f %10.2f\n", models[m].first,
                        programs[p].name, median(ms[p]), median(mb[p]),
                        median(ms[p]) / median(ms[1]), median(mb[p]) / median(mb[1]));
    }
    std::printf("\nGoals: quorvel-capture's first picture within 1.1 x f3d's time, its peak "
                "resident memory at most f3d's.\n");
    if (keep.empty()) fs::remove_all(dir);
    XCloseDisplay(display);
    return 0;
}
