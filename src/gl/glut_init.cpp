/*
 * Runs glutInit at most once, on a background thread or the caller's own, with one once_flag
 * shared by both paths.
 */
#include "gl/glut_init.h"

#include <mutex>
#include <thread>

namespace {

std::once_flag initialised;
std::thread early;
// Guards the thread handle, so that two callers cannot both start or both join it.
std::mutex earlyMutex;

void initialise() {
    static char name[] = "quorvel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

} // namespace

void beginGlutInitialisation() {
    std::lock_guard<std::mutex> lock(earlyMutex);
    if (!early.joinable()) early = std::thread([] { std::call_once(initialised, initialise); });
}

void awaitGlutInitialisation() {
    std::lock_guard<std::mutex> lock(earlyMutex);
    if (early.joinable()) early.join();
}

void ensureGlutInitialised() {
    awaitGlutInitialisation();
    std::call_once(initialised, initialise);
}
