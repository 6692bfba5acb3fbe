/*
 * Opens the window and GL state on first demand, and offers a buffer reset that works without the
 * entry-point table.
 */
#include "support/gl_test_context.h"

#include "app/init.h"
#include "gl/gl_api.h"
#include "gl/gl_proc_lookup.h"
#include "gl/glut_init.h"

#include <gtest/gtest.h>

void requireGlContext() {
    // The static runs the set-up once; a failure is remembered and fails later callers too.
    static bool ready = [] {
        initSDL();
        if (!videoSurface) return false;
        initGL();
        ensureGlutInitialised();
        return true;
    }();
    ASSERT_TRUE(ready) << "no GL context: run the tests under an X display (xvfb-run -a)";
}

void unbindArrayBuffer() {
    auto bind =
        reinterpret_cast<PFNGLBINDBUFFERARBPROC>(lookupGlProcByExtensions("glBindBufferARB"));
    if (bind) bind(GL_ARRAY_BUFFER_ARB, 0);
}
