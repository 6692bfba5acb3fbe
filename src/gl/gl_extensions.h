#pragma once

#include "gl/gl_api.h"

// The process-wide table of extension entry points. Each pointer is named like the GL
// function it holds, is null until its lookup, and is looked up at most once.
// Hidden visibility keeps the driver's own exported functions of the same names from
// being bound to these variables.
#define QUORVEL_GL_HIDDEN __attribute__((visibility("hidden")))

// Buffer objects, in lookup order; the first eight decide support.
#define QUORVEL_BUFFER_PROCS(X)                                                                    \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB)                                                     \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB)                                                     \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB)                                                     \
    X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB)                                               \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB)                                               \
    X(PFNGLGETBUFFERPARAMETERIVARBPROC, glGetBufferParameterivARB)                                 \
    X(PFNGLMAPBUFFERARBPROC, glMapBufferARB)                                                       \
    X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB)

#define QUORVEL_MULTITEXTURE_PROCS(X) X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB)

#define QUORVEL_SHADER_PROCS(X)                                                                    \
    X(PFNGLCREATEPROGRAMOBJECTARBPROC, glCreateProgramObjectARB)                                   \
    X(PFNGLDELETEOBJECTARBPROC, glDeleteObjectARB)                                                 \
    X(PFNGLUSEPROGRAMOBJECTARBPROC, glUseProgramObjectARB)                                         \
    X(PFNGLCREATESHADEROBJECTARBPROC, glCreateShaderObjectARB)                                     \
    X(PFNGLSHADERSOURCEARBPROC, glShaderSourceARB)                                                 \
    X(PFNGLCOMPILESHADERARBPROC, glCompileShaderARB)                                               \
    X(PFNGLGETOBJECTPARAMETERIVARBPROC, glGetObjectParameterivARB)                                 \
    X(PFNGLATTACHOBJECTARBPROC, glAttachObjectARB)                                                 \
    X(PFNGLGETINFOLOGARBPROC, glGetInfoLogARB)                                                     \
    X(PFNGLLINKPROGRAMARBPROC, glLinkProgramARB)                                                   \
    X(PFNGLGETUNIFORMLOCATIONARBPROC, glGetUniformLocationARB)                                     \
    X(PFNGLUNIFORM4FARBPROC, glUniform4fARB)                                                       \
    X(PFNGLUNIFORM3FARBPROC, glUniform3fARB)                                                       \
    X(PFNGLUNIFORM2FARBPROC, glUniform2fARB)                                                       \
    X(PFNGLUNIFORM1FARBPROC, glUniform1fARB)                                                       \
    X(PFNGLUNIFORM1IARBPROC, glUniform1iARB)                                                       \
    X(PFNGLGETATTRIBLOCATIONARBPROC, glGetAttribLocationARB)                                       \
    X(PFNGLVERTEXATTRIB3FARBPROC, glVertexAttrib3fARB)                                             \
    X(PFNGLVERTEXATTRIBPOINTERARBPROC, glVertexAttribPointerARB)                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYARBPROC, glEnableVertexAttribArrayARB)                           \
    X(PFNGLDISABLEVERTEXATTRIBARRAYARBPROC, glDisableVertexAttribArrayARB)

#define QUORVEL_FRAMEBUFFER_PROCS(X)                                                               \
    X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT)                                         \
    X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT)                                         \
    X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT)                                   \
    X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT)                                           \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT)                                           \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT)                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT)                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT)

// Looked up with the framebuffer group, but they take no part in its decision: the
// engine releases its framebuffer and renderbuffer through them.
#define QUORVEL_FRAMEBUFFER_RELEASE_PROCS(X)                                                       \
    X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT)                                   \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT)

#define QUORVEL_DECLARE_PROC(type, name) extern QUORVEL_GL_HIDDEN type name;
QUORVEL_BUFFER_PROCS(QUORVEL_DECLARE_PROC)
QUORVEL_MULTITEXTURE_PROCS(QUORVEL_DECLARE_PROC)
QUORVEL_SHADER_PROCS(QUORVEL_DECLARE_PROC)
QUORVEL_FRAMEBUFFER_PROCS(QUORVEL_DECLARE_PROC)
QUORVEL_FRAMEBUFFER_RELEASE_PROCS(QUORVEL_DECLARE_PROC)
#undef QUORVEL_DECLARE_PROC

// Resolves the three groups (buffer, shader, framebuffer objects) in that order,
// prints one support line for each and writes the flags of Engine::engine.
void detectExtensions();
void detectVertexBufferObject();
void detectShaderObjects();
void detectFramebufferObject();

// Sets every entry point back to null, so that a test can run the detection again
// with another lookup.
void resetEntryPoints();
