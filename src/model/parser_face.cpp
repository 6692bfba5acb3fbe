#include "model/parser_face.h"

#include "model/model.h"
#include "model/scan_number.h"

#include <cstring>

namespace {

// A corner split at "/" the way tokenize does it, without building an array: runs of
// "/" collapse, so 7//9 has the two pieces 7 and 9. Only the count and the first three
// pieces matter.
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
        if (corner.count < 3) corner.pieces[corner.count] = std::string_view(p, stop - p);
        ++corner.count;
        p = stop;
    }
    return corner;
}

// The usual corner, digits and slashes only and at most 32 characters, read without
// splitting it first; false for anything else, which then takes the general way. Gives
// the same numbers as splitting and converting. The token must be followed by 32 readable
// bytes (the reader's lines are).
bool readPlainCorner(std::string_view token, int (&values)[3], int& count) {
#if defined(__SSE2__)
    size_t length = token.size();
    if (length - 1 >= 32) return false;
    const char* p = token.data();
    // Two 16-byte compares give the digit and slash positions as bit masks; the pieces are
    // the runs of digits, so their starts and ends come off the masks at once and the
    // numbers are converted independently of each other.
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i slash = _mm_set1_epi8('/');
    // '0' to '9' move to the bottom of the signed range, where one compare finds them.
    const __m128i toBottom = _mm_set1_epi8(char('0' ^ 0x80));
    const __m128i belowTen = _mm_set1_epi8(char(-128 + 10));
    auto maskOf = [](__m128i a, __m128i b) {
        return uint32_t(_mm_movemask_epi8(a)) | uint32_t(_mm_movemask_epi8(b)) << 16;
    };
    uint32_t inside = uint32_t((uint64_t(1) << length) - 1);
    uint32_t slashes = maskOf(_mm_cmpeq_epi8(low, slash), _mm_cmpeq_epi8(high, slash)) & inside;
    uint32_t digits = maskOf(_mm_cmplt_epi8(_mm_sub_epi8(low, toBottom), belowTen),
                             _mm_cmplt_epi8(_mm_sub_epi8(high, toBottom), belowTen)) &
                      inside;
    if ((digits | slashes) != inside) return false;
    uint32_t starts = digits & ~(digits << 1);
    uint32_t ends = digits & ~(digits >> 1);
    // Slashes only, or more than three pieces: the general way decides.
    if (!starts) return false;
    uint32_t second = starts & (starts - 1);
    uint32_t third = second & (second - 1);
    if (third && !(third & (third - 1))) {
        // Three pieces, the usual v/vt/vn, without a loop.
        uint32_t secondEnd = ends & (ends - 1);
        uint32_t thirdEnd = secondEnd & (secondEnd - 1);
        int start0 = __builtin_ctz(starts), start1 = __builtin_ctz(second);
        int start2 = __builtin_ctz(third);
        int size0 = __builtin_ctz(ends) - start0 + 1, size1 = __builtin_ctz(secondEnd) - start1 + 1;
        int size2 = __builtin_ctz(thirdEnd) - start2 + 1;
        // Nine digits and more may leave the int range: the general way saturates them.
        if ((size0 > 8) | (size1 > 8) | (size2 > 8)) return false;
        values[0] = int(scanDetail::digitsAt(p + start0, size0));
        values[1] = int(scanDetail::digitsAt(p + start1, size1));
        values[2] = int(scanDetail::digitsAt(p + start2, size2));
        count = 3;
        return true;
    }
    count = 0;
    do {
        int start = __builtin_ctz(starts);
        int size = __builtin_ctz(ends) - start + 1;
        // Nine digits and more may leave the int range: the general way saturates them.
        if (size > 8 || count == 3) return false;
        values[count++] = int(scanDetail::digitsAt(p + start, size));
        starts &= starts - 1;
        ends &= ends - 1;
    } while (starts);
    return true;
#else
    (void)token;
    (void)values;
    (void)count;
    return false;
#endif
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

// Checks the corners in order and reports the first fault; false when there is one.
bool checkCorners(const Parser& parser, const Model& model,
                  const std::vector<std::string_view>& tokens, const int (&indices)[3][3],
                  const int (&forms)[3]) {
    auto check = [&](int index, size_t available, const char* kind, int k) {
        if (inRange(index, available)) return true;
        std::string_view corner = tokens[k + 1];
        parser.report("face corner '%.*s' uses %s index %d but %zu are defined above; face skipped",
                      int(corner.size()), corner.data(), kind, index, available);
        return false;
    };
    for (int k = 0; k < 3; ++k) {
        if (forms[k] == 0) {
            std::string_view token = tokens[k + 1];
            parser.report("face corner '%.*s' holds no index; face skipped", int(token.size()),
                          token.data());
            return false;
        }
        if (!check(indices[k][0], model.vertices.size(), "position", k)) return false;
        if (forms[k] == 3) {
            if (!check(indices[k][1], model.texCoords.size(), "texture", k)) return false;
            if (!check(indices[k][2], model.normals.size(), "normal", k)) return false;
        } else if (forms[k] == 2) {
            if (!check(indices[k][1], model.normals.size(), "normal", k)) return false;
        }
    }
    return true;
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
            usual &= inRange(indices[k][0], positions) & inRange(indices[k][1], texCoords) &
                     inRange(indices[k][2], normals);
    }
    // Every index is checked before the face is made, so a bad corner leaves nothing.
    if (!usual && !checkCorners(*this, *model, tokens, indices, forms)) return;

    FaceGroup* group = targetGroup();
    // A lone index or more than three pieces leave the corner at the origin, and only the
    // three-piece form sets a texture coordinate: the corners are copied from the model's
    // elements or from zeros.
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
        normals[k] = copied ? normalData[indices[k][full ? 2 : 1] - 1] : &zero;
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
