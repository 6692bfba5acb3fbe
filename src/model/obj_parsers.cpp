#include "model/obj_parsers.h"

#include "model/fast/plain_corner.h"
#include "model/fast/scan_number.h"
#include "model/model.h"

#include <cstring>

void ParserVertice::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"v\" needs three numbers; line skipped");
        return;
    }
    float s = model->scale;
    const Vec3& o = model->offset;
    float x = scanFloatPadded(tokens[1]);
    float y = scanFloatPadded(tokens[2]);
    float z = scanFloatPadded(tokens[3]);
    appendRecord(model->vertices, model->vectorPool.make(s * x + o.x, s * y + o.y, s * z + o.z));
}

void ParserTexture::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 3) {
        report("\"vt\" needs two numbers; line skipped");
        return;
    }
    TexCoord* texCoord = model->texCoordPool.make();
    texCoord->u = scanFloatPadded(tokens[1]);
    texCoord->v = 1.0f - scanFloatPadded(tokens[2]);
    appendRecord(model->texCoords, texCoord);
}

void ParserNormal::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        report("\"vn\" needs three numbers; line skipped");
        return;
    }
    appendRecord(model->normals,
                 model->vectorPool.make(scanFloatPadded(tokens[1]), scanFloatPadded(tokens[2]),
                                        scanFloatPadded(tokens[3])));
}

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
            usual &= int(inRange(indices[k][0], positions)) &
                     int(inRange(indices[k][1], texCoords)) & int(inRange(indices[k][2], normals));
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

void ParserMaterialSelector::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"usemtl\" needs a name; line skipped");
        return;
    }
    FaceGroup* group = targetGroup();
    auto found = model->materials.find(tokens[1]);
    Material* material = found == model->materials.end() ? nullptr : found->second;
    if (!material)
        report("material '%.*s' is not defined; the group has no material", int(tokens[1].size()),
               tokens[1].data());
    model->currentMaterial = material;
    group->material = material;
}

void ParserGroupSelector::parse(std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2) {
        report("\"%.*s\" needs a name; line skipped", int(tokens[0].size()), tokens[0].data());
        return;
    }
    model->addGroup(tokens[1]);
}
