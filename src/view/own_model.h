#pragma once

#include "import/up_axis.h"

#include <string>

class Model;

// Reads the model file at `path` (as given on the command line: relative to the working
// directory, or absolute) in any format readModelFile reads, with the files it names, to
// be shown in the structure's place. Needs no GL context: the images are only recorded,
// for Model::loadTextures once there is one. Returns the model (the caller owns it), or
// null with `reason` set when there is nothing to show: the file cannot be opened, is
// not a regular file or of no model format, its reader refuses it, it has no faces, or
// none of them has an area. The file's `up` axis is turned to point up in the scene.
Model* readOwnModel(const std::string& path, std::string& reason, UpAxis up = UpAxis::PlusY);

// Keeps, of the structure read from the shipped scene's file, the ground and the river
// alone: the land the model stands on.
void keepGroundOnly(Model& structure);
