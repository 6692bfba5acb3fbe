#pragma once

#include "model/face.h"

#include <cstddef>
#include <memory>
#include <vector>

// Owns the faces that cutting makes. They are handed out from large blocks, so a
// build with many cuts allocates once per block rather than once per face, and a
// face keeps its address for as long as the pool lives.
class FacePool {
  public:
    static constexpr size_t blockFaces = 4096;

    std::vector<std::unique_ptr<Face[]>> blocks;
    // Faces handed out from the last block.
    size_t usedInBlock = blockFaces;
    size_t faceCount = 0;

    // A new face with all corner data zero, owned by the pool.
    Face* make();
};
