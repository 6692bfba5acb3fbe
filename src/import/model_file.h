#pragma once

#include <string>

class Model;
struct ModelFormat;

// Reads the model file at `path`, taken as written (relative to the working directory, or
// absolute), with the files it names, in the format its content tells (the signatures
// of formatOfContent), else the one its name's extension tells, else, for text that
// opens as OBJ does, as OBJ: OBJ through the program's own reader, every other format
// through assimp. The model's files may name files anywhere (Model::namesAnyFile).
// Needs no GL context: images are kept for Model::loadTextures. Returns the model (the
// caller owns it) with `format` set (null for a format assimp told), or null with
// `reason` set when the file cannot be opened, is of no model format, or its reader
// refuses it. The faces read are not checked.
Model* readModelFile(const std::string& path, const ModelFormat*& format, std::string& reason);
