#pragma once

#include "model/model.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>

// The triangles of a model and the box about their corners, as the comparisons with
// assimp's readings count them.
struct TriangleBox {
    size_t count = 0;
    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The sum of the triangles' areas: a concave polygon fanned from a corner counts
    // some of its area twice and covers some outside it.
    double area = 0.0;

    void add(float x, float y, float z) {
        const float v[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], v[a]);
            high[a] = std::max(high[a], v[a]);
        }
    }
    // A triangle's corners, as given to add, into its area.
    void addArea(const double (&p)[3][3]) {
        double e[2][3];
        for (int a = 0; a < 3; ++a) {
            e[0][a] = p[1][a] - p[0][a];
            e[1][a] = p[2][a] - p[0][a];
        }
        const double x = e[0][1] * e[1][2] - e[0][2] * e[1][1],
                     y = e[0][2] * e[1][0] - e[0][0] * e[1][2],
                     z = e[0][0] * e[1][1] - e[0][1] * e[1][0];
        area += 0.5 * std::sqrt(x * x + y * y + z * z);
    }
    // Every face of the model's groups, where the file puts it (a recentred model's
    // origin added back).
    void addModel(const Model& model) {
        for (const FaceGroup* group : model.groups)
            for (const Face* face : group->faces) {
                ++count;
                for (const Vec3& p : face->positions)
                    add(float(p.x + model.origin[0]), float(p.y + model.origin[1]),
                        float(p.z + model.origin[2]));
                double corners[3][3];
                for (int k = 0; k < 3; ++k) {
                    const Vec3& p = face->positions[k];
                    corners[k][0] = p.x;
                    corners[k][1] = p.y;
                    corners[k][2] = p.z;
                }
                addArea(corners);
            }
    }
    // Every triangle of the scene's meshes; points and lines are left out.
    void addScene(const aiScene& scene) {
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
            const aiMesh* mesh = scene.mMeshes[m];
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const aiFace& face = mesh->mFaces[f];
                if (face.mNumIndices != 3) continue;
                ++count;
                double corners[3][3];
                for (unsigned k = 0; k < 3; ++k) {
                    const aiVector3D& p = mesh->mVertices[face.mIndices[k]];
                    add(p.x, p.y, p.z);
                    corners[k][0] = p.x;
                    corners[k][1] = p.y;
                    corners[k][2] = p.z;
                }
                addArea(corners);
            }
        }
    }
    // Whether the boxes agree, to `share` of the larger coordinate's size (at least 1).
    bool boundsNear(const TriangleBox& other, float share) const {
        auto near = [&](float a, float b) {
            return std::fabs(a - b) <= share * std::max({std::fabs(a), std::fabs(b), 1.0f});
        };
        for (int a = 0; a < 3; ++a)
            if (!near(low[a], other.low[a]) || !near(high[a], other.high[a])) return false;
        return true;
    }
    std::string text() const {
        std::ostringstream out;
        out << count << " triangles of " << area;
        if (count)
            out << " in [" << low[0] << " " << low[1] << " " << low[2] << "] - [" << high[0] << " "
                << high[1] << " " << high[2] << "]";
        return out.str();
    }
};

// assimp's reading of the file at `path` with the post-processing `steps`; false, with
// `error` set, when assimp refuses it.
inline bool assimpTriangles(const std::string& path, unsigned steps, TriangleBox& triangles,
                            std::string& error) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, steps);
    if (!scene) {
        error = importer.GetErrorString();
        return false;
    }
    triangles.addScene(*scene);
    return true;
}
