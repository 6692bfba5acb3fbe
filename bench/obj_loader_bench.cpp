// Loads a generated OBJ of about 100 MB (one million v/vt/vn triangles, 40 groups,
// eight materials) with our reader and with tinyobjloader in one run, then partitions
// the loaded model, and prints the times, the throughput and the ratio.

#include "app/resources.h"
#include "model/model.h"

#include <benchmark/benchmark.h>
#ifdef QUORVEL_HAVE_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const int gridSide = 708; // 708 x 708 vertices give 999 698 triangles
const int groupCount = 40;
const int materialCount = 8;
const std::string cacheDir = "/tmp/quorvel-obj-bench/";
// A cached mesh is recognised by this name alone, so a change to the grid or its formulas takes
// effect only under a new name or once the cached files are deleted.
const std::string objName = "grid_v1.obj";

// Gives -1 for a missing file, which keeps it apart from an empty one of size 0.
long long fileSize(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// Writes the test mesh unless a complete copy is already cached.
void ensureMesh() {
    mkdir(cacheDir.c_str(), 0755);
    std::string objPath = cacheDir + objName;
    std::string donePath = objPath + ".done";
    // The marker is an empty file, so size 0 counts as present; the mesh itself must have content.
    if (fileSize(donePath) >= 0 && fileSize(objPath) > 0) return;

    std::FILE* mtl = std::fopen((cacheDir + "grid.mtl").c_str(), "w");
    for (int m = 0; m < materialCount; ++m)
        std::fprintf(mtl, "newmtl mat%d\nKd %.3f 0.5 0.5\nKa 0.1 0.1 0.1\nd 1\n\n", m, m / 8.0);
    std::fclose(mtl);

    // The mesh grows under a temporary name and is renamed when finished, with the marker made
    // last. A run broken off midway leaves no marker, and the next one writes the mesh again.
    std::string partial = objPath + ".part";
    std::FILE* obj = std::fopen(partial.c_str(), "w");
    std::fprintf(obj, "# generated grid for the reader benchmark\nmtllib grid.mtl\n");
    for (int row = 0; row < gridSide; ++row)
        for (int col = 0; col < gridSide; ++col) {
            // Centres the grid on the origin: columns 0 to 707 give x from -258.774 to 258.043.
            double x = (col - gridSide / 2) * 0.731;
            double z = (row - gridSide / 2) * 0.731;
            double y = 12.0 * std::sin(x * 0.05) * std::cos(z * 0.031);
            std::fprintf(obj, "v %.6f %.6f %.6f\n", x, y, z);
        }
    for (int row = 0; row < gridSide; ++row)
        for (int col = 0; col < gridSide; ++col)
            std::fprintf(obj, "vt %.6f %.6f\n", col / double(gridSide - 1),
                         row / double(gridSide - 1));
    for (int row = 0; row < gridSide; ++row)
        for (int col = 0; col < gridSide; ++col) {
            // nx and nz stay within 0.3 of zero, so the root below is taken of at least 0.82 and
            // the normal has unit length.
            double nx = std::sin(col * 0.01) * 0.3, nz = std::cos(row * 0.013) * 0.3;
            double ny = std::sqrt(1.0 - nx * nx - nz * nz);
            std::fprintf(obj, "vn %.6f %.6f %.6f\n", nx, ny, nz);
        }
    // Rounded up so that the groups never exceed groupCount: (707 + 39) / 40 gives 18 rows each,
    // and the 40th group gets the remaining 5.
    int rowsPerGroup = (gridSide - 1 + groupCount - 1) / groupCount;
    for (int row = 0; row < gridSide - 1; ++row) {
        if (row % rowsPerGroup == 0) {
            int group = row / rowsPerGroup;
            std::fprintf(obj, "g strip%d\nusemtl mat%d\n", group, group % materialCount);
        }
        for (int col = 0; col < gridSide - 1; ++col) {
            // OBJ indices count from 1. Positions, texture coordinates and normals were written in
            // the same row order, so one index serves all three. The first cell has a = 1, b = 2,
            // c = 709, d = 710, giving triangles 1 2 709 and 2 710 709, which wind the same way.
            int a = row * gridSide + col + 1, b = a + 1, c = a + gridSide, d = c + 1;
            std::fprintf(obj, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c);
            std::fprintf(obj, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b, b, b, d, d, d, c, c, c);
        }
    }
    std::fclose(obj);
    std::rename(partial.c_str(), objPath.c_str());
    std::fclose(std::fopen(donePath.c_str(), "w"));
}

// The reader prints its progress lines; they would bury the figures.
struct QuietStdout {
    int saved;
    QuietStdout() {
        std::fflush(stdout);
        saved = dup(1);
        if (!std::freopen("/dev/null", "w", stdout)) std::perror("obj_loader_bench: /dev/null");
    }
    // Flushing first sends what was buffered while quiet to /dev/null; after dup2 it would appear
    // among the figures.
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
};

size_t countFaces(const Model& model) {
    size_t faces = 0;
    for (const FaceGroup* group : model.groups)
        faces += group->faces.size();
    return faces;
}

// Times loadObj together with the face count, as peer does, so the two figures cover the same
// work.
void ours(benchmark::State& state) {
    resourceDirectory = cacheDir;
    size_t faces = 0;
    for (auto _ : state) {
        // On the heap, so that the delete can fall inside the paused stretch.
        auto* model = new Model(1.0f, Vec3());
        {
            QuietStdout quiet;
            model->loadObj(objName);
        }
        faces = countFaces(*model);
        // Releasing the model is not part of loading.
        state.PauseTiming();
        delete model;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fileSize(cacheDir + objName));
    state.counters["faces"] = double(faces);
}

#ifdef QUORVEL_HAVE_TINYOBJLOADER
// Holds everything LoadObj fills in, so that a single delete releases it outside the timing.
struct PeerResult {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
};

void peer(benchmark::State& state) {
    size_t faces = 0;
    for (auto _ : state) {
        auto* result = new PeerResult;
        // The last argument turns triangulation off; the mesh holds nothing but triangles.
        bool ok =
            tinyobj::LoadObj(&result->attrib, &result->shapes, &result->materials, &result->warn,
                             &result->err, (cacheDir + objName).c_str(), cacheDir.c_str(), false);
        if (!ok) state.SkipWithError(result->err.c_str());
        faces = 0;
        for (const auto& shape : result->shapes)
            faces += shape.mesh.num_face_vertices.size();
        state.PauseTiming();
        delete result;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fileSize(cacheDir + objName));
    state.counters["faces"] = double(faces);
}
#endif

// The reverse of ours: the load is paused and only buildBsp is timed. Each iteration loads a new
// model, so no build starts from an already partitioned one.
void partition(benchmark::State& state) {
    resourceDirectory = cacheDir;
    for (auto _ : state) {
        state.PauseTiming();
        auto* model = new Model(1.0f, Vec3());
        {
            QuietStdout quiet;
            model->loadObj(objName);
        }
        state.ResumeTiming();
        {
            QuietStdout quiet;
            model->buildBsp();
        }
        state.PauseTiming();
        delete model;
        state.ResumeTiming();
    }
}

// Keeps the console table and remembers each run's time per iteration.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Keyed by the name given to RegisterBenchmark, without the suffixes for iterations and real
    // time that the table shows; main looks its figures up by it.
    std::map<std::string, double> seconds;
    // Debian's build of the benchmark library reports itself as a debug build in the
    // context header; that concerns the library's own timing loop, not the code
    // measured here, which is built with optimisation. The header is left at the
    // machine line.
    bool ReportContext(const Context& context) override {
        // Stands in for the base class's own set-up, which this override replaces: ReportRuns
        // needs the name column's width and prints the column titles only while printed_header_ is
        // false.
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        prev_counters_.clear();
        std::printf("%d CPUs, %.0f MHz\n", context.cpu_info.num_cpus,
                    context.cpu_info.cycles_per_second / 1e6);
        // False would make the library skip the benchmarks.
        return true;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregate rows such as means are left out. The adjusted time is per iteration in the
        // run's own unit, so 850 ms is divided by 1000 and stored as 0.85.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Must come before the size is read and the benchmarks run, since they all use the cached
    // file.
    ensureMesh();
    double megabytes = fileSize(cacheDir + objName) / 1e6;
    std::printf("mesh: %s%s, %.1f MB\n", cacheDir.c_str(), objName.c_str(), megabytes);

    // The fixed count replaces the library's own search for one: five loads are timed and
    // averaged, by wall clock.
    benchmark::RegisterBenchmark("load/quorvel", ours)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
#ifdef QUORVEL_HAVE_TINYOBJLOADER
    benchmark::RegisterBenchmark("load/tinyobjloader", peer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
#endif
    benchmark::RegisterBenchmark("build/bsp", partition)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    // Takes the library's own flags, such as --benchmark_filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A benchmark that was filtered out or not built in has no entry and gives 0, which the checks
    // below use to drop its line or avoid dividing by it.
    auto seconds = [&](const char* name) {
        auto found = reporter.seconds.find(name);
        return found == reporter.seconds.end() ? 0.0 : found->second;
    };
    double ourTime = seconds("load/quorvel");
    double peerTime = seconds("load/tinyobjloader");
    double bspTime = seconds("build/bsp");
    std::printf("\nquorvel load:       %8.1f ms  %7.1f MB/s\n", ourTime * 1e3,
                ourTime > 0 ? megabytes / ourTime : 0.0);
    if (peerTime > 0)
        std::printf("tinyobjloader load: %8.1f ms  %7.1f MB/s\n", peerTime * 1e3,
                    megabytes / peerTime);
    // Above 1 means our reader is faster: 3.0 s against 1.5 s prints 2.00x.
    if (ourTime > 0 && peerTime > 0)
        std::printf("ratio (tinyobjloader / quorvel): %.2fx\n", peerTime / ourTime);
    if (bspTime > 0)
        std::printf("quorvel bsp build:  %8.1f ms (beside %.1f ms load)\n", bspTime * 1e3,
                    ourTime * 1e3);
    benchmark::Shutdown();
    return 0;
}
