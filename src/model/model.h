#pragma once

#include "camera/vec3.h"
#include "model/embedded_image.h"
#include "model/face.h"
#include "model/face_group.h"
#include "model/fast/record_pool.h"
#include "model/material.h"
#include "model/source_line.h"
#include "model/tex_coord.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class BspNode;
struct CornerBox;
class Parser;

// Loads the image at a resource path (as the readers form it) into a texture and returns
// its name; 0 means no texture, drawn untextured. `namedAt` is the library line that
// names the image, "<file>:<line>", for messages.
using TextureLoader = LoadedTexture (*)(const char* path, const char* namedAt);
// Loads an image file's bytes held in memory into a texture and returns it, a name of 0
// for none. `typeHint` is the image format as the model file gives it (may be empty), `name`
// what messages call the image.
using MemoryTextureLoader = LoadedTexture (*)(const unsigned char* bytes, size_t size,
                                              const char* typeHint, const char* name);

// One mesh read from an OBJ file, with its materials, its groups of triangles, the
// load-time transform (scale, then offset) and the placement used when drawn.
class Model {
  public:
    // The file name given to loadObj, set once the file has been opened.
    std::string fileName;
    std::vector<Vec3*> vertices;
    std::vector<TexCoord*> texCoords;
    std::vector<Vec3*> normals;
    std::map<std::string, Material*, std::less<>> materials;
    std::vector<FaceGroup*> groups;
    FaceGroup* currentGroup = nullptr;
    Material* currentMaterial = nullptr;
    Vec3 position;
    // Degrees about the model's own z axis, applied when drawn.
    float angle = 0.0f;
    float scale = 1.0f;
    Vec3 offset;
    BspNode* bspRoot = nullptr;
    std::map<std::string, Parser*, std::less<>> parsers;
    // Called for each image file that "map_Kd" lines name, once per file, in file order.
    // Null (the default) records the file name and leaves the texture id 0, so the
    // readers need no GL; the scene assembly sets the GL texture loader before each
    // loadObj.
    TextureLoader textureLoader = nullptr;
    // The folder loadObj reads the OBJ file from, and with it the MTL libraries and the
    // images they name, written like resourceDirectory (ending in its separator); empty
    // (the default) reads from resourceDirectory.
    std::string directory;
    // Set for a model the user chose: its files may name images and libraries anywhere,
    // by absolute path or with "..", and filePath looks for them beside the model too.
    // The scene's own files stay inside their folder.
    bool namesAnyFile = false;
    // Images held in the model file itself, by the name a material's textureFile gives
    // them; loadTextures decodes each once, with memoryTextureLoader, and frees them.
    std::map<std::string, EmbeddedImage, std::less<>> embeddedImages;
    MemoryTextureLoader memoryTextureLoader = nullptr;

    // The storage of everything the readers make; the arrays above point into it.
    RecordPool<Vec3> vectorPool;
    RecordPool<TexCoord> texCoordPool;
    RecordPool<Face> facePool;
    RecordPool<FaceGroup> groupPool;
    RecordPool<Material> materialPool;
    // The file and line being read, for messages; empty outside loadObj.
    SourceLine source;
    // A "vn" line gave the zero vector: the faces read from then on look their normals
    // over for it.
    bool zeroNormalRead = false;
    // Set before loadObj for a model of one's own: each position is stored less
    // `origin`, the position of the first "v" line, the difference taken in double before
    // it becomes a float, so that a model far from its file's origin (map coordinates)
    // keeps its shape. The scene's models store their positions as written.
    bool recentre = false;
    bool originSet = false;
    double origin[3] = {0.0, 0.0, 0.0};
    // Set before loadObj for a model of one's own: the faces of materials that draw
    // alike (those of one image, and those of none, which draw in their colours) go into
    // one group, whatever "g", "o" and "usemtl" lines there are, so that a group costs
    // nothing per line (groupThatDraws). The scene's groups are the file's.
    bool mergeGroups = false;
    // The groups of mergeGroups, by what they draw: "" for no image, else the image's name.
    std::map<std::string, FaceGroup*, std::less<>> groupsByLook;
    // The texture each image file gave (0 when it did not load), by the file: its device
    // and inode, or its path when it cannot be looked up. Every material that names a
    // file shares the one decode and upload.
    std::map<std::string, LoadedTexture, std::less<>> loadedTextures;

    Model(float scale, Vec3 offset);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads <readDirectory()><fileName> into this model; reports problems on standard
    // output.
    // Never throws: when memory runs out the lines read so far are kept.
    void loadObj(const std::string& fileName);
    // loadObj on a file the caller has opened (at `path`, which messages name), without
    // the "Loading" line; closes the file.
    void readObj(std::FILE* file, const std::string& path, const std::string& fileName);
    // Where this model's files are read from: directory, or resourceDirectory when that
    // is empty.
    const std::string& readDirectory() const;
    // The path of a file that this model's files name: readDirectory() followed by
    // `name` as nativeName takes it. With namesAnyFile an absolute name is taken as it
    // is, and a name under which no file lies (an exporter's path on another machine)
    // becomes the first file found of its last parts (up to three, the longest first)
    // below readDirectory(), then of two or three beside it.
    std::string filePath(std::string_view name) const;
    // The lines of an open OBJ file, each handed to the parser of its keyword.
    void readLines(std::FILE* file);
    // Orders groups by ascending texture id (no material counts as 0); not stable.
    void sortGroupsByTexture();
    // Frees the tables of positions, texture coordinates and normals that the "f" lines
    // index, once the file is read: the faces hold copies of what they use.
    void dropReadTables();
    // Appends a new group owned by this model and makes it the current one.
    FaceGroup* addGroup(std::string_view name);
    // The group of the faces of `material` (null for none) that are read from now on:
    // with mergeGroups the one of every material that draws alike, made the current one;
    // `material` is made the material of the faces it is given next.
    FaceGroup* groupThatDraws(Material* material);
    // Merges the groups whose materials draw alike, as mergeGroups has them merged while
    // reading, and for groups made some other way (another format's meshes); groups
    // without faces are dropped.
    void mergeGroupsThatDrawAlike();
    // Turns every position read so far (the faces and the vertex table) by
    // `turnDegrees` about the vertical axis through the origin (turnedAboutVertical),
    // scales it by `factor` and moves it by `shift`; the normals are turned alike.
    // Before the partition, which would keep the old boxes. `scale` and `offset` go on
    // saying how the file was read.
    void transform(double turnDegrees, float factor, Vec3 shift);
    // Loads, with textureLoader (memoryTextureLoader for an embedded image), the image of
    // every material that a group uses, names an image and has no texture yet, each
    // image once, then orders the groups by texture again: for a model read before there
    // was a GL context to load them into. The embedded images are freed.
    void loadTextures();
    // The texture of the image at `path` (a resource path), loaded with textureLoader the
    // first time the file is asked for; `namedAt` as TextureLoader takes it.
    LoadedTexture textureFor(const std::string& path, const std::string& namedAt);

    // Building the partition tree (src/bsp/partition.cpp) and drawing (src/bsp/
    // model_draw.cpp) are declared here, as members, and defined with the rest of the
    // partition and the drawing.

    // Partitions the faces into the tree of z slabs rooted at bspRoot.
    void buildBsp();
    // The same, given the box of the finite corners (cornerBoxOf), which a caller that has
    // just moved every corner knows.
    void buildBsp(const CornerBox& corners);
    void splitNode(BspNode* node, int depth);

    // Draws the model with the current GL state: culled through the tree when there
    // is one, else every group in order. Adds to the engine's counters.
    void draw();
    void cullNode(BspNode* node, std::vector<FaceGroup*>& visible);
    void collectNode(BspNode* node, std::vector<FaceGroup*>& visible);
    // Deletes the GL buffers of the groups (the tree's included) and the textures of
    // the materials, and zeroes their names. Needs the context they were made in; the
    // destructor, which runs without GL, leaves them alone.
    void releaseGlObjects();
    // Bytes the GL holds for the buffers built so far (the tree's groups included):
    // they grow as groups come into view for the first time, by 32 a distinct corner and
    // the indices of the faces' corners (96 a face drawn without).
    int64_t builtBufferBytes() const;
};
