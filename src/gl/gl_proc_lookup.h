#pragma once

#include <set>
#include <string>

// Looks an entry point up by name; must return null for a function the driver lacks.
using GlProcLookup = void* (*)(const char* name);

// The lookup the entry-point table is filled through. Tests replace it to act as a
// driver that lacks some functions.
extern GlProcLookup glProcLookup;

// The default lookup. GLX answers every name with a non-null pointer, so this first
// decides from the current context's extension list whether the function exists:
// a name is known only when an extension that provides it is listed.
void* lookupGlProcByExtensions(const char* name);

// The extensions that provide the named entry point, or null for a name this
// program does not know. Lists end with a null pointer.
const char* const* extensionsProvidingGlProc(const char* name);

// The entry points this program knows that `extension` provides, e.g. all those of
// GL_EXT_framebuffer_object.
std::set<std::string> glProcsOfExtension(const std::string& extension);
