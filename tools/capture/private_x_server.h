#pragma once

#include <string>

// Makes sure an X display answers: the one named by $DISPLAY, or else a private Xvfb
// that this process starts, points $DISPLAY at and stops at exit. Call before SDL is
// initialised. False, with `error` set, when neither works.
bool ensureXDisplay(std::string& error);
