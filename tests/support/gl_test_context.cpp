#include "support/gl_test_context.h"

#include "app/init.h"
#include "gl/glut_init.h"

#include <gtest/gtest.h>

void requireGlContext() {
    static bool ready = [] {
        initSDL();
        if (!videoSurface) return false;
        initGL();
        ensureGlutInitialised();
        return true;
    }();
    ASSERT_TRUE(ready) << "no GL context: run the tests under an X display (xvfb-run -a)";
}
