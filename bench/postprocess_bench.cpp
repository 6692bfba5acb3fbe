// The light-shaft post-process at 1024 x 768 on a frame of the running program: the
// shipped fragment program against a plain loop of 100 even samples with the same
// parameters, both compared with a 1000-sample loop scaled by 100/1000, the picture
// the 100-sample loop approximates.
// Run under an X display from anywhere: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/bench/postprocess_bench
//
// The cost of a program is the median time of whole frames drawn with it minus that
// of frames drawn with a program that adds nothing, on the wall clock and in
// processor time of all threads; the programs take turns frame by frame so that they
// share the machine's load. The error is the mean absolute
// difference per pixel and channel, in 8-bit levels, of the finished frame; the bias
// is the mean signed difference, how much darker or brighter the picture is.
// Fragment programs named on the command line are measured beside the shipped one;
// --pictures=DIR writes every measured frame there (start-0.ppm is the shipped one,
// start-truth.ppm the 1000-sample loop).
#include "bench_start.h"

#include "app/engine.h"
#include "app/frame_shot.h"
#include "app/light_source.h"
#include "app/render_sizes.h"
#include "app/resources.h"
#include "app/shaft_program.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "cli/option_scan.h"
#include "gl/gl_extensions.h"
#include "gl/shader_loader.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRounds = 21;

// Where --pictures=DIR asks the frames to be written, as PPM; empty: nowhere.
std::string picturesDirectory;

void writePicture(const std::string& name, const std::vector<unsigned char>& rgb) {
    if (picturesDirectory.empty()) return;
    std::FILE* file = std::fopen((picturesDirectory + "/" + name + ".ppm").c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6 %d %d 255\n", kWindowWidth, kWindowHeight);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
}

// The textbook loop: `samples` even steps towards the light, the sum scaled so that
// any count keeps the brightness of 100 samples.
std::string evenLoop(int samples) {
    return "#version 110\n"
           "uniform sampler2D myTexture;\n"
           "uniform vec2 lightPositionOnScreen;\n"
           "uniform float exposure;\n"
           "uniform float decay;\n"
           "uniform float density;\n"
           "uniform float weight;\n"
           "const int SAMPLES = " +
           std::to_string(samples) +
           ";\n"
           "void main()\n"
           "{\n"
           "    vec2 coord = gl_TexCoord[0].st;\n"
           "    vec2 delta = (coord - lightPositionOnScreen) * (density / float(SAMPLES));\n"
           "    float illumination = 1.0;\n"
           "    vec3 sum = vec3(0.0);\n"
           "    for (int i = 0; i < SAMPLES; ++i) {\n"
           "        coord -= delta;\n"
           "        sum += texture2D(myTexture, coord).rgb * (illumination * weight);\n"
           "        illumination *= decay;\n"
           "    }\n"
           "    gl_FragColor = vec4(sum * (exposure * 100.0 / float(SAMPLES)), 1.0);\n"
           "}\n";
}

const char* const kAddsNothing = "#version 110\n"
                                 "uniform sampler2D myTexture;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0) + 0.0 * "
                                 "texture2D(myTexture, gl_TexCoord[0].st);\n"
                                 "}\n";

struct Program {
    std::string name;
    GLhandleARB handle = 0;
    // Drawn over the window directly, never through the engine's shaft target: the
    // loops the shipped program is measured against are taken at every pixel.
    bool everyPixel = false;
    std::vector<double> frameMs;
    std::vector<double> cpuMs;
    std::vector<unsigned char> picture;
};

// Compiles `fragmentSource` with the shipped vertex program through the loader.
GLhandleARB buildProgram(const std::string& directory, const std::string& fragmentSource) {
    const std::string saved = resourceDirectory;
    resourceDirectory = directory;
    std::ofstream(directory + "frag.glsl") << fragmentSource;
    GLhandleARB vertex = loadShader("vert_simpleTexture.glsl", GL_VERTEX_SHADER_ARB);
    GLhandleARB fragment = loadShader("frag.glsl", GL_FRAGMENT_SHADER_ARB, shaftProgramPrelude());
    resourceDirectory = saved;
    bool linked = false;
    const GLhandleARB program = linkProgram(vertex, fragment, linked);
    if (!linked) {
        std::fprintf(stderr, "postprocess_bench: a program did not link\n");
        std::exit(1);
    }
    return program;
}

void select(Engine& engine, GLhandleARB program) {
    engine.shaderProgram = program;
    engine.lookUpUniforms();
}

double cpuNowMs() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

// One whole frame with `program`; its wall-clock time and the processor time of all
// the process's threads (llvmpipe rasterises on its own), which other load on the
// machine barely changes.
void drawFrame(Engine& engine, const Program& program, std::vector<double>* wallMs = nullptr,
               std::vector<double>* cpuMs = nullptr) {
    select(engine, program.handle);
    glFinish();
    const double cpuStart = cpuNowMs();
    const auto start = std::chrono::steady_clock::now();
    // Without a shaft texture the frame draws the program at every pixel.
    const uint32_t shaftTexture = engine.shaftTexture;
    if (program.everyPixel) engine.shaftTexture = 0;
    engine.render();
    engine.shaftTexture = shaftTexture;
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    const double cpuEnd = cpuNowMs();
    if (wallMs) wallMs->push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (cpuMs) cpuMs->push_back(cpuEnd - cpuStart);
}

struct Difference {
    double mean = 0.0;
    double meanAbsolute = 0.0;
};

Difference difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    double total = 0.0, absolute = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = int(a[i]) - int(b[i]);
        total += d;
        absolute += std::abs(d);
    }
    return {total / double(a.size()), absolute / double(a.size())};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measureView(Engine& engine, const char* view, const char* tag, std::vector<Program>& programs,
                 Program& groundTruth, Program& nothing) {
    drawFrame(engine, groundTruth);
    groundTruth.picture = readFrame();
    writePicture(std::string(tag) + "-truth", groundTruth.picture);
    for (Program& p : programs) {
        drawFrame(engine, p);
        p.picture = readFrame();
        writePicture(std::string(tag) + "-" + std::to_string(&p - programs.data()), p.picture);
        p.frameMs.clear();
        p.cpuMs.clear();
    }
    nothing.frameMs.clear();
    nothing.cpuMs.clear();
    for (int round = 0; round < kRounds; ++round) {
        drawFrame(engine, nothing, &nothing.frameMs, &nothing.cpuMs);
        for (Program& p : programs)
            drawFrame(engine, p, &p.frameMs, &p.cpuMs);
    }

    const double base = median(nothing.frameMs);
    const double cpuBase = median(nothing.cpuMs);
    const double reference = median(programs.back().frameMs) - base;
    const double cpuReference = median(programs.back().cpuMs) - cpuBase;
    std::printf("\n%s: light at (%.3f, %.3f) of the occlusion image\n", view,
                engine.lightPositionOnScreen[0], engine.lightPositionOnScreen[1]);
    std::printf("  frame with a program that adds nothing: %.1f ms wall, %.1f ms processor\n", base,
                cpuBase);
    std::printf("  %-28s %26s %26s %15s %14s %15s %14s\n", "", "wall clock: frame  cost  /loop",
                "processor: frame  cost  /loop", "error (levels)", "bias (levels)", "error to 100",
                "bias to 100");
    const Program& loop = programs.back();
    for (Program& p : programs) {
        const double frame = median(p.frameMs);
        const double cpuFrame = median(p.cpuMs);
        const Difference d = difference(p.picture, groundTruth.picture);
        const Difference toLoop = difference(p.picture, loop.picture);
        std::printf("  %-28s %19.1f %5.1f %5.2f %18.1f %5.1f %5.2f %15.3f %14.3f %15.3f %14.3f\n",
                    p.name.c_str(), frame, frame - base, (frame - base) / reference, cpuFrame,
                    cpuFrame - cpuBase, (cpuFrame - cpuBase) / cpuReference, d.meanAbsolute, d.mean,
                    toLoop.meanAbsolute, toLoop.mean);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> candidates;
    const option options[] = {{"pictures", required_argument, nullptr, 'p'},
                              {"help", no_argument, nullptr, 'h'},
                              {nullptr, 0, nullptr, 0}};
    std::string error;
    bool help = false;
    const bool read = scanOptions(
        argc, argv, "h", options,
        [&](const OptionFound& found) {
            if (found.key == 'p') picturesDirectory = found.value;
            help |= found.key == 'h';
            return true;
        },
        [&](const char* path) {
            std::string source;
            if (!readShaderSource(path, source)) {
                error = std::string("cannot read ") + path;
                return false;
            }
            candidates.emplace_back(std::filesystem::path(path).filename().string(), source);
            return true;
        },
        error);
    const int answer = answerOptions(read, help, "postprocess_bench", argv[0], error,
                                     "[--pictures=DIR] [PROGRAM.glsl ...]");
    if (answer >= 0) return answer;
    BenchStart start("postprocess_bench", QUORVEL_SOURCE_DIR);
    Engine* engine = start.engine;
    if (!engine) return 1;
    if (!engine->postProcessUsable) {
        std::fprintf(stderr, "postprocess_bench: the driver gives no post-process\n");
        return 1;
    }
    char pattern[] = "/tmp/quorvel-postprocess-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string scratch = std::string(pattern) + "/";
    if (std::system(("cp ressources/vert_simpleTexture.glsl '" + scratch + "'").c_str()) != 0)
        return 1;
    std::vector<Program> programs(2);
    programs[0].name = "shipped (frag_simpleTexture)";
    programs[0].handle = engine->shaderProgram;
    // The same program at every pixel of the window, as the copy path draws it.
    programs[1].name = "shipped, at every pixel";
    programs[1].handle = engine->shaderProgram;
    programs[1].everyPixel = true;
    for (const auto& [name, source] : candidates) {
        programs.emplace_back();
        programs.back().name = name;
        programs.back().handle = buildProgram(scratch, source);
    }
    // Last: the loop the costs are compared with.
    programs.emplace_back();
    programs.back().name = "even loop, 100 samples";
    programs.back().handle = buildProgram(scratch, evenLoop(100));
    programs.back().everyPixel = true;
    Program groundTruth;
    groundTruth.name = "even loop, 1000 samples";
    groundTruth.handle = buildProgram(scratch, evenLoop(1000));
    groundTruth.everyPixel = true;
    Program nothing;
    nothing.name = "adds nothing";
    nothing.handle = buildProgram(scratch, kAddsNothing);
    nothing.everyPixel = true;
    start.restoreOutput();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    std::printf("Post-process benchmark at 1024 x 768, %s, %s; medians of %d frames each\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                engine->fboUsable ? "framebuffer object" : "copy path", kRounds);
    std::printf("parameters: exposure %.4f, decay %.2f, density %.2f, weight %.2f; error against "
                "the 1000-sample loop\n",
                engine->uniformExposure, engine->uniformDecay, engine->uniformDensity,
                engine->uniformWeight);

    // The first frame draws the light sphere with the program left current by the
    // start-up; it is not measured.
    drawFrame(*engine, programs[0]);
    measureView(*engine, "Start (light just outside the view)", "start", programs, groundTruth,
                nothing);

    Camera& camera = *engine->camera;
    const LightSource& light = *engine->light;
    const Vec3 lightPosition(light.position[0], light.position[1], light.position[2]);
    // Turned so that the light stands left of the middle, its rays crossing the
    // structure and the trees.
    camera.center = lightPosition + Vec3(200.0f, -150.0f, -100.0f);
    camera.frustum->update();
    measureView(*engine, "Turned (light in view)", "turned", programs, groundTruth, nothing);
    return 0;
}
