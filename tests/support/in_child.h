#pragma once

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// What a function run by runInChild did.
struct ChildRun {
    // The exit status; -1 when the child was killed at the deadline or died by a signal.
    int status = -1;
    bool timedOut = false;
    // Everything the child wrote on standard output.
    std::string out;
};

// Runs `body` in a forked copy of the test, with its standard output collected, for
// what may hang or take the process down with it: the child's status is what `body`
// returns, or 125 when it throws (after a line "exception: ..."). A child still running
// after `seconds` is killed.
inline ChildRun runInChild(const std::function<int()>& body, double seconds) {
    ChildRun run;
    std::fflush(stdout);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], 1);
        close(pipeFds[1]);
        // Nothing may leave the child for the test framework, which would run the rest of
        // the tests a second time there.
        int status = 125;
        try {
            status = body();
        } catch (const std::exception& failure) {
            std::printf("exception: %s\n", failure.what());
        } catch (...) {
            std::printf("exception\n");
        }
        std::fflush(stdout);
        _exit(status);
    }
    close(pipeFds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            run.timedOut = true;
            break;
        }
        pollfd fd = {pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, int(left)) <= 0) continue;
        char buffer[65536];
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.out.append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    if (run.timedOut) kill(pid, SIGKILL);
    int raw = 0;
    waitpid(pid, &raw, 0);
    if (!run.timedOut && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}
