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

} // namespace

void ParserFace::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"f\" needs three corners; face skipped");
        return;
    }
    int position[3];
    int texCoord[3] = {0, 0, 0};
    int normal[3] = {0, 0, 0};
    int forms[3];
    // Every index is checked before the face is made, so a bad corner leaves nothing.
    auto check = [&](int index, size_t available, const char* kind, std::string_view corner) {
        if (index >= 1 && size_t(index) <= available) return true;
        report("face corner '%.*s' uses %s index %d but %zu are defined above; face skipped",
               int(corner.size()), corner.data(), kind, index, available);
        return false;
    };
    for (int k = 0; k < 3; ++k) {
        std::string_view token = tokens[k + 1];
        Corner corner = splitCorner(token);
        forms[k] = corner.count;
        if (corner.count == 0) {
            report("face corner '%.*s' holds no index; face skipped", int(token.size()),
                   token.data());
            return;
        }
        position[k] = scanInt(corner.pieces[0]);
        if (!check(position[k], model->vertices.size(), "position", token)) return;
        if (corner.count == 3) {
            texCoord[k] = scanInt(corner.pieces[1]);
            if (!check(texCoord[k], model->texCoords.size(), "texture", token)) return;
            normal[k] = scanInt(corner.pieces[2]);
            if (!check(normal[k], model->normals.size(), "normal", token)) return;
        } else if (corner.count == 2) {
            normal[k] = scanInt(corner.pieces[1]);
            if (!check(normal[k], model->normals.size(), "normal", token)) return;
        }
    }

    FaceGroup* group = targetGroup();
    Face* face = model->facePool.make();
    for (int k = 0; k < 3; ++k) {
        // A lone index or more than three pieces leave the corner at the origin.
        if (forms[k] != 2 && forms[k] != 3) continue;
        face->positions[k] = *model->vertices[position[k] - 1];
        face->normals[k] = *model->normals[normal[k] - 1];
        if (forms[k] == 3) face->texCoords[k] = *model->texCoords[texCoord[k] - 1];
    }
    group->faces.push_back(face);
}
