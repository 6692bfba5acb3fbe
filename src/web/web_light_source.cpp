// The light on the page, whose GL has neither display lists nor GLUT's sphere: the same
// sphere of 40 slices and 40 stacks, as triangles in a vertex array.
#include "app/light_source.h"

#include "camera/vec3.h"
#include "gl/gl_api.h"
#include "gl/gl_extensions.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kSlices = 40;
constexpr int kStacks = 40;

// x, y, z of each corner of the sphere's triangles; one sphere serves every light.
std::vector<float> sphere;

void addPoint(int stack, int slice, float radius) {
    const double polar = kPi * stack / kStacks;
    const double around = 2.0 * kPi * slice / kSlices;
    sphere.push_back(float(radius * std::sin(polar) * std::cos(around)));
    sphere.push_back(float(radius * std::sin(polar) * std::sin(around)));
    sphere.push_back(float(radius * std::cos(polar)));
}

} // namespace

LightSource::LightSource() {
    if (!sphere.empty()) return;
    for (int stack = 0; stack < kStacks; ++stack) {
        for (int slice = 0; slice < kSlices; ++slice) {
            for (int corner : {0, 1, 2, 0, 2, 3}) {
                const int s = stack + (corner >= 2 ? 1 : 0);
                const int t = slice + (corner == 1 || corner == 2 ? 1 : 0);
                addPoint(s, t, radius);
            }
        }
    }
}

void LightSource::draw() const {
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
    bindNoArrayBuffer();
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), sphere.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(sphere.size() / 3));
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void LightSource::release() {}
