#include "app/light_source.h"

#include "gl/glut_init.h"

LightSource::LightSource() {
    ensureGlutInitialised();
    displayList = glGenLists(1);
    // glutSolidSphere draws from client arrays: an enabled texture-coordinate array
    // without a pointer would be read from address 0, and afterwards it leaves the
    // vertex and normal arrays disabled. Compile without the texture array, then
    // restore the three arrays the fixed state keeps enabled.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glNewList(displayList, GL_COMPILE);
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
    glutSolidSphere(radius, 40, 40);
    glEndList();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void LightSource::draw() const {
    glCallList(displayList);
}

void LightSource::release() {
    if (displayList) glDeleteLists(displayList, 1);
    displayList = 0;
}
