#include "private_x_server.h"

#include "app/display_connection.h"
#include "lib/private_display.h"

#include <cstdlib>

namespace {

PrivateDisplay* server = nullptr;

void stopServer() {
    delete server;
    server = nullptr;
}

} // namespace

bool ensureXDisplay(std::string& error) {
    // The connection that finds the display answering stays open until SDL has its own:
    // closed here, it could take a resetting server down just as SDL connects.
    if (holdDisplayConnection()) return true;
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
