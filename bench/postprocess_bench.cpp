// The light-shaft post-process at 1024 x 768 on a frame of the running program: the
// shipped fragment program against a plain loop of 100 even samples with the same
// parameters, both compared with a 1000-sample loop scaled by 100/1000, the picture
// the 100-sample loop approximates.
// Run under an X display from anywhere: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/bench/postprocess_bench
//
// The cost of a program is the median time of whole frames drawn with it minus that
// of frames drawn with a program that adds nothing; the programs take turns frame by
// frame so that they share the machine's load. The error is the mean absolute
// difference per pixel and channel, in 8-bit levels, of the finished frame.
// Fragment programs named on the command line are measured beside the shipped one.
#include "app/engine.h"
#include "app/init.h"
#include "app/light_source.h"
#include "app/resources.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "gl/gl_extensions.h"
#include "gl/shader_loader.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 15;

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
    std::vector<double> frameMs;
    std::vector<unsigned char> picture;
};

// Compiles `fragmentSource` with the shipped vertex program through the loader.
GLhandleARB buildProgram(const std::string& directory, const std::string& fragmentSource) {
    const std::string saved = resourceDirectory;
    resourceDirectory = directory;
    std::ofstream(directory + "frag.glsl") << fragmentSource;
    GLhandleARB vertex = loadShader("vert_simpleTexture.glsl", GL_VERTEX_SHADER_ARB);
    GLhandleARB fragment = loadShader("frag.glsl", GL_FRAGMENT_SHADER_ARB);
    resourceDirectory = saved;
    GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertex);
    glAttachObjectARB(program, fragment);
    glLinkProgramARB(program);
    GLint linked = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        std::fprintf(stderr, "postprocess_bench: a program did not link\n");
        std::exit(1);
    }
    return program;
}

void select(Engine& engine, GLhandleARB program) {
    engine.shaderProgram = program;
    engine.lightPositionOnScreenLocation =
        glGetUniformLocationARB(program, "lightPositionOnScreen");
    engine.exposureLocation = glGetUniformLocationARB(program, "exposure");
    engine.decayLocation = glGetUniformLocationARB(program, "decay");
    engine.densityLocation = glGetUniformLocationARB(program, "density");
    engine.weightLocation = glGetUniformLocationARB(program, "weight");
    engine.myTextureLocation = glGetUniformLocationARB(program, "myTexture");
}

double drawFrame(Engine& engine) {
    glFinish();
    auto start = std::chrono::steady_clock::now();
    engine.render();
    glFinish();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> pixels(1024 * 768 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

double meanAbsoluteError(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    double total = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        total += std::abs(int(a[i]) - int(b[i]));
    return total / double(a.size());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measureView(Engine& engine, const char* view, std::vector<Program>& programs,
                 Program& groundTruth, Program& nothing) {
    select(engine, groundTruth.handle);
    drawFrame(engine);
    groundTruth.picture = readFrame();
    for (Program& p : programs) {
        select(engine, p.handle);
        drawFrame(engine);
        p.picture = readFrame();
        p.frameMs.clear();
    }
    nothing.frameMs.clear();
    for (int round = 0; round < kRounds; ++round) {
        select(engine, nothing.handle);
        nothing.frameMs.push_back(drawFrame(engine));
        for (Program& p : programs) {
            select(engine, p.handle);
            p.frameMs.push_back(drawFrame(engine));
        }
    }

    const double base = median(nothing.frameMs);
    const double reference = median(programs.back().frameMs) - base;
    std::printf("\n%s: light at (%.3f, %.3f) of the occlusion image; frame without shafts "
                "%.1f ms\n",
                view, engine.lightPositionOnScreen[0], engine.lightPositionOnScreen[1], base);
    std::printf("  %-28s %10s %10s %12s %14s\n", "program", "frame ms", "cost ms", "cost / loop",
                "error (levels)");
    for (Program& p : programs) {
        const double frame = median(p.frameMs);
        std::printf("  %-28s %10.1f %10.1f %12.2f %14.3f\n", p.name.c_str(), frame, frame - base,
                    (frame - base) / reference, meanAbsoluteError(p.picture, groundTruth.picture));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> candidates;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i]);
        if (!file) {
            std::fprintf(stderr, "postprocess_bench: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string path = argv[i];
        candidates.emplace_back(path.substr(path.find_last_of('/') + 1),
                                std::string(std::istreambuf_iterator<char>(file), {}));
    }
    if (chdir(QUORVEL_SOURCE_DIR) != 0) {
        std::fprintf(stderr, "postprocess_bench: cannot enter %s\n", QUORVEL_SOURCE_DIR);
        return 1;
    }
    char pattern[] = "/tmp/quorvel-postprocess-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string scratch = std::string(pattern) + "/";
    std::system(("cp ressources/vert_simpleTexture.glsl '" + scratch + "'").c_str());

    // The start-up transcript would bury the table.
    std::fflush(stdout);
    const int table = dup(1);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 1);
    close(nowhere);
    initSDL();
    if (!videoSurface) {
        std::fprintf(stderr, "postprocess_bench: no window; run it under an X display\n");
        return 1;
    }
    initGL();
    Engine* engine = new Engine();
    if (!engine->postProcessUsable) {
        std::fprintf(stderr, "postprocess_bench: the driver gives no post-process\n");
        return 1;
    }
    std::vector<Program> programs(1);
    programs[0].name = "shipped (frag_simpleTexture)";
    programs[0].handle = engine->shaderProgram;
    for (const auto& [name, source] : candidates) {
        programs.emplace_back();
        programs.back().name = name;
        programs.back().handle = buildProgram(scratch, source);
    }
    // Last: the loop the costs are compared with.
    programs.emplace_back();
    programs.back().name = "even loop, 100 samples";
    programs.back().handle = buildProgram(scratch, evenLoop(100));
    Program groundTruth;
    groundTruth.name = "even loop, 1000 samples";
    groundTruth.handle = buildProgram(scratch, evenLoop(1000));
    Program nothing;
    nothing.name = "adds nothing";
    nothing.handle = buildProgram(scratch, kAddsNothing);
    std::fflush(stdout);
    dup2(table, 1);
    close(table);
    std::system(("rm -rf '" + scratch + "'").c_str());

    std::printf("Post-process benchmark at 1024 x 768, %s, %s; medians of %d frames each\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                engine->fboUsable ? "framebuffer object" : "copy path", kRounds);
    std::printf("parameters: exposure %.4f, decay %.2f, density %.2f, weight %.2f; error against "
                "the 1000-sample loop\n",
                engine->uniformExposure, engine->uniformDecay, engine->uniformDensity,
                engine->uniformWeight);

    // The first frame draws the light sphere with the program left current by the
    // start-up; it is not measured.
    drawFrame(*engine);
    measureView(*engine, "Start (light just outside the view)", programs, groundTruth, nothing);

    Camera& camera = *engine->camera;
    const LightSource& light = *engine->light;
    const Vec3 lightPosition(light.position[0], light.position[1], light.position[2]);
    // Turned so that the light stands left of the middle, its rays crossing the
    // structure and the trees.
    camera.center = lightPosition + Vec3(200.0f, -150.0f, -100.0f);
    camera.frustum->update();
    measureView(*engine, "Turned (light in view)", programs, groundTruth, nothing);
    return 0;
}
