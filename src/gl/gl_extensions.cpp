#include "gl/gl_extensions.h"

#include "app/engine.h"
#include "gl/gl_proc_lookup.h"

#include <cstdio>

#define QUORVEL_DEFINE_PROC(type, name, providers) type name = nullptr;
QUORVEL_GL_PROCS(QUORVEL_DEFINE_PROC)
#undef QUORVEL_DEFINE_PROC

namespace {

// Stores the looked-up function in `slot` and tells whether it was found.
template <typename Proc> bool resolve(Proc& slot, const char* name) {
    slot = reinterpret_cast<Proc>(glProcLookup(name));
    return slot != nullptr;
}

} // namespace

// Looks the entry point up and counts it in the group's decision...
#define QUORVEL_RESOLVE_PROC(type, name, providers) found = resolve(name, #name) && found;
// ... or only looks it up.
#define QUORVEL_RESOLVE_UNTESTED_PROC(type, name, providers) resolve(name, #name);

void detectVertexBufferObject() {
    Engine::engine->bufferObjectsSupported = false;
    if (!Engine::engine->glCapabilities.hasVertexBufferObject()) {
        std::printf("Video card does NOT support GL_ARB_vertex_buffer_object.\n");
        return;
    }
    bool found = true;
    QUORVEL_BUFFER_PROCS(QUORVEL_RESOLVE_PROC)
    QUORVEL_MULTITEXTURE_PROCS(QUORVEL_RESOLVE_UNTESTED_PROC)
    // What the line says is what the drawing does: a group whose functions were not all
    // found draws from memory, whichever of them were.
    Engine::engine->bufferObjectsSupported = found;
    if (found)
        std::printf("Video card supports GL_ARB_vertex_buffer_object.\n");
    else
        std::printf("Video card does NOT support GL_ARB_vertex_buffer_object.\n");
}

void detectShaderObjects() {
    bool found = true;
    QUORVEL_SHADER_PROCS(QUORVEL_RESOLVE_PROC)
    if (found) {
        std::printf("Video card supports GL_ARB_shading_language.\n");
        // Set only on success; a miss leaves the flag as it was, whereas the framebuffer check
        // writes false.
        Engine::engine->shadersSupported = true;
    } else {
        std::printf("Video card does NOT support GL_ARB_shading_language.\n");
    }
}

void detectFramebufferObject() {
    bool found = true;
    QUORVEL_FRAMEBUFFER_PROCS(QUORVEL_RESOLVE_PROC)
    QUORVEL_FRAMEBUFFER_RELEASE_PROCS(QUORVEL_RESOLVE_UNTESTED_PROC)
    if (found) {
        std::printf("Video card supports GL_EXT_framebuffer_object.\n");
        Engine::engine->fboSupported = true;
    } else {
        Engine::engine->fboSupported = false;
        std::printf("Video card DOES NOT supports FBO.\n");
    }
}

#undef QUORVEL_RESOLVE_PROC
#undef QUORVEL_RESOLVE_UNTESTED_PROC

void detectExtensions() {
    detectVertexBufferObject();
    detectShaderObjects();
    detectFramebufferObject();
}

void bindNoArrayBuffer() {
    if (glBindBufferARB) glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// Clears the pointers only; the support flags in Engine::engine stay as they are.
void resetEntryPoints() {
#define QUORVEL_RESET_PROC(type, name, providers) name = nullptr;
    QUORVEL_GL_PROCS(QUORVEL_RESET_PROC)
#undef QUORVEL_RESET_PROC
}
