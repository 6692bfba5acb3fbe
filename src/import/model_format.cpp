/*
 * Tells a model file's format from its first bytes, its name or, as a last resort, its likeness to
 * OBJ text, all against one constant table. Answers are pointers into that table, and callers
 * compare them by address, so an entry must never be handed out as a copy. Content tests run from
 * exact binary signatures to looser text searches, and the first match wins. The lists of
 * extensions are split with the same two token helpers that pick words out of file text.
 */
#include "import/model_format.h"

#include "model/model.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// OBJ must stay first: objFormat and the fallback of formatNamed take entry 0.
const ModelFormat kModelFormats[] = {
    {"Wavefront OBJ", ".obj", "model/obj", false, true},
    {"glTF 2.0", ".gltf", "model/gltf+json", true, true},
    {"binary glTF", ".glb", "model/gltf-binary", true, true},
    {"STL", ".stl", "model/stl", true, false},
    {"PLY", ".ply", nullptr, true, false},
    {"COLLADA", ".dae .zae", "model/vnd.collada+xml", true, true},
    {"3DS", ".3ds", "image/x-3ds", true, true},
    {"FBX", ".fbx", nullptr, true, true},
    {"OFF", ".off", nullptr, true, false},
};
// Counted here because the header declares the array without its size, so sizeof works only where
// the entries are listed.
const size_t kModelFormatCount = sizeof kModelFormats / sizeof kModelFormats[0];

namespace {

// The name must be spelled exactly as in the table; one that matches no entry yields OBJ.
const ModelFormat& formatNamed(const char* name) {
    for (const ModelFormat& format : kModelFormats)
        if (std::strcmp(format.name, name) == 0) return format;
    return kModelFormats[0];
}

// Goes from the highest byte down, so bytes 01 02 00 00 give 0x201 = 513. Nothing is
// bounds-checked: the caller makes sure that at + 4 bytes are there.
uint32_t littleEndian32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The text after a UTF-8 byte order mark and leading white space.
std::string_view skipBlank(std::string_view text) {
    // The mark is three bytes, and is dropped only at the very start, before any white space.
    if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    return text.substr(first);
}

std::string_view firstToken(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(0, end);
}

// OFF's first line: "OFF", or with the letters of what each vertex also holds before it
// (ST, C, N, 4, n), as in "COFF" or "STCNOFF".
bool isOffKeyword(std::string_view token) {
    if (token.size() < 3 || token.substr(token.size() - 3) != "OFF") return false;
    // A bare "OFF" leaves no letters to check, which all_of accepts.
    return std::all_of(token.begin(), token.end() - 3, [](char c) {
        return c == 'S' || c == 'T' || c == 'C' || c == 'N' || c == '4' || c == 'n';
    });
}

bool isBinaryStl(std::string_view head, uint64_t fileSize) {
    // An 80-byte header, the triangle count, then 50 bytes a triangle.
    if (head.size() < 84 || fileSize < 84) return false;
    // Two triangles make 84 + 2 * 50 = 184 bytes. The remainder is tested too, or 185 bytes would
    // also divide to 2. Dividing the 64-bit size, rather than multiplying the 32-bit count, cannot
    // overflow.
    return (fileSize - 84) % 50 == 0 && (fileSize - 84) / 50 == littleEndian32(head, 80);
}

} // namespace

const ModelFormat& objFormat() {
    return kModelFormats[0];
}

const ModelFormat* formatOfContent(std::string_view head, uint64_t fileSize) {
    head = head.substr(0, kFormatHeadBytes);
    if (head.size() >= 12 && startsWith(head, "glTF")) return &formatNamed("binary glTF");
    if (startsWith(head, "Kaydara FBX Binary")) return &formatNamed("FBX");
    // A 3DS file is one chunk, 0x4D4D, whose length is the file's.
    if (head.size() >= 6 && startsWith(head, "MM") && littleEndian32(head, 2) == fileSize)
        return &formatNamed("3DS");
    // Comes before the text tests, so a binary STL whose header happens to begin with "solid" is
    // settled by its size.
    if (isBinaryStl(head, fileSize)) return &formatNamed("STL");

    const std::string_view text = skipBlank(head);
    const std::string_view first = firstToken(text);
    if (first == "ply") return &formatNamed("PLY");
    if (isOffKeyword(first)) return &formatNamed("OFF");
    // The word alone could open any text, so a second STL keyword must also lie within the head.
    if (first == "solid" &&
        (text.find("facet") != std::string_view::npos || text.find("endsolid") != text.npos))
        return &formatNamed("STL");
    if (startsWith(text, "; FBX")) return &formatNamed("FBX");
    if (startsWith(text, "<") && text.find("<COLLADA") != std::string_view::npos)
        return &formatNamed("COLLADA");
    // glTF's JSON holds an "asset" object, most often first.
    if (startsWith(text, "{") && text.find("\"asset\"") != std::string_view::npos)
        return &formatNamed("glTF 2.0");
    return nullptr;
}

const ModelFormat* formatOfExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot in a folder's name is no extension: "v1.2/model" gives null.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const ModelFormat& format : kModelFormats) {
        std::string_view list = format.extensions;
        while (!list.empty()) {
            const std::string_view one = firstToken(list);
            if (one == extension) return &format;
            // For ".dae .zae", taking off ".dae" leaves " .zae", whose space skipBlank drops
            // before the next round.
            list = skipBlank(list.substr(one.size()));
        }
    }
    return nullptr;
}

bool looksLikeObjText(std::string_view head) {
    if (head.find('\0') != std::string_view::npos) return false;
    // The keyword table of the reader itself.
    static const Model keywords(1.0f, Vec3());
    std::string_view rest = head;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        const std::string_view text = skipBlank(line);
        // The first line that is neither blank nor a comment decides alone; later lines are not
        // looked at.
        if (!text.empty() && text[0] != '#') return keywords.parsers.count(firstToken(text)) != 0;
        // Needed before the step below: npos + 1 wraps to 0, which would remove nothing and loop
        // forever.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // An empty head, or one of only blank lines and comments, counts as OBJ.
    return true;
}

std::string modelExtensionList() {
    std::string list;
    for (const ModelFormat& format : kModelFormats) {
        std::string_view extensions = format.extensions;
        while (!extensions.empty()) {
            const std::string_view one = firstToken(extensions);
            if (!list.empty()) list += ", ";
            list += one;
            extensions = skipBlank(extensions.substr(one.size()));
        }
    }
    return list;
}
