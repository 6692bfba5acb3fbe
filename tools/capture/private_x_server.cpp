#include "private_x_server.h"

#include "lib/private_display.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace {

PrivateDisplay* server = nullptr;

void stopServer() {
    delete server;
    server = nullptr;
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
    server = new PrivateDisplay();
    if (server->name().empty()) {
        stopServer();
        error = "no X display answers and Xvfb could not be started (is it installed?)";
        return false;
    }
    // Registered before SDL's own exit handler, so it runs after SDL has let go of
    // the display.
    std::atexit(stopServer);
    setenv("DISPLAY", server->name().c_str(), 1);
    return true;
}
