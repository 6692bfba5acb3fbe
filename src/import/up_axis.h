#pragma once

#include "camera/vec3.h"

#include <string>

class Model;

// The axis of a model file that points up: +Y, as glTF has it, unless the command line's
// --up names another (CAD and 3D-printing files are mostly +Z up).
enum class UpAxis { PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };

// `text` as --up takes it: "+X", "-X", "+Y", "-Y", "+Z" or "-Z", in any case, the "+"
// optional. False for anything else.
bool parseUpAxis(const std::string& text, UpAxis& axis);

// The values --up takes, for --help and messages: "+X, -X, +Y, -Y, +Z or -Z".
const char* upAxisList();

// Where a point of a file whose `axis` is up stands in the scene, whose up is +y: the
// quarter or half turn that brings that axis to +y (about x for the z and y axes, about
// z for the x axis). +Z turns (x, y, z) into (x, z, -y).
Vec3 standingUp(const Vec3& v, UpAxis axis);

// Turns every position and normal read into `model` so that its file's `axis` points up
// in the scene. Before the partition, which would keep the old boxes.
void standUp(Model& model, UpAxis axis);
