/*
 * Spawns a program with two pipes and gathers what it writes into two strings. Reading happens
 * only inside drain(), which wait(), out() and err() call, so output stays in the pipes until one
 * of them runs. The status starts at -2 for "not yet reaped" and is set once, by running() or by
 * the kill in wait().
 */
#include "support/child_process.h"

#include "lib/spawn_process.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::string& workingDirectory,
                           const std::vector<std::string>& environment) {
    int outPipe[2];
    int errPipe[2];
    if (!openPipe(outPipe)) return;
    if (!openPipe(errPipe)) {
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    SpawnOptions options;
    options.workingDirectory = workingDirectory;
    options.environment = environment;
    options.output = outPipe[1];
    options.errors = errPipe[1];
    // A bare name is looked up on PATH, as a shell would.
    options.searchPath = true;
    pid = spawnProcess(argv, options);
    // The parent gives up its write ends, or the pipes would never report end of file after the
    // child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd = outPipe[0];
    errFd = errPipe[0];
    fcntl(outFd, F_SETFL, O_NONBLOCK);
    fcntl(errFd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    // running() is false for a pid of -1 or a reaped child, so kill() is reached only with a live
    // or unreaped pid.
    if (running()) {
        kill(pid, SIGKILL);
        waitForProcess(pid);
    }
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
}

void ChildProcess::drain(bool block) {
    for (;;) {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        int ready = poll(fds, 2, block ? 50 : 0);
        if (ready <= 0) return;
        bool any = false;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? outText : errText).append(buffer, n);
                any = true;
            }
        }
        // Readiness without data means end of file; leaving here keeps a closed pipe from looping
        // forever.
        if (!any) return;
    }
}

bool ChildProcess::running() {
    if (pid <= 0 || status != -2) return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return false;
    }
    return true;
}

int ChildProcess::wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        // Draining while waiting matters: a child that fills a pipe blocks in its write and would
        // not exit.
        drain(true);
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitForProcess(pid);
            status = -1;
        }
    }
    // Picks up what was written between the last drain and the exit.
    drain(false);
    return status;
}

std::string ChildProcess::out() {
    drain(false);
    return outText;
}

std::string ChildProcess::err() {
    drain(false);
    return errText;
}
