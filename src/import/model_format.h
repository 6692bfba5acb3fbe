#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A file format a model of one's own may come in. OBJ files are read by the program's own
// reader (src/model); every other format through assimp.
struct ModelFormat {
    // As messages, --help and the README name it.
    const char* name;
    // The file name extensions that say the format, lower case with the dot, separated by
    // spaces; the first is the one assimp is told the format by.
    const char* extensions;
    // The MIME type the desktop's shared MIME database knows the format by; null when it
    // knows none.
    const char* mimeType;
    // Read through assimp (false: the OBJ reader).
    bool assimp;
    // Whether the format holds materials. The faces of one that does not (STL, PLY, OFF)
    // have no material, as OBJ faces without "usemtl", whatever colour assimp gives them.
    bool materials;
};

// The formats, OBJ first.
extern const ModelFormat kModelFormats[];
extern const size_t kModelFormatCount;
const ModelFormat& objFormat();

// How many bytes of a file's start formatOfContent looks at.
constexpr size_t kFormatHeadBytes = 4096;

// The format that the first bytes of a file say, or null when they say none: the magic
// of binary glTF and binary FBX, glTF's JSON, PLY's and OFF's first line, COLLADA's
// XML, a 3DS main chunk as long as the file, ASCII STL's "solid" with its facets, and a
// binary STL's triangle count that fits the file's size. `head` is the file's start, up
// to kFormatHeadBytes of it; `fileSize` its whole size.
const ModelFormat* formatOfContent(std::string_view head, uint64_t fileSize);

// The format the extension of `path`'s file name says, in any case; null when none does.
const ModelFormat* formatOfExtension(const std::string& path);

// Whether a file that no signature and no extension tells may be OBJ text: no NUL byte,
// and a line of its start opens with a keyword of the format.
bool looksLikeObjText(std::string_view head);

// The file name extensions of the formats, for --help and the docs: ".obj, .gltf, ...".
std::string modelExtensionList();
