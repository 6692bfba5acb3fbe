#pragma once

#include "gl/gl_api.h"

#include <GL/freeglut.h>

// freeglut refuses every call until glutInit has run; this runs it once, with an
// argument vector of our own (the program ignores its own arguments), or waits for
// the run beginGlutInitialisation started.
void ensureGlutInitialised();

// Starts glutInit on a thread of its own, so that it overlaps the rest of start-up
// (it opens a display connection of its own and sets up GLX on it). Needs Xlib made
// thread-safe (XInitThreads) before any other Xlib call, and an X display that answers:
// glutInit ends the process when it cannot open one. Harmless once glutInit has run.
void beginGlutInitialisation();
// Waits for the run beginGlutInitialisation started, if any; a program that ends must
// not leave it running.
void awaitGlutInitialisation();
