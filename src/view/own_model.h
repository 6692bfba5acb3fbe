#pragma once

#include <string>

class Model;

// Reads the OBJ file at `path` (as given on the command line: relative to the working
// directory, or absolute), with the MTL libraries it names, from the file's own folder,
// to be shown in the structure's place. Needs no GL context: the images the libraries
// name are only recorded, for Model::loadTextures once there is one. Returns the model
// (the caller owns it), or null with `reason` set when there is nothing to show: the
// file cannot be opened or is not a regular file, it has no faces, or none of them
// has an area.
Model* readOwnModel(const std::string& path, std::string& reason);

// Keeps, of the structure read from the shipped scene's file, the ground and the river
// alone: the land the model stands on.
void keepGroundOnly(Model& structure);
