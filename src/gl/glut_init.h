#pragma once

#include "gl/gl_api.h"

#include <GL/freeglut.h>

// freeglut refuses every call until glutInit has run; this runs it once, with an
// argument vector of our own (the program ignores its own arguments).
void ensureGlutInitialised();
