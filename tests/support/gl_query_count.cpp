/*
 * Wrappers around the GL queries add one to a tally under the function's name, then pass the call
 * on and return its result. The tally is the map inside the GlQueryCount object, reached through a
 * pointer that its constructor sets and its destructor clears. While that pointer is null, calls
 * go through uncounted.
 */
#include "support/gl_query_count.h"

#include "gl/gl_api.h"

namespace {

std::map<std::string, int>* counting = nullptr;

void count(const char* name) {
    if (counting) ++(*counting)[name];
}

} // namespace

GlQueryCount::GlQueryCount() {
    counting = &counted;
}

GlQueryCount::~GlQueryCount() {
    counting = nullptr;
}

// The link's --wrap options send each call of these to __wrap_<name>, and __real_<name>
// to the GL's own function.
extern "C" {

// `#name` makes the map's key: the glGetError line defines __wrap_glGetError, which counts
// "glGetError" and returns __real_glGetError(). The void functions can share the `return`, as C++
// allows returning a void expression.
#define QUORVEL_COUNTED(result, name, parameters, arguments)                                       \
    result __real_##name parameters;                                                               \
    result __wrap_##name parameters {                                                              \
        count(#name);                                                                              \
        return __real_##name arguments;                                                            \
    }

QUORVEL_COUNTED(void, glGetBooleanv, (GLenum p, GLboolean* v), (p, v))
QUORVEL_COUNTED(void, glGetIntegerv, (GLenum p, GLint* v), (p, v))
QUORVEL_COUNTED(void, glGetFloatv, (GLenum p, GLfloat* v), (p, v))
QUORVEL_COUNTED(void, glGetDoublev, (GLenum p, GLdouble* v), (p, v))
QUORVEL_COUNTED(void, glGetTexEnviv, (GLenum t, GLenum p, GLint* v), (t, p, v))
QUORVEL_COUNTED(void, glGetTexParameteriv, (GLenum t, GLenum p, GLint* v), (t, p, v))
QUORVEL_COUNTED(void, glGetTexLevelParameteriv, (GLenum t, GLint l, GLenum p, GLint* v),
                (t, l, p, v))
QUORVEL_COUNTED(GLboolean, glIsEnabled, (GLenum c), (c))
QUORVEL_COUNTED(GLenum, glGetError, (), ())

#undef QUORVEL_COUNTED
}
