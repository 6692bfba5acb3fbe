#include "model/model.h"

Model::Model(float scale, Vec3 offset) : scale(scale), offset(offset) {}

Model::~Model() {}
