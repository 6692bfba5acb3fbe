#include "gl/glut_init.h"

void ensureGlutInitialised() {
    static bool done = false;
    if (done) return;
    done = true;
    static char name[] = "quorvel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}
