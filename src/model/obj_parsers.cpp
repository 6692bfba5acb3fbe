#include "model/obj_parsers.h"

#include "app/resources.h"
#include "model/fast/plain_corner.h"
#include "model/fast/token_split.h"
#include "model/model.h"
#include "model/number_token.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The numbers of a "v", "vt" or "vn" line that has fewer than `count`: when it has fewer
// than `required` it is reported, and the missing ones are read as 0, so that the element
// is still stored and the later indices keep pointing where the file means them to.
__attribute__((noinline)) void readShortLine(const Parser& parser,
                                             const std::vector<std::string_view>& tokens,
                                             float* numbers, size_t count, size_t required) {
    if (tokens.size() <= required) {
        if (required == 1)
            parser.report("\"%s\" needs a number; it is read as 0", std::string(tokens[0]).c_str());
        else
            parser.report("\"%s\" needs %s numbers; the missing ones are read as 0",
                          std::string(tokens[0]).c_str(), required == 3 ? "three" : "two");
    }
    for (size_t i = 0; i < count; ++i)
        numbers[i] = i + 1 < tokens.size() ? parser.number(tokens, i + 1) : 0.0f;
}

// Reads again, one by one, the numbers of a line that has one that is not wholly a number,
// so that each such is reported and read as 0.
__attribute__((noinline)) void readMalformed(const Parser& parser,
                                             const std::vector<std::string_view>& tokens,
                                             float* numbers, size_t count) {
    for (size_t i = 0; i < count; ++i)
        numbers[i] = parser.number(tokens, i + 1);
}

// The first `count` numbers of a "v", "vt" or "vn" line, from its second token on; the
// line needs `required` of them, further tokens are ignored.
template <size_t count>
inline void readNumbers(const Parser& parser, const std::vector<std::string_view>& tokens,
                        float (&numbers)[count], size_t required = count) {
    if (__builtin_expect(tokens.size() > count, 1)) {
        bool whole = true;
        for (size_t i = 0; i < count; ++i)
            whole &= readFloatToken(tokens[i + 1], numbers[i]);
        if (__builtin_expect(!whole, 0)) readMalformed(parser, tokens, numbers, count);
    } else {
        readShortLine(parser, tokens, numbers, count, required);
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

// The position of a "v" line whose numbers were read as `n`, less the model's origin
// (which the first such line sets), in double: the numbers as the file writes them
// where a double reads them so, else as read.
__attribute__((noinline)) Vec3 recentred(Model& model, const std::vector<std::string_view>& tokens,
                                         const float (&n)[3]) {
    double p[3];
    for (size_t i = 0; i < 3; ++i) {
        p[i] = n[i];
        // A number the line lacks was read as 0.
        if (i + 1 >= tokens.size()) continue;
        const std::string_view token = tokens[i + 1];
        double precise;
        const auto [stop, failure] =
            std::from_chars(token.data(), token.data() + token.size(), precise);
        // Another form ("+1", "0x1p3") or a number read as 0 for its fault keeps the float.
        if (failure == std::errc() && stop == token.data() + token.size() && float(precise) == n[i])
            p[i] = precise;
    }
    if (!model.originSet) {
        std::copy(p, p + 3, model.origin);
        model.originSet = true;
    }
    const double s = model.scale;
    return Vec3(float(s * (p[0] - model.origin[0]) + model.offset.x),
                float(s * (p[1] - model.origin[1]) + model.offset.y),
                float(s * (p[2] - model.origin[2]) + model.offset.z));
}

// The position of a "v" line's numbers, scaled and offset by the model's transform.
inline Vec3 placed(const Model& model, const float (&n)[3]) {
    const float s = model.scale;
    const Vec3& o = model.offset;
    return Vec3(s * n[0] + o.x, s * n[1] + o.y, s * n[2] + o.z);
}

inline bool isZero(const float (&n)[3]) {
    return n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f;
}

} // namespace

void ParserVertice::parse(std::vector<std::string_view>& tokens) {
    float n[3];
    readNumbers(*this, tokens, n);
    Vec3 position = placed(*model, n);
    if (__builtin_expect(!allFinite(position.x, position.y, position.z), 0)) {
        float s = model->scale;
        const float offset[3] = {model->offset.x, model->offset.y, model->offset.z};
        zeroNonFinite(*this, tokens, n, 3, &s, offset);
        position = placed(*model, n);
    }
    if (__builtin_expect(model->recentre, 0)) {
        appendRecord(model->vertices, model->vectorPool.make(recentred(*model, tokens, n)));
        return;
    }
    appendRecord(model->vertices, model->vectorPool.make(position));
}

bool ParserVertice::parseLine(const char* text, const char* end) {
    // A recentred model reads its numbers again in double, from the tokens.
    float n[3];
    if (model->recentre || !readLeadingFloats(text, end, n)) return false;
    const Vec3 position = placed(*model, n);
    if (!allFinite(position.x, position.y, position.z)) return false;
    appendRecord(model->vertices, model->vectorPool.make(position));
    return true;
}

void ParserTexture::parse(std::vector<std::string_view>& tokens) {
    // "vt u [v [w]]": v is 0 when not written.
    float n[2];
    readNumbers(*this, tokens, n, 1);
    if (__builtin_expect(!allFinite(n[0], n[1]), 0)) zeroNonFinite(*this, tokens, n, 2);
    TexCoord* texCoord = model->texCoordPool.make();
    texCoord->u = n[0];
    texCoord->v = 1.0f - n[1];
    appendRecord(model->texCoords, texCoord);
}

bool ParserTexture::parseLine(const char* text, const char* end) {
    float n[2];
    if (!readLeadingFloats(text, end, n) || !allFinite(n[0], n[1])) return false;
    TexCoord* texCoord = model->texCoordPool.make();
    texCoord->u = n[0];
    texCoord->v = 1.0f - n[1];
    appendRecord(model->texCoords, texCoord);
    return true;
}

void ParserNormal::parse(std::vector<std::string_view>& tokens) {
    float n[3];
    readNumbers(*this, tokens, n);
    if (__builtin_expect(!allFinite(n[0], n[1], n[2]), 0)) {
        zeroNonFinite(*this, tokens, n, 3);
    } else if (__builtin_expect(isZero(n), 0)) {
        report("\"vn\" is the zero vector, which points nowhere; the faces that use it take "
               "their own normal there");
    }
    // Kept in its place, so that the later indices still point where the file means them
    // to; the faces read it as missing.
    if (isZero(n)) model->zeroNormalRead = true;
    appendRecord(model->normals, model->vectorPool.make(n[0], n[1], n[2]));
}

bool ParserNormal::parseLine(const char* text, const char* end) {
    float n[3];
    if (!readLeadingFloats(text, end, n) || !allFinite(n[0], n[1], n[2]) || isZero(n)) return false;
    appendRecord(model->normals, model->vectorPool.make(n[0], n[1], n[2]));
    return true;
}

namespace {

// The piece of a corner for one slot (0 position, 1 texture coordinate, 2 normal): the
// text before the first "/", between the first and the second, after the second.
std::string_view cornerPiece(std::string_view token, int slot) {
    size_t begin = 0;
    for (int i = 0; i < slot; ++i) {
        size_t slash = token.find('/', begin);
        if (slash == std::string_view::npos) return std::string_view();
        begin = slash + 1;
    }
    size_t end = token.find('/', begin);
    return token.substr(begin, (end == std::string_view::npos ? token.size() : end) - begin);
}

// True when `piece` is an index as the format writes one: an optional sign and digits.
bool isIndex(std::string_view piece) {
    size_t at = piece[0] == '+' || piece[0] == '-' ? 1 : 0;
    if (at == piece.size()) return false;
    for (; at < piece.size(); ++at)
        if (piece[at] < '0' || piece[at] > '9') return false;
    return true;
}

// Reads a corner the plain reader did not take; false, after reporting it, when it is not
// one of the four forms or holds an index that is not a number. An empty texture or
// normal piece counts as not written ("1/2/", "1//").
__attribute__((noinline)) bool readAnyCorner(const Parser& parser, std::string_view token,
                                             CornerIndices& corner) {
    size_t slashes = 0;
    for (char c : token)
        slashes += c == '/';
    if (slashes > 2) {
        parser.report("face corner %s is not written v, v/vt, v//vn or v/vt/vn; face skipped",
                      quotedToken(token).c_str());
        return false;
    }
    corner.has = 0;
    for (int slot = 0; slot < 3; ++slot) {
        std::string_view piece = cornerPiece(token, slot);
        if (piece.empty()) {
            if (slot > 0) continue;
            parser.report("face corner %s holds no position index; face skipped",
                          quotedToken(token).c_str());
            return false;
        }
        if (!isIndex(piece)) {
            parser.report("face corner %s holds %s, which is not an index; face skipped",
                          quotedToken(token).c_str(), quotedToken(piece).c_str());
            return false;
        }
        corner.index[slot] = readIndexToken(piece);
        corner.has |= 1u << slot;
    }
    return true;
}

// True when 1 <= index <= available.
inline bool inRange(int index, size_t available) {
    return uint64_t(int64_t(index) - 1) < available;
}

// An index as the file writes it, for messages: the sign and digits, so that one beyond
// the int range shows as written.
std::string indexAsWritten(std::string_view piece) {
    if (piece.size() > quotedLength) return std::string(piece.substr(0, quotedLength)) + "...";
    return std::string(piece);
}

// Turns the corner's relative (negative) indices into absolute ones, counted among the
// `available` elements of each kind defined above the face, and checks that every index
// names one of them; false, after reporting the first that does not.
bool resolveCorner(const Parser& parser, std::string_view token, CornerIndices& corner,
                   const size_t (&available)[3]) {
    static const char* const kinds[3] = {"position", "texture", "normal"};
    for (int slot = 0; slot < 3; ++slot) {
        if (!(corner.has & (1u << slot))) continue;
        int64_t index = corner.index[slot];
        if (index < 0) index += int64_t(available[slot]) + 1;
        if (index < 1 || uint64_t(index) > available[slot]) {
            parser.report("face corner %s uses %s index %s but %zu are defined above; face "
                          "skipped",
                          quotedToken(token).c_str(), kinds[slot],
                          indexAsWritten(cornerPiece(token, slot)).c_str(), available[slot]);
            return false;
        }
        corner.index[slot] = int(index);
    }
    return true;
}

// The unit normal of the polygon through `positions` in their order, counter-clockwise
// seen from the side it points to (Newell's sum, which also serves polygons that are not
// quite flat or are concave); zero when the polygon has no area.
Vec3 polygonNormal(const std::vector<Vec3>& positions) {
    double x = 0.0, y = 0.0, z = 0.0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3& a = positions[i];
        const Vec3& b = positions[i + 1 < positions.size() ? i + 1 : 0];
        x += (double(a.y) - b.y) * (double(a.z) + b.z);
        y += (double(a.z) - b.z) * (double(a.x) + b.x);
        z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) return Vec3();
    return Vec3(float(x / length), float(y / length), float(z / length));
}

} // namespace

// Inline in both readers of the usual face, which keeps its corners in registers.
inline __attribute__((always_inline)) bool
ParserFace::addPlainTriangle(const CornerIndices (&corners)[3]) {
    if ((corners[0].has & corners[1].has & corners[2].has) != cornerFull || model->zeroNormalRead)
        return false;
    size_t positions = model->vertices.size();
    size_t texCoords = model->texCoords.size();
    size_t normals = model->normals.size();
    bool inside = true;
    for (int k = 0; k < 3; ++k)
        inside &= int(inRange(corners[k].index[0], positions)) &
                  int(inRange(corners[k].index[1], texCoords)) &
                  int(inRange(corners[k].index[2], normals));
    if (!inside) return false;

    FaceGroup* group = model->currentGroup ? model->currentGroup : targetGroup();
    Vec3* const* vertexData = model->vertices.data();
    TexCoord* const* texCoordData = model->texCoords.data();
    Vec3* const* normalData = model->normals.data();
    const CornerIndices &a = corners[0], &b = corners[1], &c = corners[2];
    // Built straight into the pool: a face built aside and copied in would be read back
    // through stores of 12-byte vectors that the processor cannot forward to the wider
    // loads of the copy, and a face cleared in place first costs a string store.
    Face* face = model->facePool.makeFrom([&] {
        return Face{
            {*vertexData[a.index[0] - 1], *vertexData[b.index[0] - 1], *vertexData[c.index[0] - 1]},
            {*normalData[a.index[2] - 1], *normalData[b.index[2] - 1], *normalData[c.index[2] - 1]},
            {*texCoordData[a.index[1] - 1], *texCoordData[b.index[1] - 1],
             *texCoordData[c.index[1] - 1]}};
    });
    appendRecord(group->faces, face);
    return true;
}

void ParserFace::parse(std::vector<std::string_view>& tokens) {
    CornerIndices corners[3];
    if (__builtin_expect(tokens.size() != 4, 0) || !readPlainCorner(tokens[1], corners[0]) ||
        !readPlainCorner(tokens[2], corners[1]) || !readPlainCorner(tokens[3], corners[2]) ||
        !addPlainTriangle(corners))
        readPolygon(tokens);
}

bool ParserFace::parseLine(const char* text, const char* end) {
    // Three corners and nothing after them. A corner followed by anything but a blank
    // leaves the next one empty, or the line unfinished.
    CornerIndices corners[3];
    const char* p = text;
    for (CornerIndices& corner : corners) {
        p = pastBlanks(p, end);
        const size_t length = readPlainCornerAt(p, end, corner);
        if (!length) return false;
        p += length;
    }
    return pastBlanks(p, end) == end && addPlainTriangle(corners);
}

void ParserFace::readPolygon(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"f\" needs three corners; face skipped");
        return;
    }
    // Every corner is read and checked before a triangle is made, so a bad corner leaves
    // nothing of its polygon.
    size_t count = tokens.size() - 1;
    cornerScratch.resize(count);
    const size_t available[3] = {model->vertices.size(), model->texCoords.size(),
                                 model->normals.size()};
    unsigned common = cornerFull;
    for (size_t k = 0; k < count; ++k) {
        std::string_view token = tokens[k + 1];
        CornerIndices& corner = cornerScratch[k];
        if (!readPlainCorner(token, corner) && !readAnyCorner(*this, token, corner)) return;
        if (!resolveCorner(*this, token, corner, available)) return;
        // A zero normal is none: the corner takes the polygon's.
        if (model->zeroNormalRead && (corner.has & cornerNormal) &&
            *model->normals[corner.index[2] - 1] == Vec3())
            corner.has &= ~cornerNormal;
        common &= corner.has;
    }
    positionScratch.resize(count);
    for (size_t k = 0; k < count; ++k)
        positionScratch[k] = *model->vertices[cornerScratch[k].index[0] - 1];
    // Corners without a normal take the polygon's own, so that it is shaded flat.
    Vec3 faceNormal = common & cornerNormal ? Vec3() : polygonNormal(positionScratch);

    FaceGroup* group = targetGroup();
    auto normalOf = [&](size_t k) -> const Vec3& {
        const CornerIndices& corner = cornerScratch[k];
        return corner.has & cornerNormal ? *model->normals[corner.index[2] - 1] : faceNormal;
    };
    static const TexCoord noTexCoord;
    auto texCoordOf = [&](size_t k) -> const TexCoord& {
        const CornerIndices& corner = cornerScratch[k];
        return corner.has & cornerTexture ? *model->texCoords[corner.index[1] - 1] : noTexCoord;
    };
    // A convex polygon is fanned from its first corner, a concave one cut into ears.
    triangleScratch.clear();
    if (triangulator.cut(positionScratch, triangleScratch) == PolygonCut::fanTooLarge)
        report("the polygon of %zu corners is not convex, and too large to be cut into ears "
               "(%zu corners at most); it is fanned from its first corner",
               count, kLargestEarClippedPolygon);
    for (size_t t = 0; t + 2 < triangleScratch.size(); t += 3) {
        const uint32_t a = triangleScratch[t], b = triangleScratch[t + 1],
                       c = triangleScratch[t + 2];
        Face* face = model->facePool.makeFrom([&] {
            return Face{{positionScratch[a], positionScratch[b], positionScratch[c]},
                        {normalOf(a), normalOf(b), normalOf(c)},
                        {texCoordOf(a), texCoordOf(b), texCoordOf(c)}};
        });
        appendRecord(group->faces, face);
    }
}

void ParserMaterialSelector::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"usemtl\" needs a name; line skipped");
        return;
    }
    FaceGroup* group = model->mergeGroups ? nullptr : targetGroup();
    auto found = model->materials.find(tokens[1]);
    Material* material = found == model->materials.end() ? nullptr : found->second;
    if (!material)
        report("material %s is not defined; the group has no material",
               quotedToken(tokens[1]).c_str());
    model->currentMaterial = material;
    if (model->mergeGroups) {
        model->groupThatDraws(material);
        return;
    }
    // A material names the faces below it: after faces of another material the group goes
    // on as a new one of the same name, and the faces above keep theirs.
    if (!group->faces.empty() && group->material != material) group = model->addGroup(group->name);
    group->material = material;
}

void ParserGroupSelector::parse(std::vector<std::string_view>& tokens) {
    // Merged, the faces go on into the group of what they draw.
    if (model->mergeGroups) {
        model->groupThatDraws(model->currentMaterial);
        return;
    }
    // A bare "g" or "o" still starts a group, with an empty name. The material selected
    // last goes on into the new group until a "usemtl" line changes it.
    FaceGroup* group = model->addGroup(tokens.size() < 2 ? std::string_view() : tokens[1]);
    group->material = model->currentMaterial;
}
