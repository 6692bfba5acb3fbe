#include "app/display_connection.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <ctime>

namespace {

Display* held = nullptr;

} // namespace

bool holdDisplayConnection() {
    if (held) return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    // Another client's leaving may reset the server while this one connects; the server
    // is back within milliseconds, so a few tries tell that from a display that is gone.
    for (int attempt = 0; attempt < 4 && !held; ++attempt) {
        if (attempt > 0) {
            const timespec pause = {0, 25000000L * attempt};
            nanosleep(&pause, nullptr);
        }
        held = XOpenDisplay(nullptr);
    }
    return held != nullptr;
}

void releaseDisplayConnection() {
    if (!held) return;
    XCloseDisplay(held);
    held = nullptr;
}
