/*
 * Decides whether a GL function may be used by matching its name against a static table of
 * providing extensions and then against the extension list of the current context. Only a name
 * that passes both checks reaches SDL_GL_GetProcAddress; otherwise the result is null. The same
 * table, read the other way round, gives the functions that belong to an extension. Callers go
 * through a replaceable function pointer, which starts out at this lookup.
 */
#include "gl/gl_proc_lookup.h"

#include "gl/gl_api.h"
#include "gl/gl_capabilities.h"
#include "gl/gl_extensions.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The providers the entry-point lists name.
const char* const kBufferObject[] = {"GL_ARB_vertex_buffer_object", nullptr};
const char* const kMultitexture[] = {"GL_ARB_multitexture", nullptr};
const char* const kShaderObjects[] = {"GL_ARB_shader_objects", nullptr};
const char* const kVertexShader[] = {"GL_ARB_vertex_shader", nullptr};
// Either extension is enough: the lookup stops at the first one listed.
const char* const kVertexAttrib[] = {"GL_ARB_vertex_shader", "GL_ARB_vertex_program", nullptr};
const char* const kFramebufferObject[] = {"GL_EXT_framebuffer_object", nullptr};

struct ProcEntry {
    const char* name;
    const char* const* extensions;
};

// Drops the type and pastes k before the provider, so BufferObject selects kBufferObject.
#define QUORVEL_PROC_ENTRY(type, name, providers) {#name, k##providers},
const ProcEntry kProcs[] = {QUORVEL_GL_PROCS(QUORVEL_PROC_ENTRY)};
#undef QUORVEL_PROC_ENTRY

// The context is made once and never replaced, so its extension list is read once.
const GlCapabilities& contextExtensions() {
    // The first call needs a current context: a null string leaves an empty list, which is then
    // kept for good.
    static const GlCapabilities names = [] {
        GlCapabilities result;
        const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (text) result.addExtensions(text);
        return result;
    }();
    return names;
}

} // namespace

const char* const* extensionsProvidingGlProc(const char* name) {
    for (const ProcEntry& entry : kProcs)
        if (std::strcmp(entry.name, name) == 0) return entry.extensions;
    return nullptr;
}

std::set<std::string> glProcsOfExtension(const std::string& extension) {
    std::set<std::string> names;
    for (const ProcEntry& entry : kProcs)
        for (const char* const* e = entry.extensions; *e; ++e)
            if (extension == *e) names.insert(entry.name);
    return names;
}

void* lookupGlProcByExtensions(const char* name) {
    const char* const* extensions = extensionsProvidingGlProc(name);
    if (!extensions) return nullptr;
    // The binary search relies on this list being sorted.
    const std::vector<std::string>& listed = contextExtensions().extensions;
    for (const char* const* e = extensions; *e; ++e)
        if (std::binary_search(listed.begin(), listed.end(), std::string(*e)))
            return SDL_GL_GetProcAddress(name);
    return nullptr;
}

GlProcLookup glProcLookup = lookupGlProcByExtensions;
