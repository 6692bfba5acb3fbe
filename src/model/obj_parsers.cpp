#include "model/obj_parsers.h"

#include "app/resources.h"
#include "model/fast/plain_corner.h"
#include "model/fast/scan_number.h"
#include "model/model.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The numbers of a "v", "vt" or "vn" line that has fewer than `count`: reported, and
// the missing ones read as 0, so that the element is still stored and the later
// indices keep pointing where the file means them to.
__attribute__((noinline)) void readShortLine(const Parser& parser,
                                             const std::vector<std::string_view>& tokens,
                                             float* numbers, size_t count) {
    parser.report("\"%s\" needs %s numbers; the missing ones are read as 0",
                  std::string(tokens[0]).c_str(), count == 3 ? "three" : "two");
    for (size_t i = 0; i < count; ++i)
        numbers[i] = i + 1 < tokens.size() ? scanFloatPadded(tokens[i + 1]) : 0.0f;
}

// The first `count` numbers of a "v", "vt" or "vn" line, from its second token on.
template <size_t count>
inline void readNumbers(const Parser& parser, const std::vector<std::string_view>& tokens,
                        float (&numbers)[count]) {
    if (__builtin_expect(tokens.size() > count, 1)) {
        for (size_t i = 0; i < count; ++i)
            numbers[i] = scanFloatPadded(tokens[i + 1]);
    } else {
        readShortLine(parser, tokens, numbers, count);
    }
}

inline bool allFinite(float a, float b, float c = 0.0f) {
    return (int(std::isfinite(a)) & int(std::isfinite(b)) & int(std::isfinite(c))) != 0;
}

// Reads as 0 each number of the line that is not finite (or, when `scale` is given, that
// leaves the float range once scaled and offset as positions are), reporting each: one
// infinite corner would otherwise stretch the model's box, and the partition with it, to
// infinity.
__attribute__((noinline)) void
zeroNonFinite(const Parser& parser, const std::vector<std::string_view>& tokens, float* numbers,
              size_t count, const float* scale = nullptr, const float* offset = nullptr) {
    std::string keyword(tokens[0]);
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(numbers[i]))
            parser.report("\"%s\" number %s is not finite; read as 0", keyword.c_str(),
                          quotedToken(tokens[i + 1]).c_str());
        else if (scale && !std::isfinite(*scale * numbers[i] + offset[i]))
            parser.report("\"%s\" number %s leaves the float range once scaled; read as 0",
                          keyword.c_str(), quotedToken(tokens[i + 1]).c_str());
        else
            continue;
        numbers[i] = 0.0f;
    }
}

} // namespace

void ParserVertice::parse(std::vector<std::string_view>& tokens) {
    float n[3];
    readNumbers(*this, tokens, n);
    float s = model->scale;
    const Vec3& o = model->offset;
    float x = s * n[0] + o.x, y = s * n[1] + o.y, z = s * n[2] + o.z;
    if (__builtin_expect(!allFinite(x, y, z), 0)) {
        const float offset[3] = {o.x, o.y, o.z};
        zeroNonFinite(*this, tokens, n, 3, &s, offset);
        x = s * n[0] + o.x;
        y = s * n[1] + o.y;
        z = s * n[2] + o.z;
    }
    appendRecord(model->vertices, model->vectorPool.make(x, y, z));
}

void ParserTexture::parse(std::vector<std::string_view>& tokens) {
    float n[2];
    readNumbers(*this, tokens, n);
    if (__builtin_expect(!allFinite(n[0], n[1]), 0)) zeroNonFinite(*this, tokens, n, 2);
    TexCoord* texCoord = model->texCoordPool.make();
    texCoord->u = n[0];
    texCoord->v = 1.0f - n[1];
    appendRecord(model->texCoords, texCoord);
}

void ParserNormal::parse(std::vector<std::string_view>& tokens) {
    float n[3];
    readNumbers(*this, tokens, n);
    if (__builtin_expect(!allFinite(n[0], n[1], n[2]), 0)) zeroNonFinite(*this, tokens, n, 3);
    appendRecord(model->normals, model->vectorPool.make(n[0], n[1], n[2]));
}

namespace {

// A corner split at "/" the way tokenize does it, without building an array: runs of
// "/" collapse, so 7//9 has the two pieces 7 and 9. Only the first three pieces matter,
// and whether there are more: the count stops at 4.
struct Corner {
    std::string_view pieces[3];
    int count = 0;
};

Corner splitCorner(std::string_view token) {
    Corner corner;
    const char* p = token.data();
    const char* end = p + token.size();
    while (p < end) {
        while (p < end && *p == '/')
            ++p;
        if (p == end) break;
        const char* stop = static_cast<const char*>(std::memchr(p, '/', end - p));
        if (!stop) stop = end;
        if (corner.count == 3) {
            corner.count = 4;
            break;
        }
        corner.pieces[corner.count++] = std::string_view(p, stop - p);
        p = stop;
    }
    return corner;
}

// Splits and converts a corner the plain reader did not take; kept out of the common way.
__attribute__((noinline)) void readAnyCorner(std::string_view token, int (&values)[3], int& count) {
    Corner corner = splitCorner(token);
    count = corner.count;
    for (int i = 0; i < corner.count && i < 3; ++i)
        values[i] = scanInt(corner.pieces[i]);
}

// True when 1 <= index <= available.
inline bool inRange(int index, size_t available) {
    return uint64_t(int64_t(index) - 1) < available;
}

// An index as the file writes it, for messages: the sign and digits that "%d" reads,
// so that one beyond the int range shows as written; "0" when there are no digits.
std::string indexAsWritten(std::string_view piece) {
    size_t at = 0;
    while (at < piece.size() && scanDetail::isSpace(piece[at]))
        ++at;
    size_t begin = at;
    if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) ++at;
    size_t digits = at;
    while (at < piece.size() && scanDetail::isDigit(piece[at]))
        ++at;
    if (at == digits) return "0";
    if (at - begin > quotedLength) return std::string(piece.substr(begin, quotedLength)) + "...";
    return std::string(piece.substr(begin, at - begin));
}

// Checks the corners in order and reports the first fault; false when there is one.
// Two-number corners in a file without normals are no fault: they get a zero normal.
bool checkCorners(const Parser& parser, const Model& model,
                  const std::vector<std::string_view>& tokens, const int (&indices)[3][3],
                  const int (&forms)[3]) {
    auto check = [&](int k, int piece, size_t available, const char* kind) {
        if (inRange(indices[k][piece], available)) return true;
        std::string_view corner = tokens[k + 1];
        parser.report("face corner %s uses %s index %s but %zu are defined above; face skipped",
                      quotedToken(corner).c_str(), kind,
                      indexAsWritten(splitCorner(corner).pieces[piece]).c_str(), available);
        return false;
    };
    for (int k = 0; k < 3; ++k) {
        if (forms[k] == 0) {
            parser.report("face corner %s holds no index; face skipped",
                          quotedToken(tokens[k + 1]).c_str());
            return false;
        }
        if (!check(k, 0, model.vertices.size(), "position")) return false;
        if (forms[k] == 3) {
            if (!check(k, 1, model.texCoords.size(), "texture")) return false;
            if (!check(k, 2, model.normals.size(), "normal")) return false;
        } else if (forms[k] == 2 && !model.normals.empty()) {
            if (!check(k, 1, model.normals.size(), "normal")) return false;
        }
    }
    return true;
}

// Says once per file that two-number corners get a zero normal when no normal is
// defined above them (files written with v/vt corners and no normals at all).
void noteMissingNormals(const Parser& parser, Model& model,
                        const std::vector<std::string_view>& tokens, const int (&forms)[3]) {
    if (model.source.missingNormalsReported || !model.normals.empty()) return;
    for (int k = 0; k < 3; ++k) {
        if (forms[k] != 2) continue;
        parser.report("face corner %s gives two numbers, taken as position and normal, but no "
                      "normal is defined above; such corners get a zero normal (said once for "
                      "this file)",
                      quotedToken(tokens[k + 1]).c_str());
        model.source.missingNormalsReported = true;
        return;
    }
}

} // namespace

void ParserFace::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"f\" needs three corners; face skipped");
        return;
    }
    int indices[3][3];
    int forms[3];
    for (int k = 0; k < 3; ++k) {
        std::string_view token = tokens[k + 1];
        if (!readPlainCorner(token, indices[k], forms[k]))
            readAnyCorner(token, indices[k], forms[k]);
    }

    // The usual face, three corners written v/vt/vn that all lie in range, is checked at
    // once; any other is checked corner by corner, so that the first fault is reported.
    bool usual = false;
    if (forms[0] == 3 && forms[1] == 3 && forms[2] == 3) {
        size_t positions = model->vertices.size();
        size_t texCoords = model->texCoords.size();
        size_t normals = model->normals.size();
        usual = true;
        for (int k = 0; k < 3; ++k)
            usual &= int(inRange(indices[k][0], positions)) &
                     int(inRange(indices[k][1], texCoords)) & int(inRange(indices[k][2], normals));
    }
    // Every index is checked before the face is made, so a bad corner leaves nothing.
    if (!usual) {
        if (!checkCorners(*this, *model, tokens, indices, forms)) return;
        noteMissingNormals(*this, *model, tokens, forms);
    }

    FaceGroup* group = targetGroup();
    // A lone index or more than three pieces leave the corner at the origin, and only the
    // three-piece form sets a texture coordinate: the corners are copied from the model's
    // elements or from zeros. Two pieces with no normals defined keep a zero normal.
    static const Vec3 zero;
    static const TexCoord noTexCoord;
    const Vec3* positions[3];
    const Vec3* normals[3];
    const TexCoord* texCoords[3];
    Vec3* const* vertexData = model->vertices.data();
    Vec3* const* normalData = model->normals.data();
    TexCoord* const* texCoordData = model->texCoords.data();
    for (int k = 0; k < 3; ++k) {
        // v/vt/vn, or two numbers taken as position and normal.
        bool full = forms[k] == 3;
        bool copied = full || forms[k] == 2;
        positions[k] = copied ? vertexData[indices[k][0] - 1] : &zero;
        bool zeroNormal = !copied || (!full && model->normals.empty());
        normals[k] = zeroNormal ? &zero : normalData[indices[k][full ? 2 : 1] - 1];
        texCoords[k] = full ? texCoordData[indices[k][1] - 1] : &noTexCoord;
    }
    // Built straight into the pool: a face built aside and copied in would be read back
    // through stores of 12-byte vectors that the processor cannot forward to the wider
    // loads of the copy, and a face cleared in place first costs a string store.
    Face* face = model->facePool.makeFrom([&] {
        return Face{{*positions[0], *positions[1], *positions[2]},
                    {*normals[0], *normals[1], *normals[2]},
                    {*texCoords[0], *texCoords[1], *texCoords[2]}};
    });
    appendRecord(group->faces, face);
}

void ParserMaterialSelector::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"usemtl\" needs a name; line skipped");
        return;
    }
    FaceGroup* group = targetGroup();
    auto found = model->materials.find(tokens[1]);
    Material* material = found == model->materials.end() ? nullptr : found->second;
    if (!material)
        report("material %s is not defined; the group has no material",
               quotedToken(tokens[1]).c_str());
    model->currentMaterial = material;
    group->material = material;
}

void ParserGroupSelector::parse(std::vector<std::string_view>& tokens) {
    // A bare "g" or "o" still starts a group, with an empty name.
    model->addGroup(tokens.size() < 2 ? std::string_view() : tokens[1]);
}
