/*
 * Reads the context's strings and limits into the record. query() stops at the first null string,
 * so the limits are read only after all four strings have arrived, and it needs a current GL
 * context.
 */
#include "gl/gl_capabilities.h"

#include "gl/gl_api.h"

#include <algorithm>

namespace {

bool readString(GLenum name, std::string& into) {
    const GLubyte* text = glGetString(name);
    if (!text) return false;
    into = reinterpret_cast<const char*>(text);
    return true;
}

} // namespace

void GlCapabilities::addExtensions(const char* text) {
    // Names are added to those already present and duplicates stay. Runs of spaces count as one
    // separator.
    const char* p = text;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        // After trailing spaces start is already at the terminator, so no empty name is added: "A
        // B " gives just A and B.
        if (p > start) extensions.emplace_back(start, p);
    }
    // std::string's operator< compares as unsigned bytes, a prefix first.
    std::sort(extensions.begin(), extensions.end());
}

bool GlCapabilities::query() {
    if (!readString(GL_VENDOR, vendor)) return false;
    if (!readString(GL_RENDERER, renderer)) return false;
    if (!readString(GL_VERSION, version)) return false;
    const GLubyte* names = glGetString(GL_EXTENSIONS);
    if (!names) return false;
    addExtensions(reinterpret_cast<const char*>(names));

    struct Limit {
        GLenum name;
        int32_t* field;
    };
    const Limit limits[] = {
        {GL_RED_BITS, &redBits},
        {GL_GREEN_BITS, &greenBits},
        {GL_BLUE_BITS, &blueBits},
        {GL_ALPHA_BITS, &alphaBits},
        {GL_DEPTH_BITS, &depthBits},
        {GL_STENCIL_BITS, &stencilBits},
        {GL_MAX_LIGHTS, &maxLights},
        {GL_MAX_TEXTURE_SIZE, &maxTextureSize},
        {GL_MAX_CLIP_PLANES, &maxClipPlanes},
        {GL_MAX_MODELVIEW_STACK_DEPTH, &maxModelviewStackDepth},
        {GL_MAX_PROJECTION_STACK_DEPTH, &maxProjectionStackDepth},
        {GL_MAX_ATTRIB_STACK_DEPTH, &maxAttribStackDepth},
        {GL_MAX_TEXTURE_STACK_DEPTH, &maxTextureStackDepth},
    };
    for (const Limit& limit : limits) {
        // A query the GL rejects leaves value untouched, so that limit becomes 0.
        GLint value = 0;
        glGetIntegerv(limit.name, &value);
        *limit.field = value;
    }
    return true;
}

// Compares whole names, so a longer name that merely begins with this one does not match.
bool GlCapabilities::hasVertexBufferObject() const {
    for (const std::string& name : extensions)
        if (name == "GL_ARB_vertex_buffer_object") return true;
    return false;
}
