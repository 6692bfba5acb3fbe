#pragma once

#include "mesh_builder.h"
#include "shape_kit.h"

#include <vector>

// What stands along the eye's drift beyond the structure round the light: gantries
// that carry the colonnade's two lines on down the valley, with cables, sails and
// groves between them, and low clouds over the whole valley. Laid out once; each part
// is added to the mesh's current group, so that it shares that group's material.
class Flight {
  public:
    Flight();

    void addGantries(ShapeKit& kit) const;    // truss
    void addMasts(ShapeKit& kit) const;       // steel: masts on the towers and the cables
    void addSails(ShapeKit& kit) const;       // membrane
    void addWood(ShapeKit& kit);              // steel: trunks and branches
    void addFoliage(MeshBuilder& mesh) const; // crowns and bushes
    void addClouds(MeshBuilder& mesh) const;
    void addRiver(MeshBuilder& mesh) const;

  private:
    struct Gantry {
        double z, top;
    };
    struct Tree {
        double x, z, height, crown;
        int variant;
        std::vector<Vec3d> crownCentres;
    };
    struct Bush {
        Vec3d base;
        double size, spin;
        int variant;
    };

    std::vector<Gantry> gantries;
    std::vector<Tree> trees;
    std::vector<Bush> bushes;
};
