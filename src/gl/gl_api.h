#pragma once

// The one way this program includes OpenGL. Prototypes of extension functions stay
// undeclared: the program calls them only through the entry-point table. Mesa's gl.h
// declares glActiveTextureARB itself, so that prototype is moved out of the way of
// the table's pointer of the same name.
#undef GL_GLEXT_PROTOTYPES
#define glActiveTextureARB quorvelUnusedPrototype_glActiveTextureARB
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#undef glActiveTextureARB

// The depth format of the occlusion target's renderbuffer: the desktop's GL chooses the
// size, while WebGL's framebuffers are complete with a sized format only.
#ifdef __EMSCRIPTEN__
constexpr GLenum kDepthRenderbufferFormat = GL_DEPTH_COMPONENT16;
#else
constexpr GLenum kDepthRenderbufferFormat = GL_DEPTH_COMPONENT;
#endif
