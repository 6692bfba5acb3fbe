/*
 * Samples one wavy height field at the corners of a grid and writes it in two formats. Both
 * writers walk the corners row by row through cornerAt, and the numbers from triangleIndices fit
 * only while that walk keeps its order. The OBJ writer prints corners as it goes; the glTF writer
 * gathers arrays first, since lengths and offsets come ahead of the data in its file. Both end in
 * finish, which reports an earlier failed write as well as a failed close.
 */
#include "grid_model.h"

#include "camera/vec3.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The grid's corners: a surface 2 units across and 1 deep, its height a gentle wave.
struct Corner {
    float position[3];
    float normal[3];
    float uv[2];
};

Corner cornerAt(int i, int k, int columns, int rows) {
    const double u = double(i) / columns, v = double(k) / rows;
    const double x = 2.0 * u - 1.0, z = v - 0.5;
    // The height stays within h of zero, and writeGridGlb spells out the same 0.03 in its min and
    // max, so the two must change together.
    const double a = 9.0 * kPi, b = 5.0 * kPi, h = 0.03;
    const double y = h * std::sin(a * x) * std::cos(b * z);
    // The normal of y = f(x, z): (-df/dx, 1, -df/dz), normalised.
    const double dx = h * a * std::cos(a * x) * std::cos(b * z);
    const double dz = -h * b * std::sin(a * x) * std::sin(b * z);
    const double length = std::sqrt(dx * dx + 1.0 + dz * dz);
    return {{float(x), float(y), float(z)},
            {float(-dx / length), float(1.0 / length), float(-dz / length)},
            {float(u), float(v)}};
}

// The corner indices of the grid's triangles, counter-clockwise seen from above.
std::vector<uint32_t> triangleIndices(int columns, int rows) {
    std::vector<uint32_t> indices;
    indices.reserve(size_t(columns) * rows * 6);
    const uint32_t across = uint32_t(columns) + 1;
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < columns; ++i) {
            // With 2 columns a row has 3 corners, so the first quad is a = 0, b = 1, c = 3, d = 4
            // and gives the triangles 0 3 1 and 1 3 4.
            const uint32_t a = uint32_t(k) * across + uint32_t(i), b = a + 1, c = a + across,
                           d = c + 1;
            for (uint32_t index : {a, c, b, b, c, d})
                indices.push_back(index);
        }
    return indices;
}

bool finish(std::FILE* file, const std::string& path, std::string& error) {
    const bool failed = std::ferror(file) != 0;
    // Taken before fclose, which may change errno. The file is closed even after a failed write,
    // and closing flushes the last buffer, so it can fail by itself.
    const int reason = errno;
    if (std::fclose(file) != 0 || failed) {
        error = path + ": " + std::strerror(failed ? reason : errno);
        return false;
    }
    return true;
}

} // namespace

bool writeGridObj(const std::string& path, int columns, int rows, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file, "# a wavy grid of %d x %d quads\ng grid\n", columns, rows);
    for (int k = 0; k <= rows; ++k)
        for (int i = 0; i <= columns; ++i) {
            const Corner c = cornerAt(i, k, columns, rows);
            std::fprintf(file, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.6f %.6f %.6f\n", c.position[0],
                         c.position[1], c.position[2], c.uv[0], c.uv[1], c.normal[0], c.normal[1],
                         c.normal[2]);
        }
    const std::vector<uint32_t> indices = triangleIndices(columns, rows);
    for (size_t t = 0; t < indices.size(); t += 3) {
        // OBJ counts from 1. One number serves position, texture coordinate and normal because
        // each corner writes one of each.
        const uint32_t a = indices[t] + 1, b = indices[t + 1] + 1, c = indices[t + 2] + 1;
        std::fprintf(file, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
    }
    return finish(file, path, error);
}

bool writeGridGlb(const std::string& path, int columns, int rows, std::string& error) {
    std::vector<float> positions, normals, uvs;
    for (int k = 0; k <= rows; ++k)
        for (int i = 0; i <= columns; ++i) {
            const Corner c = cornerAt(i, k, columns, rows);
            positions.insert(positions.end(), c.position, c.position + 3);
            normals.insert(normals.end(), c.normal, c.normal + 3);
            uvs.insert(uvs.end(), c.uv, c.uv + 2);
        }
    const std::vector<uint32_t> indices = triangleIndices(columns, rows);
    const size_t corners = positions.size() / 3;
    // Byte lengths of the four arrays, laid end to end in this order. One quad has 4 corners and 6
    // indices: 48 + 48 + 32 + 24 = 152 bytes. Every element is 4 bytes wide, so the binary chunk
    // needs no padding.
    const size_t p = positions.size() * 4, n = normals.size() * 4, t = uvs.size() * 4,
                 i = indices.size() * 4;
    char json[2048];
    std::snprintf(
        json, sizeof json,
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"TEXCOORD_0":2},)"
        R"("indices":3}]}],"accessors":[)"
        R"({"bufferView":0,"componentType":5126,"count":%zu,"type":"VEC3",)"
        R"("min":[-1,-0.03,-0.5],"max":[1,0.03,0.5]},)"
        R"({"bufferView":1,"componentType":5126,"count":%zu,"type":"VEC3"},)"
        R"({"bufferView":2,"componentType":5126,"count":%zu,"type":"VEC2"},)"
        R"({"bufferView":3,"componentType":5125,"count":%zu,"type":"SCALAR"}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":%zu},)"
        R"({"buffer":0,"byteOffset":%zu,"byteLength":%zu},)"
        R"({"buffer":0,"byteOffset":%zu,"byteLength":%zu},)"
        R"({"buffer":0,"byteOffset":%zu,"byteLength":%zu}],"buffers":[{"byteLength":%zu}]})",
        corners, corners, corners, indices.size(), p, p, n, p + n, t, p + n + t, i, p + n + t + i);
    std::string head = json;
    // A chunk's length must be a multiple of 4, and JSON is padded with spaces: 1001 bytes gain 3,
    // while 1000 gain none thanks to the outer remainder.
    head.append((4 - head.size() % 4) % 4, ' ');
    const uint32_t binary = uint32_t(p + n + t + i);
    const uint32_t total = uint32_t(12 + 8 + head.size() + 8 + binary);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    auto word = [&](uint32_t value) { std::fwrite(&value, 4, 1, file); };
    std::fwrite("glTF", 1, 4, file);
    word(2);
    word(total);
    word(uint32_t(head.size()));
    std::fwrite("JSON", 1, 4, file);
    std::fwrite(head.data(), 1, head.size(), file);
    word(binary);
    std::fwrite("BIN\0", 1, 4, file);
    std::fwrite(positions.data(), 1, p, file);
    std::fwrite(normals.data(), 1, n, file);
    std::fwrite(uvs.data(), 1, t, file);
    std::fwrite(indices.data(), 1, i, file);
    return finish(file, path, error);
}
