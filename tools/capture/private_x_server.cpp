#include "private_x_server.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t serverPid = -1;

void stopServer() {
    if (serverPid <= 0) return;
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
    serverPid = -1;
}

bool displayAnswers() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

} // namespace

bool ensureXDisplay(std::string& error) {
    if (displayAnswers()) return true;
    int fds[2];
    if (pipe(fds) != 0) {
        error = "cannot start Xvfb: no pipe";
        return false;
    }
    serverPid = fork();
    if (serverPid == 0) {
        close(fds[0]);
        // The server's messages would mix with the capture's own output.
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        stopServer();
        error = "no X display answers and Xvfb could not be started (is it installed?)";
        return false;
    }
    // Registered before SDL's own exit handler, so it runs after SDL has let go of
    // the display.
    std::atexit(stopServer);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}
