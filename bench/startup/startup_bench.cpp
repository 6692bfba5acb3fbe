// Time from exec to the return of the first buffer swap, for the program and for an
// empty SDL + GL window of the same size (the floor no program can go below), in
// interleaved runs; prints the medians and each program's ratio to the floor, with the
// resident memory and the free heap malloc keeps at that moment.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup/startup_bench
//       [-n RUNS] [-C DIR] [PROGRAM ...]
//
// RUNS (default 21) rounds, each running every program once, in an order that rotates
// from round to round. PROGRAM defaults to this build's quorvel; name others (another
// build's quorvel, say) to compare them in the same rounds. The programs run in DIR
// (default: this source tree), which holds the ressources/ they read, with their output
// thrown away. A preloaded library notes when the first swap returns and ends the
// process there, so nothing after the first frame is timed and no key is needed. Each
// program runs once untimed before the rounds.
#include "cli/option_scan.h"
#include "lib/spawn_process.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct FirstSwap {
    double ms = -1; // from the spawn; negative when the program ended without swapping
    double residentMb = 0;
    double freeHeapMb = 0;
};

FirstSwap timeFirstSwap(const std::string& program, const std::string& dir) {
    FirstSwap result;
    int report[2];
    if (!openPipe(report)) return result;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    SpawnOptions options;
    options.workingDirectory = dir;
    options.environment = {"LD_PRELOAD=" QUORVEL_FIRST_SWAP_SHIM,
                           "QUORVEL_FIRST_SWAP_FD=" + std::to_string(report[1])};
    options.output = null;
    options.inherited = {report[1]};
    // The shim's clock, CLOCK_MONOTONIC, which is the steady clock's.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnProcess({program}, options);
    if (null >= 0) close(null);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return result;
    }
    char text[64] = {};
    size_t got = 0;
    ssize_t n;
    while (got + 1 < sizeof text && (n = read(report[0], text + got, sizeof text - 1 - got)) > 0)
        got += size_t(n);
    close(report[0]);
    const int status = waitForProcess(pid);
    if (got == 0) {
        std::fprintf(stderr, "startup_bench: %s: %s %d\n", program.c_str(),
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        return result;
    }
    long long swapNs = 0;
    long resident = 0, freeHeap = 0;
    if (std::sscanf(text, "%lld %ld %ld", &swapNs, &resident, &freeHeap) != 3) return result;
    result.ms = double(swapNs - std::chrono::nanoseconds(start.time_since_epoch()).count()) / 1e6;
    result.residentMb = double(resident) / 1024.0;
    result.freeHeapMb = double(freeHeap) / 1024.0;
    return result;
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 21;
    std::string dir = QUORVEL_SOURCE_DIR;
    std::vector<std::string> programs = {QUORVEL_EMPTY_WINDOW};
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    std::string error;
    bool help = false;
    const bool read = scanOptions(
        argc, argv, "hn:C:", options,
        [&](const OptionFound& found) {
            long long n = 0;
            if (found.key == 'h') help = true;
            if (found.key == 'C') dir = found.value;
            if (found.key != 'n') return true;
            if (!readWholeNumber(found.value, 1, 100000, n)) {
                error = numberRefused(found.name, true, 1, 100000, found.value);
                return false;
            }
            runs = int(n);
            return true;
        },
        [&](const char* program) {
            programs.push_back(program);
            return true;
        },
        error);
    const int answer = answerOptions(read, help, "startup_bench", argv[0], error,
                                     "[-n RUNS] [-C DIR] [PROGRAM ...]");
    if (answer >= 0) return answer;
    if (programs.size() == 1) programs.push_back(QUORVEL_PROGRAM);

    // An X server resets when its last client leaves and refuses connections while it
    // does: one connection held for the whole run keeps it from resetting between runs.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_bench: no X display; run it under one (xvfb-run)\n");
        return 1;
    }
    // One untimed run each first, so that every timed run finds the files in the page
    // cache.
    for (const std::string& program : programs) {
        if (timeFirstSwap(program, dir).ms < 0) {
            std::fprintf(stderr, "startup_bench: %s ended without swapping (run it in %s)\n",
                         program.c_str(), dir.c_str());
            return 1;
        }
    }

    std::vector<std::vector<double>> ms(programs.size()), resident(programs.size()),
        freeHeap(programs.size());
    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t p = (k + size_t(round)) % programs.size();
            const FirstSwap t = timeFirstSwap(programs[p], dir);
            if (t.ms < 0) {
                std::fprintf(stderr, "startup_bench: %s ended without swapping (run it in %s)\n",
                             programs[p].c_str(), dir.c_str());
                return 1;
            }
            ms[p].push_back(t.ms);
            resident[p].push_back(t.residentMb);
            freeHeap[p].push_back(t.freeHeapMb);
        }
    }

    std::printf("Start-up: exec to the return of the first swap, %d interleaved runs, in %s\n\n",
                runs, dir.c_str());
    std::printf("%9s %9s %9s %9s %12s %12s   %s\n", "median ms", "q1 ms", "q3 ms", "/ floor",
                "resident MB", "free heap MB", "program");
    const double floor = quantile(ms[0], 0.5);
    for (size_t p = 0; p < programs.size(); ++p)
        std::printf("%9.1f %9.1f %9.1f %9.2f %12.1f %12.1f   %s%s\n", quantile(ms[p], 0.5),
                    quantile(ms[p], 0.25), quantile(ms[p], 0.75), quantile(ms[p], 0.5) / floor,
                    quantile(resident[p], 0.5), quantile(freeHeap[p], 0.5), programs[p].c_str(),
                    p == 0 ? " (the floor: an empty window)" : "");
    XCloseDisplay(display);
    return 0;
}
