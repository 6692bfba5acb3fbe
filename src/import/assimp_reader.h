#pragma once

#include <string>

class Model;
struct ModelFormat;

// Reads the model file at `path` through assimp into `model` (new and empty, its
// directory set to the file's folder), as `format`, which the file's content or name
// told; null lets assimp tell the format by the file's name and content. Every mesh is
// placed by the transforms of the nodes that hold it, its polygons as triangles (points
// and lines left out), each mesh a group. A material's base colour, or else its diffuse
// colour, is its Kd, and its base-colour or else diffuse texture its image: a file
// named like map_Kd's (Model::filePath), or an image held in the file, which is kept
// undecoded in the model's embeddedImages until Model::loadTextures. Corners without a
// usable normal get their face's. Needs no GL context; assimp's scene is freed on a
// thread of its own once it returns. False, with `reason` set, when assimp cannot read
// the file.
bool readThroughAssimp(const std::string& path, const ModelFormat* format, Model& model,
                       std::string& reason);

// Whether assimp reads files named with the extension of `path`'s file name.
bool assimpReadsExtension(const std::string& path);
