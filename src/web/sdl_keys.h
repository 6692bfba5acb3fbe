#pragma once

// The page is built against emscripten's SDL, whose headers number the keys as SDL 1.3
// does; the program's key tables and key state arrays use the numbers of SDL 1.2, which
// the desktop program links. Included ahead of every source of the page (the build's
// -include), this header lets SDL declare its own names first and then gives the names
// of the keys SDL 1.2 numbers differently their SDL 1.2 numbers. webInputSource hands
// the engine its events and key state in those numbers.
#include <SDL.h>

// SDL's compatibility header gives some of the old names as macros of its own.
#define SDLK_UP 273
#define SDLK_DOWN 274
#define SDLK_RIGHT 275
#define SDLK_LEFT 276
#define SDLK_INSERT 277
#define SDLK_HOME 278
#define SDLK_END 279
#define SDLK_PAGEUP 280
#define SDLK_PAGEDOWN 281
#define SDLK_F1 282
#define SDLK_F2 283
#define SDLK_F3 284
#define SDLK_F4 285
#define SDLK_F5 286
#define SDLK_F6 287
#define SDLK_F7 288
#define SDLK_F8 289
#define SDLK_F9 290
#define SDLK_F10 291
#define SDLK_F11 292
#define SDLK_F12 293
#define SDLK_F13 294
#define SDLK_F14 295
#define SDLK_F15 296
#undef SDLK_NUMLOCK
#define SDLK_NUMLOCK 300
#define SDLK_CAPSLOCK 301
#undef SDLK_SCROLLOCK
#define SDLK_SCROLLOCK 302
#define SDLK_RSHIFT 303
#define SDLK_LSHIFT 304
#define SDLK_RCTRL 305
#define SDLK_LCTRL 306
#define SDLK_RALT 307
#define SDLK_LALT 308
#undef SDLK_PRINT
#define SDLK_PRINT 316
#define SDLK_MENU 319
#define SDLK_LAST 323
