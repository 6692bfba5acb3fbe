// Milliseconds per pass of the frame (occlusion image, shaft image, scene, post-process,
// overlay) at 1024 x 768 along a fixed 300-frame path, with the partition's culling on
// and off.
// Run under an X display from anywhere: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/bench/frame_bench [DIR], where DIR holds the ressources/ folder to draw
// (default: this source tree's), so that two builds can draw the same scene.
//
// Each frame is updated once and then rendered twice, once per culling setting (in
// alternating order, so neither always runs on warm caches), so both see the same
// camera. Passes are split by glFinish and timed on the wall clock; the GL timer
// query of each pass (median) is printed beside it where the driver has one; on
// llvmpipe it sees little of the rasterisation, which runs on its own threads. A third
// render, culling on, times the frame with its passes unsplit ("unsplit frame"), as the
// program draws it. Beside each pass's wall time is its processor time ("cpu ms", the
// median over the frames), all threads together.
#include "bench_start.h"

#include "app/engine.h"
#include "app/input_source.h"
#include "bsp/model_draw.h"
#include "cli/option_scan.h"
#include "gl/gl_api.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr int kFrameMs = 33;
constexpr int kPasses = 5;
const char* const kPassNames[kPasses] = {"occlusion pass", "shaft image", "scene pass",
                                         "post-process", "overlay"};
// The passes that draw models, whose polygons are counted.
constexpr int kOcclusionPass = 0;
constexpr int kScenePass = 2;

// The path: drift, then forward, a turn by dragging, sideways and a look up.
class BenchPath : private QueuedInput {
  public:
    void beginFrame(int frame) {
        ticks = uint32_t(frame) * kFrameMs;
        keys[SDLK_UP] = frame >= 40 && frame < 100;
        keys[SDLK_LEFT] = frame >= 200 && frame < 240;
        if (frame >= 110 && frame < 180) drag(-2, 0);
        if (frame >= 250 && frame < 280) drag(0, -1);
    }
    using QueuedInput::source;

  private:
    void drag(int dx, int dy) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
        pointerX += dx;
        pointerY += dy;
        e.motion.x = Uint16(pointerX);
        e.motion.y = Uint16(pointerY);
        events.push_back(e);
    }
    int pointerX = 512, pointerY = 384;
};

// GL_TIME_ELAPSED queries, looked up by their core names; absent on old drivers.
struct TimerQueries {
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC getResult = nullptr;
    GLuint names[kPasses] = {};
    bool usable = false;

    void init() {
        genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
        beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
        endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
        getResult = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(
            SDL_GL_GetProcAddress("glGetQueryObjectui64v"));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        bool listed =
            (version && version[0] >= '3' && version[0] <= '9') ||
            (extensions && std::string(extensions).find("GL_ARB_timer_query") != std::string::npos);
        usable = listed && genQueries && beginQuery && endQuery && getResult;
        if (usable) genQueries(kPasses, names);
    }
    void begin(int pass) {
        if (usable) beginQuery(GL_TIME_ELAPSED, names[pass]);
    }
    void end() {
        if (usable) endQuery(GL_TIME_ELAPSED);
    }
    double ms(int pass) {
        if (!usable) return 0;
        GLuint64 ns = 0;
        getResult(names[pass], GL_QUERY_RESULT, &ns);
        return double(ns) / 1e6;
    }
};

struct Samples {
    std::vector<double> wall[kPasses + 1]; // + the whole render
    std::vector<double> cpu[kPasses + 1];  // processor time of all threads, the same
    std::vector<double> gl[kPasses];
    std::vector<double> polygons[kPasses]; // of the occlusion and the scene pass
    std::vector<double> switches;
};

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of all the process's threads, llvmpipe's included (ms): the work a
// pass costs, which other load on the machine changes less than its wall time.
double cpuNowMs() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

void renderTimed(Engine& engine, TimerQueries& timers, Samples& samples) {
    glFinish();
    const Clock::time_point frameStart = Clock::now();
    const double frameCpuStart = cpuNowMs();
    Clock::time_point start = frameStart;
    double cpuStart = frameCpuStart;
    auto split = [&](int pass) {
        timers.end();
        glFinish();
        samples.wall[pass].push_back(since(start));
        samples.cpu[pass].push_back(cpuNowMs() - cpuStart);
        start = Clock::now();
        cpuStart = cpuNowMs();
    };
    timers.begin(0);
    engine.beginFrame();
    // The occlusion pass of the program, split in its two parts.
    engine.drawOcclusionImage();
    split(0);
    timers.begin(1);
    if (engine.shaftsShown()) engine.drawShaftImage();
    split(1);
    const int occlusionPolygons = engine.polygonsRendered;
    timers.begin(2);
    engine.renderScenePass();
    split(2);
    samples.polygons[kOcclusionPass].push_back(occlusionPolygons);
    samples.polygons[kScenePass].push_back(engine.polygonsRendered - occlusionPolygons);
    samples.switches.push_back(engine.textureSwitches);
    timers.begin(3);
    engine.renderPostProcess();
    split(3);
    timers.begin(4);
    engine.renderOverlay();
    split(4);
    samples.wall[kPasses].push_back(since(frameStart));
    samples.cpu[kPasses].push_back(cpuNowMs() - frameCpuStart);
    for (int pass = 0; pass < kPasses; ++pass)
        samples.gl[pass].push_back(timers.ms(pass));
}

// The frame as the program renders it, with no glFinish between its passes, so that
// the driver may overlap them as it does in a running program (ms).
double renderUnsplit(Engine& engine) {
    glFinish();
    const Clock::time_point start = Clock::now();
    engine.render();
    glFinish();
    return since(start);
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void printRow(const char* name, const Samples& on, const Samples& off, int pass, bool gl) {
    std::printf("%-18s", name);
    for (const Samples* s : {&on, &off}) {
        std::printf(" %9.2f %9.2f %9.2f", percentile(s->wall[pass], 0.5),
                    percentile(s->wall[pass], 0.95), percentile(s->cpu[pass], 0.5));
        if (gl) {
            if (pass < kPasses)
                std::printf(" %8.2f", percentile(s->gl[pass], 0.5));
            else
                std::printf(" %8s", "");
        }
        if (pass == kOcclusionPass || pass == kScenePass)
            std::printf(" %9.0f", mean(s->polygons[pass]));
        else
            std::printf(" %9s", "");
        std::printf("   ");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    std::string directory = QUORVEL_SOURCE_DIR, error;
    bool help = false, named = false;
    const bool read = scanOptions(
        argc, argv, "h", options, [&](const OptionFound&) { return help = true; },
        [&](const char* operand) {
            if (named) error = "one scene folder at a time: " + directory + " and " + operand;
            directory = operand;
            return !std::exchange(named, true);
        },
        error);
    const int answer = answerOptions(read, help, "frame_bench", argv[0], error, "[DIR]");
    if (answer >= 0) return answer;
    BenchStart start("frame_bench", directory.c_str());
    Engine* engine = start.engine;
    if (!engine) return 1;
    BenchPath path;
    ScopedInputSource scoped(path.source());
    TimerQueries timers;
    timers.init();

    Samples on, off;
    std::vector<double> unsplit;
    for (int frame = 1; frame <= kFrames; ++frame) {
        path.beginFrame(frame);
        engine->update();
        for (int i = 0; i < 2; ++i) {
            const bool culling = (frame + i) % 2 == 0;
            bspCullingEnabled = culling;
            renderTimed(*engine, timers, culling ? on : off);
        }
        bspCullingEnabled = true;
        unsplit.push_back(renderUnsplit(*engine));
        SDL_GL_SwapBuffers();
    }
    start.restoreOutput();

    const bool gl = timers.usable;
    std::printf("Frame benchmark: %d frames of %d ms along a fixed path, %s\n", kFrames, kFrameMs,
                engine->fboUsable ? "framebuffer object" : "copy path");
    std::printf("renderer: %s; ms by glFinish splits (median, 95th percentile)%s\n\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                gl ? ", GL ms by GL_TIME_ELAPSED (median)" : "");
    std::printf("%-18s %-*s   %s\n", "", gl ? 48 : 39, "culling on", "culling off");
    std::printf("%-18s", "pass");
    for (int i = 0; i < 2; ++i)
        std::printf(" %9s %9s %9s%s %9s   ", "median ms", "p95 ms", "cpu ms", gl ? "    GL ms" : "",
                    "polygons");
    std::printf("\n");
    for (int pass = 0; pass < kPasses; ++pass)
        printRow(kPassNames[pass], on, off, pass, gl);
    printRow("whole frame", on, off, kPasses, gl);
    std::printf("%-18s %9.2f %9.2f\n", "unsplit frame", percentile(unsplit, 0.5),
                percentile(unsplit, 0.95));
    std::printf(
        "\npolygons per frame: %.0f with culling, %.0f without (%.1f%% drawn)\n",
        mean(on.polygons[kOcclusionPass]) + mean(on.polygons[kScenePass]),
        mean(off.polygons[kOcclusionPass]) + mean(off.polygons[kScenePass]),
        100.0 * (mean(on.polygons[kOcclusionPass]) + mean(on.polygons[kScenePass])) /
            std::max(1.0, mean(off.polygons[kOcclusionPass]) + mean(off.polygons[kScenePass])));
    std::printf("texture switches per frame: %.1f with culling, %.1f without\n", mean(on.switches),
                mean(off.switches));
    return 0;
}
