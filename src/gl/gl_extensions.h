#pragma once

#include "gl/gl_api.h"

// The process-wide table of extension entry points. Each pointer is named like the GL
// function it holds, is null until its lookup, and is looked up at most once.
// Hidden visibility keeps the driver's own exported functions of the same names from
// being bound to these variables.
#define QUORVEL_GL_HIDDEN __attribute__((visibility("hidden")))

// Every entry point is named once, here, as X(type, name, providers): the pointer's
// type, its name (that of the GL function it holds) and the extensions that provide
// it (a list of gl_proc_lookup.cpp). The table below, its lookup by extension and
// the detection all expand these lists. Each group is in lookup order.

// Buffer objects; all eight decide support.
#define QUORVEL_BUFFER_PROCS(X)                                                                    \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB, BufferObject)                                       \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB, BufferObject)                                       \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB, BufferObject)                                       \
    X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB, BufferObject)                                 \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB, BufferObject)                                 \
    X(PFNGLGETBUFFERPARAMETERIVARBPROC, glGetBufferParameterivARB, BufferObject)                   \
    X(PFNGLMAPBUFFERARBPROC, glMapBufferARB, BufferObject)                                         \
    X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB, BufferObject)

// Looked up with the buffer group, but it takes no part in its decision.
#define QUORVEL_MULTITEXTURE_PROCS(X) X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB, Multitexture)

// Shader objects; all 21 decide support.

#define QUORVEL_SHADER_PROCS(X)                                                                    \
    X(PFNGLCREATEPROGRAMOBJECTARBPROC, glCreateProgramObjectARB, ShaderObjects)                    \
    X(PFNGLDELETEOBJECTARBPROC, glDeleteObjectARB, ShaderObjects)                                  \
    X(PFNGLUSEPROGRAMOBJECTARBPROC, glUseProgramObjectARB, ShaderObjects)                          \
    X(PFNGLCREATESHADEROBJECTARBPROC, glCreateShaderObjectARB, ShaderObjects)                      \
    X(PFNGLSHADERSOURCEARBPROC, glShaderSourceARB, ShaderObjects)                                  \
    X(PFNGLCOMPILESHADERARBPROC, glCompileShaderARB, ShaderObjects)                                \
    X(PFNGLGETOBJECTPARAMETERIVARBPROC, glGetObjectParameterivARB, ShaderObjects)                  \
    X(PFNGLATTACHOBJECTARBPROC, glAttachObjectARB, ShaderObjects)                                  \
    X(PFNGLGETINFOLOGARBPROC, glGetInfoLogARB, ShaderObjects)                                      \
    X(PFNGLLINKPROGRAMARBPROC, glLinkProgramARB, ShaderObjects)                                    \
    X(PFNGLGETUNIFORMLOCATIONARBPROC, glGetUniformLocationARB, ShaderObjects)                      \
    X(PFNGLUNIFORM4FARBPROC, glUniform4fARB, ShaderObjects)                                        \
    X(PFNGLUNIFORM3FARBPROC, glUniform3fARB, ShaderObjects)                                        \
    X(PFNGLUNIFORM2FARBPROC, glUniform2fARB, ShaderObjects)                                        \
    X(PFNGLUNIFORM1FARBPROC, glUniform1fARB, ShaderObjects)                                        \
    X(PFNGLUNIFORM1IARBPROC, glUniform1iARB, ShaderObjects)                                        \
    X(PFNGLGETATTRIBLOCATIONARBPROC, glGetAttribLocationARB, VertexShader)                         \
    X(PFNGLVERTEXATTRIB3FARBPROC, glVertexAttrib3fARB, VertexAttrib)                               \
    X(PFNGLVERTEXATTRIBPOINTERARBPROC, glVertexAttribPointerARB, VertexAttrib)                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYARBPROC, glEnableVertexAttribArrayARB, VertexAttrib)             \
    X(PFNGLDISABLEVERTEXATTRIBARRAYARBPROC, glDisableVertexAttribArrayARB, VertexAttrib)

// Framebuffer objects; all eight decide support.
#define QUORVEL_FRAMEBUFFER_PROCS(X)                                                               \
    X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT, FramebufferObject)                      \
    X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT, FramebufferObject)                      \
    X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT, FramebufferObject)                \
    X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT, FramebufferObject)                        \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT, FramebufferObject)                        \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT, FramebufferObject)              \
    X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT, FramebufferObject)        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT, FramebufferObject)

// Looked up with the framebuffer group, but they take no part in its decision: the
// engine releases its framebuffer and renderbuffer through them.
#define QUORVEL_FRAMEBUFFER_RELEASE_PROCS(X)                                                       \
    X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT, FramebufferObject)                \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT, FramebufferObject)

// All of them, in lookup order.
#define QUORVEL_GL_PROCS(X)                                                                        \
    QUORVEL_BUFFER_PROCS(X)                                                                        \
    QUORVEL_MULTITEXTURE_PROCS(X)                                                                  \
    QUORVEL_SHADER_PROCS(X)                                                                        \
    QUORVEL_FRAMEBUFFER_PROCS(X)                                                                   \
    QUORVEL_FRAMEBUFFER_RELEASE_PROCS(X)

#define QUORVEL_DECLARE_PROC(type, name, providers) extern QUORVEL_GL_HIDDEN type name;
QUORVEL_GL_PROCS(QUORVEL_DECLARE_PROC)
#undef QUORVEL_DECLARE_PROC

// Resolves the three groups (buffer, shader, framebuffer objects) in that order,
// prints one support line for each and writes the flags of Engine::engine
// (bufferObjectsSupported, shadersSupported, fboSupported).
void detectExtensions();
void detectVertexBufferObject();
void detectShaderObjects();
void detectFramebufferObject();

// Binds no array buffer, when there are buffer objects: before vertices from memory or
// between glBegin and glEnd, which the page's GL emulation would otherwise read from the
// buffer last bound (the desktop's GL ignores it for the latter).
void bindNoArrayBuffer();

// Sets every entry point back to null, so that a test can run the detection again
// with another lookup.
void resetEntryPoints();
