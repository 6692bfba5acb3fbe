// The whole frame, swap to swap, through a program's real frame loop: each program is
// started as it is, with a preloaded library that gives it a clock of fixed steps (so
// that every build draws the same frames) and notes when each swap returns. Prints the
// median milliseconds per frame, side by side with a reference build at each number of
// llvmpipe threads, and along the drift of the shipped scene against its start view,
// with the goals beside them.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/frame_loop/frame_loop_bench
//       [--vs REFERENCE] [--scene DIR] [--threads LIST] [--drift-minutes LIST]
//       [--drift-threads LIST] [--drift-scene DIR] [--model FILE] [-n ROUNDS]
//       [-f FRAMES] [-w WARMUP] [--step MS] [PROGRAM ...]
//
// PROGRAM (default: this build's quorvel; several may be named) and REFERENCE are
// program binaries; each is run in a scene folder of its own: the ressources/ of DIR
// (default: REFERENCE's source tree, the folder that holds its build/) with the two
// GLSL files of the program's own source tree, since the light-shaft program belongs
// to the build, not to the scene. LIST is a comma-separated list; "all" is the number
// of processors (the default threads are "4,all"). The drift is the first PROGRAM's on
// the drift scene (default: this source tree), started at each of the minutes (default
// 0,5,...,35; "" for none) with all threads, each against the first minute given. Each
// of ROUNDS (default 4) rounds runs every case once, in an order that rotates from
// round to round; a run draws WARMUP (default 20) frames and times the next FRAMES
// (default 200), at a clock step of MS (default 33; 0 for the real clock). The
// processor column is the time of all the program's threads per frame, which load on
// the machine changes less than the wall time; "own" is that of the program's own
// thread, where llvmpipe also transforms and bins the triangles, the one part of the
// frame its rasterising threads cannot share. With --model, every program is given
// FILE, a model of one's own, and shows it in the structure's place (the drift's minutes
// then stand for the time the eye has gone round the model).
#include "cli/option_scan.h"
#include "lib/spawn_process.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Settings {
    // The programs measured against the reference; the drift is the first one's.
    std::vector<std::string> programs;
    std::string reference;
    std::string scene;
    std::string driftScene = QUORVEL_SOURCE_DIR;
    std::vector<int> threads;
    std::vector<int> driftThreads;
    std::vector<double> driftMinutes = {0, 5, 10, 15, 20, 25, 30, 35};
    int rounds = 4;
    int frames = 200;
    int warmup = 20;
    int stepMs = 33;
    // A model of one's own that every run is given; empty for the shipped scene.
    std::string model;
};

struct Case {
    std::string program;
    std::string sceneDir; // holds the ressources/ the program reads
    int threads = 0;
    double startMinute = 0;
    std::vector<double> runMedians; // ms per frame, one per round
    std::vector<double> runCpu;     // processor ms of all threads per frame, one per round
    std::vector<double> runOwn;     // of the program's own thread, the same
};

struct Run {
    double ms = -1; // negative when the program ended without timing its frames
    double cpuMs = 0;
    double ownMs = 0;
};

int processors() {
    return std::max(1, int(sysconf(_SC_NPROCESSORS_ONLN)));
}

// The items of a comma-separated list, empty ones left out.
std::vector<std::string> listItems(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// False for an item that is neither "all" nor a whole number from 1 to 1024.
bool parseThreads(const std::string& text, std::vector<int>& result) {
    result.clear();
    for (const std::string& item : listItems(text)) {
        long long n = 0;
        if (item != "all" && !readWholeNumber(item.c_str(), 1, 1024, n)) return false;
        result.push_back(item == "all" ? processors() : int(n));
    }
    return true;
}

// False for an item that is not a number of minutes from 0 to a week.
bool parseMinutes(const std::string& text, std::vector<double>& result) {
    result.clear();
    for (const std::string& item : listItems(text)) {
        double minutes = 0;
        if (!readNumber(item.c_str(), 0, 7 * 24 * 60, minutes)) return false;
        result.push_back(minutes);
    }
    return true;
}

// The source tree of a program binary: the folder that holds its build folder.
fs::path treeOf(const std::string& program) {
    return fs::weakly_canonical(fs::path(program)).parent_path().parent_path();
}

// A folder whose ressources/ links to those of `scene`, with the two GLSL files of
// `program`'s own source tree in place of the scene's.
std::string sceneFor(const std::string& program, const std::string& scene, const fs::path& under,
                     const std::string& name) {
    const fs::path dir = under / name;
    const fs::path resources = dir / "ressources";
    fs::create_directories(resources);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(scene) / "ressources"))
        fs::create_symlink(fs::canonical(entry.path()), resources / entry.path().filename());
    for (const char* file : {"vert_simpleTexture.glsl", "frag_simpleTexture.glsl"}) {
        const fs::path own = treeOf(program) / "ressources" / file;
        if (!fs::exists(own)) continue;
        fs::remove(resources / file);
        fs::create_symlink(fs::canonical(own), resources / file);
    }
    return dir.string();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One run of a case: the median ms between the returns of consecutive swaps after the
// warm-up, and the mean processor time of all threads per frame over them.
Run runOnce(const Case& c, const Settings& s, const std::string& shim) {
    int report[2];
    if (!openPipe(report)) return {};
    const long startMs = long(c.startMinute * 60000.0 + 0.5);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    SpawnOptions options;
    options.workingDirectory = c.sceneDir;
    options.environment = {"LD_PRELOAD=" + shim,
                           "QUORVEL_SWAP_FD=" + std::to_string(report[1]),
                           "QUORVEL_SWAP_FRAMES=" + std::to_string(s.warmup + s.frames),
                           "QUORVEL_CLOCK_START_MS=" + std::to_string(startMs),
                           "QUORVEL_CLOCK_STEP_MS=" + std::to_string(s.stepMs),
                           "LP_NUM_THREADS=" + std::to_string(c.threads)};
    options.output = null;
    options.inherited = {report[1]};
    std::vector<std::string> argv = {c.program};
    if (!s.model.empty()) argv.push_back(s.model);
    const pid_t pid = spawnProcess(argv, options);
    if (null >= 0) close(null);
    close(report[1]);
    if (pid < 0) {
        std::fprintf(stderr, "frame_loop_bench: cannot start %s\n", c.program.c_str());
        close(report[0]);
        return {};
    }
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(report[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, size_t(n));
    close(report[0]);
    const int status = waitForProcess(pid);

    std::vector<long long> swaps, cpu, own;
    const char* p = text.c_str();
    char* end = nullptr;
    for (long long t = std::strtoll(p, &end, 10); end != p; t = std::strtoll(p, &end, 10)) {
        swaps.push_back(t);
        p = end;
        cpu.push_back(std::strtoll(p, &end, 10));
        p = end;
        own.push_back(std::strtoll(p, &end, 10));
        p = end;
    }
    if (int(swaps.size()) != s.warmup + s.frames) {
        std::fprintf(stderr, "frame_loop_bench: %s timed %zu of %d frames (%s %d)\n",
                     c.program.c_str(), swaps.size(), s.warmup + s.frames,
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        return {};
    }
    std::vector<double> frameMs;
    for (size_t i = size_t(s.warmup); i < swaps.size(); ++i)
        frameMs.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);
    const size_t first = size_t(s.warmup) - 1;
    return {median(frameMs), double(cpu.back() - cpu[first]) / 1e6 / s.frames,
            double(own.back() - own[first]) / 1e6 / s.frames};
}

std::string loadAverage() {
    char text[64] = {};
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f)) text[0] = '\0';
        std::fclose(f);
    }
    std::string s(text);
    return s.substr(0, s.find(' ', s.find(' ') + 1)); // the 1- and 5-minute figures
}

// A case's figures: its median ms over the rounds, the rounds' range, the frame rate,
// the processor time and the ratio of the median to `reference` ms; no line end.
void printRow(const Case& c, const char* tag, double reference) {
    const auto [low, high] = std::minmax_element(c.runMedians.begin(), c.runMedians.end());
    const double ms = median(c.runMedians);
    std::printf("%8d %7s %9.2f [%6.2f, %6.2f] %7.1f %10.1f %8.1f %8.3f", c.threads, tag, ms, *low,
                *high, 1000.0 / ms, median(c.runCpu), median(c.runOwn), ms / reference);
}

enum Key { kVs = 256, kScene, kDriftScene, kThreads, kDriftThreads, kDriftMinutes, kStep, kModel };

bool parseArguments(int argc, char** argv, Settings& s, bool& help, std::string& error) {
    const option options[] = {
        {"vs", required_argument, nullptr, kVs},
        {"scene", required_argument, nullptr, kScene},
        {"drift-scene", required_argument, nullptr, kDriftScene},
        {"threads", required_argument, nullptr, kThreads},
        {"drift-threads", required_argument, nullptr, kDriftThreads},
        {"drift-minutes", required_argument, nullptr, kDriftMinutes},
        {"step", required_argument, nullptr, kStep},
        {"model", required_argument, nullptr, kModel},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    // The whole numbers: their fields and least values.
    struct Whole {
        int key;
        int* field;
        long long least;
    };
    const Whole wholes[] = {
        {'n', &s.rounds, 1}, {'f', &s.frames, 2}, {'w', &s.warmup, 1}, {kStep, &s.stepMs, 0}};
    const bool read = scanOptions(
        argc, argv, "hn:f:w:", options,
        [&](const OptionFound& found) {
            for (const Whole& whole : wholes) {
                if (whole.key != found.key) continue;
                long long n = 0;
                if (readWholeNumber(found.value, whole.least, 1000000, n)) {
                    *whole.field = int(n);
                    return true;
                }
                error = numberRefused(found.name, true, double(whole.least), 1000000, found.value);
                return false;
            }
            bool listRead = true;
            switch (found.key) {
            case 'h':
                help = true;
                break;
            case kVs:
                // The runs start in scene folders of their own.
                s.reference = fs::absolute(found.value).string();
                break;
            case kScene:
                s.scene = found.value;
                break;
            case kDriftScene:
                s.driftScene = found.value;
                break;
            case kModel:
                s.model = fs::absolute(found.value).string();
                break;
            case kThreads:
                listRead = parseThreads(found.value, s.threads);
                break;
            case kDriftThreads:
                listRead = parseThreads(found.value, s.driftThreads);
                break;
            case kDriftMinutes:
                listRead = parseMinutes(found.value, s.driftMinutes);
                break;
            }
            if (!listRead)
                error = "option " + inQuotes(found.name) + " takes a comma-separated list of " +
                        (found.key == kDriftMinutes ? "minutes from 0 to 10080"
                                                    : "'all' and whole numbers from 1 to 1024") +
                        ", not " + inQuotes(found.value);
            return listRead;
        },
        [&](const char* program) {
            s.programs.push_back(fs::absolute(program).string());
            return true;
        },
        error);
    if (!read) return false;
    if (s.programs.empty()) s.programs = {QUORVEL_PROGRAM};
    if (s.threads.empty()) s.threads = {4, processors()};
    if (s.driftThreads.empty()) s.driftThreads = {processors()};
    if (s.scene.empty() && !s.reference.empty()) s.scene = treeOf(s.reference).string();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    bool help = false;
    std::string error;
    const bool read = parseArguments(argc, argv, s, help, error);
    const int answer =
        answerOptions(read, help, "frame_loop_bench", argv[0], error,
                      "[--vs REFERENCE] [--scene DIR] [--threads LIST] [--drift-minutes LIST] "
                      "[--drift-threads LIST] [--drift-scene DIR] [--model FILE] [-n ROUNDS] "
                      "[-f FRAMES] [-w WARMUP] [--step MS] [PROGRAM ...]");
    if (answer >= 0) return answer;
    char pattern[] = "/tmp/quorvel-frame-loop-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path scratch = pattern;

    // Side by side: the reference first, then the program, at each thread count.
    std::vector<Case> cases;
    if (!s.reference.empty()) {
        const std::string referenceScene = sceneFor(s.reference, s.scene, scratch, "reference");
        std::vector<std::string> programScenes;
        for (const std::string& program : s.programs)
            programScenes.push_back(sceneFor(program, s.scene, scratch,
                                             "program" + std::to_string(programScenes.size())));
        for (int threads : s.threads) {
            cases.push_back({s.reference, referenceScene, threads, 0, {}, {}, {}});
            for (size_t p = 0; p < s.programs.size(); ++p)
                cases.push_back({s.programs[p], programScenes[p], threads, 0, {}, {}, {}});
        }
    }
    const size_t driftFrom = cases.size();
    if (!s.driftMinutes.empty()) {
        const std::string driftScene = sceneFor(s.programs[0], s.driftScene, scratch, "drift");
        for (int threads : s.driftThreads)
            for (double minute : s.driftMinutes)
                cases.push_back({s.programs[0], driftScene, threads, minute, {}, {}, {}});
    }
    if (cases.empty()) {
        std::fprintf(stderr, "frame_loop_bench: nothing to measure (no --vs, no drift minutes)\n");
        return 2;
    }

    // An X server resets when its last client leaves and refuses connections while it
    // does: one connection held for the whole run keeps it from resetting between runs.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame_loop_bench: no X display; run it under one (xvfb-run)\n");
        return 1;
    }
    const std::string loadBefore = loadAverage();
    for (int round = 0; round < s.rounds; ++round) {
        for (size_t k = 0; k < cases.size(); ++k) {
            Case& c = cases[(k + size_t(round)) % cases.size()];
            const Run run = runOnce(c, s, QUORVEL_SWAP_CLOCK_SHIM);
            if (run.ms < 0) return 1;
            c.runMedians.push_back(run.ms);
            c.runCpu.push_back(run.cpuMs);
            c.runOwn.push_back(run.ownMs);
        }
    }
    XCloseDisplay(display);
    fs::remove_all(scratch);

    std::printf("Frame loop, swap to swap: median ms of %d frames after %d, clock step %d ms, "
                "%d interleaved rounds; each figure the median of the rounds' medians, "
                "[lowest, highest] round; processor: ms of all threads per frame, own: of the "
                "program's own thread\n",
                s.frames, s.warmup, s.stepMs, s.rounds);
    std::printf("load average (1 and 5 minutes): %s before, %s after\n", loadBefore.c_str(),
                loadAverage().c_str());
    if (!s.model.empty()) std::printf("every run shows the model %s\n", s.model.c_str());
    const char* header = "%8s %7s %9s %17s %7s %10s %8s %8s\n";
    if (driftFrom > 0) {
        std::printf("\nSide by side on the scene of %s\n", s.scene.c_str());
        std::printf(header, "threads", "", "median ms", "rounds", "fps", "processor", "own",
                    "ratio");
        const size_t group = 1 + s.programs.size();
        for (size_t k = 0; k < driftFrom; k += group) {
            const double reference = median(cases[k].runMedians);
            for (size_t j = k; j < k + group; ++j) {
                const Case& c = cases[j];
                printRow(c, j == k ? "ref" : std::to_string(j - k).c_str(), reference);
                if (j > k && c.threads == 4) std::printf("  (goal: at most 0.65)");
                if (j > k && c.threads == processors()) std::printf("  (goal: at most 0.70)");
                std::printf("\n");
            }
        }
        std::printf("ref: %s\n", s.reference.c_str());
        for (size_t p = 0; p < s.programs.size(); ++p)
            std::printf("%zu: %s\n", p + 1, s.programs[p].c_str());
    }
    if (driftFrom < cases.size()) {
        std::printf("\nAlong the drift of %s on the scene of %s, against the first minute given\n",
                    s.programs[0].c_str(), s.driftScene.c_str());
        std::printf(header, "threads", "minute", "median ms", "rounds", "fps", "processor", "own",
                    "ratio");
        double start = 0, worst = 0, worstMinute = 0;
        for (size_t k = driftFrom; k < cases.size(); ++k) {
            const Case& c = cases[k];
            const double ms = median(c.runMedians);
            if (k == driftFrom || cases[k - 1].threads != c.threads) start = ms;
            char minute[16];
            std::snprintf(minute, sizeof minute, "%.1f", c.startMinute);
            printRow(c, minute, start);
            std::printf("\n");
            if (ms / start > worst) {
                worst = ms / start;
                worstMinute = c.startMinute;
            }
        }
        std::printf("slowest point: minute %.1f at %.3f of the start view (goal: at most 1.20)\n",
                    worstMinute, worst);
    }
    return 0;
}
