// spawn_bench [--megabytes N] [--runs N]: what starting a child costs a process of N MB
// (500 by default) of touched memory, as the test suite's programs and the capture tool
// are when they start ffmpeg or the program: spawnProcess by posix_spawn against its
// fork-and-exec path (the one a child that ends with its parent takes), in interleaved
// runs of /bin/true. Prints, for each and for the same process before its memory is
// taken, the median and the fastest of the time spent in spawnProcess and of the time
// until the child has ended.
#include "lib/spawn_process.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Times {
    std::vector<double> call, exit;
};

double nowMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

void spawnOnce(bool forkAndExec, Times& times) {
    SpawnOptions options;
    options.endWithParent = forkAndExec;
    const double start = nowMs();
    const pid_t pid = spawnProcess({"/bin/true"}, options);
    const double spawned = nowMs();
    if (pid < 0) {
        std::perror("spawn_bench: /bin/true");
        std::exit(1);
    }
    waitForProcess(pid);
    times.call.push_back(spawned - start);
    times.exit.push_back(nowMs() - start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printRow(const char* size, const char* path, const Times& t) {
    std::printf("%-8s %-14s %9.3f %9.3f %11.3f %9.3f\n", size, path, median(t.call),
                *std::min_element(t.call.begin(), t.call.end()), median(t.exit),
                *std::min_element(t.exit.begin(), t.exit.end()));
}

void measure(const char* size, int runs) {
    Times posix, forked;
    for (int r = 0; r < runs; ++r) {
        // Alternated, so that whatever else the machine does weighs on both alike.
        spawnOnce(r % 2 == 1, r % 2 == 1 ? forked : posix);
        spawnOnce(r % 2 == 0, r % 2 == 0 ? forked : posix);
    }
    printRow(size, "posix_spawn", posix);
    printRow(size, "fork and exec", forked);
}

// A decimal number from `lowest` up to a million, the whole of `text`.
bool wholeNumber(const char* text, long lowest, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= lowest && value <= 1000000;
}

} // namespace

int main(int argc, char** argv) {
    long megabytes = 500;
    int runs = 50;
    const option longOptions[] = {{"megabytes", required_argument, nullptr, 'm'},
                                  {"runs", required_argument, nullptr, 'n'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "m:n:h", longOptions, nullptr)) != -1;) {
        if (c == 'm' && !wholeNumber(optarg, 0, megabytes)) {
            std::fprintf(stderr, "spawn_bench: --megabytes takes a whole number, not '%s'\n",
                         optarg);
            return 2;
        }
        long value = 0;
        if (c == 'n') {
            if (!wholeNumber(optarg, 1, value)) {
                std::fprintf(stderr, "spawn_bench: --runs takes a whole number from 1, not '%s'\n",
                             optarg);
                return 2;
            }
            runs = int(value);
        }
        if (c == 'h' || c == '?') {
            std::fprintf(c == 'h' ? stdout : stderr,
                         "usage: spawn_bench [--megabytes N] [--runs N]\n");
            return c == 'h' ? 0 : 2;
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "spawn_bench: unexpected argument '%s'\n", argv[optind]);
        return 2;
    }

    std::printf("%d runs of each, interleaved; milliseconds\n", runs);
    std::printf("%-8s %-14s %9s %9s %11s %9s\n", "process", "spawnProcess", "call", "fastest",
                "to its end", "fastest");
    measure("small", runs);
    // Touched, so that every page is mapped and fork has to copy its table entries.
    std::vector<char> memory(size_t(megabytes) << 20);
    std::memset(memory.data(), 1, memory.size());
    const std::string size = std::to_string(megabytes) + " MB";
    measure(size.c_str(), runs);
    return memory[memory.size() / 2] == 1 ? 0 : 1;
}
