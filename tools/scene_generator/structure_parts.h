#pragma once

#include "mesh_builder.h"
#include "random_stream.h"
#include "shape_kit.h"

#include <vector>

// Pieces shared by the structure round the light and the one along the drift.

// Points of a cable hung from a to b that sags by `sag` at its middle.
std::vector<Vec3d> catenary(const Vec3d& a, const Vec3d& b, double sag, int segments);

// A card of foliage: a quad facing the given direction, its tile chosen by variant and
// by the light it catches.
void foliageCard(MeshBuilder& mesh, const Vec3d& centre, const Vec3d& facing, double size,
                 double spin, int variant);

// A bark trunk rising from base to 0.7 of height, leaning by up to maxLean of its
// height in x and in z towards its top; returns the points of its axis.
std::vector<Vec3d> addTrunk(ShapeKit& kit, RandomStream& random, const Vec3d& base, double height,
                            double maxLean, int segments, double radiusBase, double radiusTop,
                            int sides);

// A direction uniformly distributed over the sphere.
Vec3d randomDirection(RandomStream& random);

// A perforated membrane over the bilinear patch c00-c10-c11-c01, in cells of panels.
void addMembrane(ShapeKit& kit, const Vec3d& c00, const Vec3d& c10, const Vec3d& c11,
                 const Vec3d& c01, int cellsU, int cellsV);
