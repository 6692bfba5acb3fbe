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

// The usual corner, digits and slashes only, read in one pass; false for anything else,
// which then takes the general way. Gives the same numbers as splitting and converting.
bool readPlainCorner(std::string_view token, int (&values)[3], int& count) {
    count = 0;
    const char* p = token.data();
    const char* end = p + token.size();
    while (p < end) {
        if (*p == '/') {
            ++p;
            continue;
        }
        uint64_t v = scanDetail::load8(p, token.data(), end);
        int n = scanDetail::leadingDigits(v);
        // Not a digit, or an index of eight digits or more: the general way decides.
        if (n == 0 || n == 8) return false;
        if (count < 3) values[count] = int(scanDetail::digitsValue(v, n));
        ++count;
        p += n;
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
        if (!readPlainCorner(token, indices[k], forms[k])) {
            Corner corner = splitCorner(token);
            forms[k] = corner.count;
            for (int i = 0; i < corner.count && i < 3; ++i)
                indices[k][i] = scanInt(corner.pieces[i]);
        }
    }

    // Every index is checked before the face is made, so a bad corner leaves nothing.
    auto check = [&](int index, size_t available, const char* kind, int k) {
        if (index >= 1 && size_t(index) <= available) return true;
        std::string_view corner = tokens[k + 1];
        report("face corner '%.*s' uses %s index %d but %zu are defined above; face skipped",
               int(corner.size()), corner.data(), kind, index, available);
        return false;
    };
    int position[3];
    int texCoord[3] = {0, 0, 0};
    int normal[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (forms[k] == 0) {
            std::string_view token = tokens[k + 1];
            report("face corner '%.*s' holds no index; face skipped", int(token.size()),
                   token.data());
            return;
        }
        position[k] = indices[k][0];
        if (!check(position[k], model->vertices.size(), "position", k)) return;
        if (forms[k] == 3) {
            texCoord[k] = indices[k][1];
            if (!check(texCoord[k], model->texCoords.size(), "texture", k)) return;
            normal[k] = indices[k][2];
            if (!check(normal[k], model->normals.size(), "normal", k)) return;
        } else if (forms[k] == 2) {
            normal[k] = indices[k][1];
            if (!check(normal[k], model->normals.size(), "normal", k)) return;
        }
    }

    FaceGroup* group = targetGroup();
    // Built here and copied once into the pool, so fresh pool memory is written once;
    // starting from a copy of a blank face keeps the clearing to a few vector moves.
    static Face blank;
    Face face = blank;
    for (int k = 0; k < 3; ++k) {
        // A lone index or more than three pieces leave the corner at the origin.
        if (forms[k] != 2 && forms[k] != 3) continue;
        face.positions[k] = *model->vertices[position[k] - 1];
        face.normals[k] = *model->normals[normal[k] - 1];
        if (forms[k] == 3) face.texCoords[k] = *model->texCoords[texCoord[k] - 1];
    }
    group->faces.push_back(model->facePool.make(face));
}
