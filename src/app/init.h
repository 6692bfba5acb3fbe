#pragma once

#include <SDL.h>

#include "import/up_axis.h"

#include <string>

class Engine;
class Model;

// The surface of the video mode; null when the window could not be made.
extern SDL_Surface* videoSurface;

// Opens /dev/null on whichever of descriptors 0 to 2 is closed (a program started with
// `>&- 2>&-`), so that no file, pipe or connection this process opens later takes
// their place: output meant for the console would go into it, and a child given
// /dev/null as its standard error would lose the pipe that sits there. Call first.
void openMissingStandardStreams();

// Opens the 1024 x 768 window with its GL context. When no window can be made it says
// so in one line on standard error, naming the display and SDL's reason, and leaves
// videoSurface null for the caller to test; other failures of SDL's are printed there
// as well, and the start-up goes on.
void initSDL();

// Sets the GL state that every pass of the frame assumes.
void initGL();

// The program's start-up, shared by quorvel and quorvel-capture: prints "Starting
// bsp.", reads the model at `modelPath` when one is named (empty: the shipped scene)
// with its file's `up` axis turned to point up,
// opens the window, sets the GL state and builds the Engine with its scene. Null when
// the model cannot be shown, which one line on standard error says before any window
// opens, or when the window could not be made; SDL is shut down again then. Null as
// well, without a word, when readingCancelled is set while the model is read: a stop
// asked for then ends the start-up before the window.
Engine* startProgram(const std::string& modelPath, UpAxis up);

// The model at `path` read to be shown (readOwnModel) with its file's `up` axis turned
// to point up, or null once one line on standard error has said why it cannot be; null
// without a word when readingCancelled was set meanwhile.
Model* readModelToShow(const std::string& path, UpAxis up);
