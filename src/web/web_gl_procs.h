#pragma once

// The page's lookup of GL entry points (for glProcLookup): emscripten's, which answers
// for what the WebGL context offers, with two functions of its own for what WebGL lacks.
void* webGlProcLookup(const char* name);
