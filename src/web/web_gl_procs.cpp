#include "web/web_gl_procs.h"

#include "gl/gl_api.h"
#include "gl/gl_extensions.h"
#include "gl/gl_proc_lookup.h"

#include <cstdlib>
#include <cstring>

namespace {

// WebGL has no buffer mapping, and without glMapBufferARB and glUnmapBufferARB the
// program takes the buffer objects as unsupported and draws every group from memory, a
// copy per draw through the emulation. These two map a buffer for writing only, into
// memory that the unmap uploads; a map for reading is refused, as a GL may refuse any
// map (null, nothing mapped). The program itself never maps.
struct Mapping {
    GLenum target = 0;
    void* bytes = nullptr;
    GLint size = 0;
};
Mapping mapping;

void* mapBuffer(GLenum target, GLenum access) {
    if (access != GL_WRITE_ONLY_ARB || mapping.bytes) return nullptr;
    GLint size = 0;
    glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &size);
    if (size <= 0) return nullptr;
    mapping = {target, std::malloc(size_t(size)), size};
    return mapping.bytes;
}

GLboolean unmapBuffer(GLenum target) {
    if (!mapping.bytes || mapping.target != target) return GL_FALSE;
    glBufferSubDataARB(target, 0, mapping.size, mapping.bytes);
    std::free(mapping.bytes);
    mapping = {};
    return GL_TRUE;
}

} // namespace

void* webGlProcLookup(const char* name) {
    if (std::strcmp(name, "glMapBufferARB") == 0) return reinterpret_cast<void*>(mapBuffer);
    if (std::strcmp(name, "glUnmapBufferARB") == 0) return reinterpret_cast<void*>(unmapBuffer);
    return lookupGlProcByExtensions(name);
}
