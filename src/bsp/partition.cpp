// Building a model's partition tree: the model is halved in z, the halves again, down
// to maxSplitDepth; each cut splits the groups, and the faces that cross it.
#include "bsp/bsp_node.h"
#include "camera/plane.h"
#include "camera/vec3.h"
#include "model/corner_box.h"
#include "model/face.h"
#include "model/face_group.h"
#include "model/fast/record_pool.h"
#include "model/fast/slices.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Signed distance of p from the cutting plane, in single precision. Classifying a
// face and cutting it must see the same value for a corner, so both go through here.
inline float planeDistance(const Plane& plane, const Vec3& p) {
    return plane.normal.dot(p) + plane.d;
}

// Appends the face to the front half when no corner is below the plane (a face in
// the plane included), to the back half when none is above, and cuts it into both
// otherwise, which is also where a corner at a distance that is not a number goes.
// `ids`: null, or the numbers of the face's corners (FaceGroup::cornerIds), which a
// face goes with whole; the faces cut from it share with none.
void classifyFace(Face& face, const uint32_t* ids, FaceGroup& front, FaceGroup& back,
                  const Plane& plane, RecordPool<Face>& pool);

} // namespace

void Model::buildBsp() {
    buildBsp(cornerBoxOf(*this));
}

void Model::buildBsp(const CornerBox& corners) {
    std::printf("\t'%s' will use Binary Space Partition.\n", fileName.c_str());

    // The box keeps the origin in it. A corner that is not finite is left out: it would
    // make the box, and every cut of it, infinite or no number at all, and so drop every
    // face of the model.
    const Vec3 minimum(std::min(0.0f, corners.minimum.x), std::min(0.0f, corners.minimum.y),
                       std::min(0.0f, corners.minimum.z));
    const Vec3 maximum(std::max(0.0f, corners.maximum.x), std::max(0.0f, corners.maximum.y),
                       std::max(0.0f, corners.maximum.z));

    delete bspRoot;
    bspRoot = new BspNode;
    bspRoot->bounds = Box(minimum, maximum);
    bspRoot->groups = groups;
    bspRoot->facePool = new RecordPool<Face>;
    splitNode(bspRoot, 0);
}

namespace {

// How high a group's corners lie: a group wholly on one side of a cut goes to that side
// as it is, without a look at each face.
struct Heights {
    // Every coordinate of every corner is finite: each corner's distance from a cut in z
    // is then that of its height alone.
    bool finite = true;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();

    Heights() = default;
    // A large group's slices each find their own, gathered in order.
    explicit Heights(const FaceGroup& group) {
        const std::vector<Face*>& faces = group.faces;
        const size_t slices = sliceCountFor(faces.size());
        std::vector<Heights> found(slices);
        forEachSlice(faces.size(), slices, [&](size_t slice, size_t first, size_t end) {
            Heights part;
            for (size_t f = first; f < end; ++f)
                for (const Vec3& p : faces[f]->positions)
                    part.take(isFinite(p), p.z, p.z);
            found[slice] = part;
        });
        for (const Heights& part : found)
            take(part.finite, part.low, part.high);
    }

  private:
    void take(bool allFinite, float lowest, float highest) {
        finite = finite && allFinite;
        low = std::min(low, lowest);
        high = std::max(high, highest);
    }
};

// The groups of a node split among its children, the node's own let go.
class Partition {
  public:
    Partition(BspNode* root, RecordPool<Face>& pool) : root(root), pool(pool) {}

    void split(BspNode* node, int depth);

  private:
    const Heights& heightsOf(const FaceGroup* group) {
        auto found = heights.find(group);
        if (found == heights.end()) found = heights.emplace(group, Heights(*group)).first;
        return found->second;
    }

    // The model's own group as a new group of the tree with all its faces, as the cut of
    // a group that lies wholly on one side makes it, and its corners' numbers (a group of
    // the tree moves to the side as it is).
    static FaceGroup* wholeCopyOf(FaceGroup& group) {
        FaceGroup* copy = new FaceGroup;
        copy->material = group.material;
        if (group.materialRuns.empty()) {
            copy->faces = group.faces;
        } else {
            copy->faces.reserve(group.faces.size());
            group.forEachFaceMaterial([&](size_t i, Material* of) {
                copy->useMaterial(of);
                copy->faces.push_back(group.faces[i]);
            });
        }
        copy->cornerIds.swap(group.cornerIds);
        return copy;
    }

    BspNode* root;
    RecordPool<Face>& pool;
    std::unordered_map<const FaceGroup*, Heights> heights;
};

void Partition::split(BspNode* node, int depth) {
    const Vec3 minimum = node->bounds.minimum();
    const Vec3 maximum = node->bounds.maximum();
    const float zMid = (minimum.z + maximum.z) * 0.5f;

    BspNode* front = new BspNode;
    BspNode* back = new BspNode;
    front->bounds = Box(Vec3(minimum.x, minimum.y, zMid), maximum);
    back->bounds = Box(minimum, Vec3(maximum.x, maximum.y, zMid));
    node->front = front;
    node->back = back;

    Plane plane;
    plane.normal = Vec3(0.0f, 0.0f, 1.0f);
    plane.d = -zMid;
    front->groups.reserve(node->groups.size());
    back->groups.reserve(node->groups.size());
    // The root's groups are the model's own; below it they were made by the split
    // above, and go to a child whole or are let go.
    const bool owned = node != root;
    for (FaceGroup*& group : node->groups) {
        if (group->faces.empty()) continue;
        const Heights& at = heightsOf(group);
        // The corners' distances from the cut are those of their heights, which round
        // in their order. A face goes to the front when none is below, so a group does
        // when its lowest is not; to the back, where it may touch the cut, only when its
        // highest is below it.
        std::vector<FaceGroup*>* whole = nullptr;
        if (at.finite && planeDistance(plane, Vec3(0.0f, 0.0f, at.low)) >= 0.0f)
            whole = &front->groups;
        else if (at.finite && planeDistance(plane, Vec3(0.0f, 0.0f, at.high)) < 0.0f)
            whole = &back->groups;
        if (whole && owned) {
            whole->push_back(group);
            group = nullptr;
            continue;
        }
        if (whole) {
            FaceGroup* copy = wholeCopyOf(*group);
            heights.emplace(copy, at);
            whole->push_back(copy);
            continue;
        }
        const size_t frontBefore = front->groups.size(), backBefore = back->groups.size();
        group->split(plane, front->groups, back->groups, pool);
        for (size_t i = frontBefore; i < front->groups.size(); ++i)
            heights.emplace(front->groups[i], Heights(*front->groups[i]));
        for (size_t i = backBefore; i < back->groups.size(); ++i)
            heights.emplace(back->groups[i], Heights(*back->groups[i]));
    }
    for (FaceGroup* group : node->groups) {
        if (!group) continue;
        heights.erase(group);
        // The model's own groups are not drawn while it has a tree: the numbers of their
        // corners, which serve the drawing, went with their faces.
        std::vector<uint32_t>().swap(group->cornerIds);
        if (owned) delete group;
    }
    node->groups.clear();
    node->groups.shrink_to_fit();

    if (front->groups.empty()) {
        delete front;
        node->front = nullptr;
    } else if (depth + 1 <= maxSplitDepth) {
        split(front, depth + 1);
    }
    if (back->groups.empty()) {
        delete back;
        node->back = nullptr;
    } else if (depth + 1 <= maxSplitDepth) {
        split(back, depth + 1);
    }
}

} // namespace

void Model::splitNode(BspNode* node, int depth) {
    Partition(bspRoot, *bspRoot->facePool).split(node, depth);
}

void FaceGroup::split(const Plane& plane, std::vector<FaceGroup*>& front,
                      std::vector<FaceGroup*>& back, RecordPool<Face>& pool) {
    FaceGroup* frontHalf = new FaceGroup;
    FaceGroup* backHalf = new FaceGroup;
    frontHalf->material = material;
    backHalf->material = material;
    // A cut usually halves a group, so each half starts a little above half the
    // faces: most halves never grow, and guessing is cheaper than a counting pass
    // over the faces.
    const size_t expected = faces.size() / 2 + faces.size() / 16 + 4;
    frontHalf->faces.reserve(expected);
    backHalf->faces.reserve(expected);

    const uint32_t* ids = cornerIds.empty() ? nullptr : cornerIds.data();
    if (ids) {
        frontHalf->cornerIds.reserve(3 * expected);
        backHalf->cornerIds.reserve(3 * expected);
    }
    if (materialRuns.empty()) {
        for (size_t i = 0; i < faces.size(); ++i)
            classifyFace(*faces[i], ids ? ids + 3 * i : nullptr, *frontHalf, *backHalf, plane,
                         pool);
    } else {
        // Each piece keeps its face's material.
        forEachFaceMaterial([&](size_t i, Material* of) {
            frontHalf->useMaterial(of);
            backHalf->useMaterial(of);
            classifyFace(*faces[i], ids ? ids + 3 * i : nullptr, *frontHalf, *backHalf, plane,
                         pool);
        });
    }

    if (frontHalf->faces.empty())
        delete frontHalf;
    else
        front.push_back(frontHalf);
    if (backHalf->faces.empty())
        delete backHalf;
    else
        back.push_back(backHalf);
}

namespace {

void classifyFace(Face& face, const uint32_t* ids, FaceGroup& front, FaceGroup& back,
                  const Plane& plane, RecordPool<Face>& pool) {
    float d0 = planeDistance(plane, face.positions[0]);
    float d1 = planeDistance(plane, face.positions[1]);
    float d2 = planeDistance(plane, face.positions[2]);
    FaceGroup* whole = nullptr;
    if (d0 >= 0.0f && d1 >= 0.0f && d2 >= 0.0f)
        whole = &front;
    else if (d0 <= 0.0f && d1 <= 0.0f && d2 <= 0.0f)
        whole = &back;
    if (whole) {
        whole->faces.push_back(&face);
        if (ids) whole->cornerIds.insert(whole->cornerIds.end(), ids, ids + 3);
        return;
    }
    face.split(front, back, plane, pool);
    if (ids) {
        front.cornerIds.resize(3 * front.faces.size(), kNoCornerId);
        back.cornerIds.resize(3 * back.faces.size(), kNoCornerId);
    }
}

// The corners gathered on one side of the cut. A face that really crosses has one
// or two corners on a side and gains two cut corners, so four is the most a side
// ever holds; a face with all three corners on one side stops before any are added.
struct CornerList {
    Vec3 positions[4];
    Vec3 normals[4];
    TexCoord texCoords[4];
    float distances[4];
    int size = 0;

    void append(const Vec3& position, const Vec3& normal, const TexCoord& texCoord,
                float distance) {
        positions[size] = position;
        normals[size] = normal;
        texCoords[size] = texCoord;
        distances[size] = distance;
        ++size;
    }
};

// Built straight into the pool, as the reader builds its faces: a face cleared there
// first and then filled would cost a string store.
Face* makeFace(const CornerList& list, int a, int b, int c, RecordPool<Face>& pool) {
    return pool.makeFrom([&] {
        return Face{{list.positions[a], list.positions[b], list.positions[c]},
                    {list.normals[a], list.normals[b], list.normals[c]},
                    {list.texCoords[a], list.texCoords[b], list.texCoords[c]}};
    });
}

void emitFaces(const CornerList& list, FaceGroup& half, RecordPool<Face>& pool) {
    if (list.size != 3 && list.size != 4) return;
    half.faces.push_back(makeFace(list, 0, 1, 2, pool));
    if (list.size == 4) half.faces.push_back(makeFace(list, 1, 2, 3, pool));
}

} // namespace

void Face::split(FaceGroup& front, FaceGroup& back, const Plane& plane, RecordPool<Face>& pool) {
    CornerList frontList;
    CornerList backList;
    for (int k = 0; k < 3; ++k) {
        float distance = planeDistance(plane, positions[k]);
        // A corner on the plane, or at no number at all, counts as back here.
        CornerList& list = distance > 0.0f ? frontList : backList;
        list.append(positions[k], normals[k], texCoords[k], distance);
    }

    const int frontCount = frontList.size;
    const int backCount = backList.size;
    if (frontCount == 3 || backCount == 3) {
        std::printf("Error in face partitionning##################### front=%d, back=%d\n",
                    frontCount, backCount);
        for (int i = 0; i < frontCount; ++i)
            std::printf("Error in face partitionning frontVertex d=%f\n", frontList.distances[i]);
        for (int i = 0; i < backCount; ++i)
            std::printf("Error in face partitionning backVertex d=%f\n", backList.distances[i]);
        return;
    }

    for (int i = 0; i < frontCount; ++i) {
        for (int j = 0; j < backCount; ++j) {
            const Vec3& fp = frontList.positions[i];
            const Vec3 edge = backList.positions[j] - fp;
            float u = plane.normal.dot(edge);
            float t = u == 0.0f ? 0.0f : (-plane.d - plane.normal.dot(fp)) / u;
            // Written so that a t that is not a number is rejected too.
            if (!(t >= 0.0f && t <= 1.0f)) continue;
            float s = 1.0f - t;
            Vec3 position = fp + edge * t;
            Vec3 normal = frontList.normals[i] * s + backList.normals[j] * t;
            const TexCoord& ft = frontList.texCoords[i];
            const TexCoord& bt = backList.texCoords[j];
            TexCoord texCoord{s * ft.u + t * bt.u, s * ft.v + t * bt.v};
            // An edge to a corner that is not finite, or one too long for a float, gives
            // no corner that could be cut again: the pair adds nothing, as a t out of
            // range does.
            if (!isFinite(position) || !isFinite(normal) || !std::isfinite(texCoord.u) ||
                !std::isfinite(texCoord.v))
                continue;
            frontList.append(position, normal, texCoord, 0.0f);
            backList.append(position, normal, texCoord, 0.0f);
        }
    }

    emitFaces(frontList, front, pool);
    emitFaces(backList, back, pool);
}
