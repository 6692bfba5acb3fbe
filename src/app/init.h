#pragma once

#include <SDL.h>

// The surface of the video mode; null when the window could not be made.
extern SDL_Surface* videoSurface;

// Opens the 1024 x 768 window with its GL context. Failures are printed on standard
// error; the caller tests videoSurface.
void initSDL();

// Sets the GL state that every pass of the frame assumes.
void initGL();
