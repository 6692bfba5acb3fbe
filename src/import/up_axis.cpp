/*
 * Parses the name of an up axis and turns model geometry so that this axis becomes +y. The turn is
 * a swap of components with sign changes, so it adds no rounding. standUp applies it in place, so
 * a second call would turn the model again.
 */
#include "import/up_axis.h"

#include "model/model.h"

#include <cctype>

namespace {

struct AxisName {
    const char* name;
    UpAxis axis;
};
const AxisName kAxes[] = {
    {"+X", UpAxis::PlusX},  {"-X", UpAxis::MinusX}, {"+Y", UpAxis::PlusY},
    {"-Y", UpAxis::MinusY}, {"+Z", UpAxis::PlusZ},  {"-Z", UpAxis::MinusZ},
};

} // namespace

bool parseUpAxis(const std::string& text, UpAxis& axis) {
    // A lone letter gets a plus: "z" becomes "+z", then "+Z" below. A lone "-" becomes "+-" and
    // matches nothing.
    std::string name = text.size() == 1 ? "+" + text : text;
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const AxisName& known : kAxes)
        if (name == known.name) {
            axis = known.axis;
            return true;
        }
    // `axis` keeps the caller's value when no name matches.
    return false;
}

const char* upAxisList() {
    return "+X, -X, +Y, -Y, +Z or -Z";
}

Vec3 standingUp(const Vec3& v, UpAxis axis) {
    switch (axis) {
    case UpAxis::PlusX:
        return {-v.y, v.x, v.z};
    case UpAxis::MinusX:
        return {v.y, -v.x, v.z};
    case UpAxis::PlusY:
        return v;
    case UpAxis::MinusY:
        return {v.x, -v.y, -v.z};
    case UpAxis::PlusZ:
        return {v.x, v.z, -v.y};
    case UpAxis::MinusZ:
        return {v.x, -v.z, v.y};
    }
    return v;
}

void standUp(Model& model, UpAxis axis) {
    if (axis == UpAxis::PlusY) return;
    // Turns keep lengths and the corners' order: normals turn as positions do.
    model.facePool.forEach([&](Face& face) {
        for (int k = 0; k < 3; ++k) {
            face.positions[k] = standingUp(face.positions[k], axis);
            face.normals[k] = standingUp(face.normals[k], axis);
        }
    });
    // Faces hold copies of their corner data, so the model's own lists need the same turn.
    for (Vec3* vertex : model.vertices)
        *vertex = standingUp(*vertex, axis);
    for (Vec3* normal : model.normals)
        *normal = standingUp(*normal, axis);
}
