/*
 * Spreads two opposite corners over eight: m becomes corner 6, M corner 1.
 */
#include "bsp/box.h"

Box::Box(const Vec3& m, const Vec3& M)
    : corners{{m.x, M.y, M.z}, {M.x, M.y, M.z}, {m.x, m.y, M.z}, {M.x, m.y, M.z},
              {m.x, M.y, m.z}, {M.x, M.y, m.z}, {m.x, m.y, m.z}, {M.x, m.y, m.z}} {}
