/*
 * Hands out faces block by block; usedInBlock starts full, so the first call allocates.
 */
#include "bsp/face_pool.h"

Face* FacePool::make() {
    if (usedInBlock == blockFaces) {
        blocks.push_back(std::make_unique<Face[]>(blockFaces));
        usedInBlock = 0;
    }
    ++faceCount;
    return &blocks.back()[usedInBlock++];
}
