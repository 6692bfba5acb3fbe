#include "private_display.h"

#include "spawn_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

PrivateDisplay::PrivateDisplay(Reset reset) {
    int fds[2];
    if (!openPipe(fds)) return;
    // -displayfd probes numbers in use and says so on standard error; nothing of the
    // server's may hold the owner's output open.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    SpawnOptions options;
    options.output = null;
    options.errors = null;
    options.inherited = {fds[1]};
    // Stopped by its owner alone, not by a Ctrl-C to the terminal's whole process
    // group, and ended with the owner even when that is killed outright.
    options.ownProcessGroup = true;
    options.endWithParent = true;
    options.searchPath = true;
    std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          "1280x1024x24",
                                     "-nolisten", "tcp"};
    if (reset == Reset::never) argv.push_back("-noreset");
    pid = spawnProcess(argv, options);
    if (null >= 0) close(null);
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    while (pid > 0 && poll(&p, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) displayName = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitForProcess(pid);
    }
}
