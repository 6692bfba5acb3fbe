#include "gl/gl_proc_lookup.h"

#include "gl/gl_api.h"

#include <SDL.h>

#include <cstring>
#include <set>
#include <string>

namespace {

const char* const kBufferObject[] = {"GL_ARB_vertex_buffer_object", nullptr};
const char* const kMultitexture[] = {"GL_ARB_multitexture", nullptr};
const char* const kShaderObjects[] = {"GL_ARB_shader_objects", nullptr};
const char* const kVertexShader[] = {"GL_ARB_vertex_shader", nullptr};
const char* const kVertexAttrib[] = {"GL_ARB_vertex_shader", "GL_ARB_vertex_program", nullptr};
const char* const kFramebufferObject[] = {"GL_EXT_framebuffer_object", nullptr};

struct ProcEntry {
    const char* name;
    const char* const* extensions;
};

const ProcEntry kProcs[] = {
    {"glGenBuffersARB", kBufferObject},
    {"glBindBufferARB", kBufferObject},
    {"glBufferDataARB", kBufferObject},
    {"glBufferSubDataARB", kBufferObject},
    {"glDeleteBuffersARB", kBufferObject},
    {"glGetBufferParameterivARB", kBufferObject},
    {"glMapBufferARB", kBufferObject},
    {"glUnmapBufferARB", kBufferObject},
    {"glActiveTextureARB", kMultitexture},
    {"glCreateProgramObjectARB", kShaderObjects},
    {"glDeleteObjectARB", kShaderObjects},
    {"glUseProgramObjectARB", kShaderObjects},
    {"glCreateShaderObjectARB", kShaderObjects},
    {"glShaderSourceARB", kShaderObjects},
    {"glCompileShaderARB", kShaderObjects},
    {"glGetObjectParameterivARB", kShaderObjects},
    {"glAttachObjectARB", kShaderObjects},
    {"glGetInfoLogARB", kShaderObjects},
    {"glLinkProgramARB", kShaderObjects},
    {"glGetUniformLocationARB", kShaderObjects},
    {"glUniform4fARB", kShaderObjects},
    {"glUniform3fARB", kShaderObjects},
    {"glUniform2fARB", kShaderObjects},
    {"glUniform1fARB", kShaderObjects},
    {"glUniform1iARB", kShaderObjects},
    {"glGetAttribLocationARB", kVertexShader},
    {"glVertexAttrib3fARB", kVertexAttrib},
    {"glVertexAttribPointerARB", kVertexAttrib},
    {"glEnableVertexAttribArrayARB", kVertexAttrib},
    {"glDisableVertexAttribArrayARB", kVertexAttrib},
    {"glGenRenderbuffersEXT", kFramebufferObject},
    {"glBindRenderbufferEXT", kFramebufferObject},
    {"glRenderbufferStorageEXT", kFramebufferObject},
    {"glGenFramebuffersEXT", kFramebufferObject},
    {"glBindFramebufferEXT", kFramebufferObject},
    {"glFramebufferTexture2DEXT", kFramebufferObject},
    {"glFramebufferRenderbufferEXT", kFramebufferObject},
    {"glCheckFramebufferStatusEXT", kFramebufferObject},
};

// The context is made once and never replaced, so its extension list is read once.
const std::set<std::string>& contextExtensions() {
    static const std::set<std::string> names = [] {
        std::set<std::string> result;
        const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!text) return result;
        const char* p = text;
        while (*p) {
            while (*p == ' ')
                ++p;
            const char* start = p;
            while (*p && *p != ' ')
                ++p;
            if (p > start) result.emplace(start, p);
        }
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

void* lookupGlProcByExtensions(const char* name) {
    const char* const* extensions = extensionsProvidingGlProc(name);
    if (!extensions) return nullptr;
    const std::set<std::string>& listed = contextExtensions();
    for (const char* const* e = extensions; *e; ++e)
        if (listed.count(*e)) return SDL_GL_GetProcAddress(name);
    return nullptr;
}

GlProcLookup glProcLookup = lookupGlProcByExtensions;
