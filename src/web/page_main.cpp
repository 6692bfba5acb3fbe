// The page's entry: the program's start-up and frame loop as the browser runs them. The
// browser calls each frame from its own loop (requestAnimationFrame), since a page
// that never returns to it shows nothing; the address's parameters take the place of
// the command line (page_options.h).
#include "app/engine.h"
#include "app/init.h"
#include "bsp/model_draw.h"
#include "gl/gl_proc_lookup.h"
#include "model/model.h"
#include "web/page_options.h"
#include "web/remote_model.h"
#include "web/web_gl_procs.h"
#include "web/web_input.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

PageOptions options;
Engine* engine = nullptr;
int framesDrawn = 0;
bool looping = false;
// A model dropped on the page, shown from the next frame on.
std::string droppedModel;

// clang-format off
EM_JS(void, publishFrames, (int frames), {
    window.quorvelFrames = frames;
    if (frames === 1 && window.quorvelFirstFrameMs === undefined)
        window.quorvelFirstFrameMs = performance.now();
});
EM_JS(void, publishState, (const char* state), {
    window.quorvelState = UTF8ToString(state);
    if (Module.onQuorvelState) Module.onQuorvelState(window.quorvelState);
});
// clang-format on

void showDroppedModel() {
    const std::string path = droppedModel;
    droppedModel.clear();
    Model* model = readModelToShow(path, options.up);
    if (!model) return;
    delete engine;
    engine = new Engine(model);
    framesDrawn = 0;
}

void drawFrame() {
    if (!droppedModel.empty()) showDroppedModel();
    beginWebFrame();
    engine->update();
    engine->render();
    publishFrames(++framesDrawn);
    if (!engine->running) {
        std::printf("Ending bsp.\n");
        std::fflush(stdout);
        emscripten_cancel_main_loop();
        looping = false;
        publishState("ended");
    } else if (options.frames > 0 && framesDrawn >= options.frames) {
        // The canvas keeps the last frame drawn.
        emscripten_cancel_main_loop();
        looping = false;
        publishState("stopped");
    }
}

void loop() {
    if (looping) return;
    looping = true;
    emscripten_set_main_loop(drawFrame, 0, 0);
}

void start(const std::string& modelPath) {
    engine = startProgram(modelPath, options.up);
    if (!engine) {
        publishState("failed");
        return;
    }
    publishState("running");
    loop();
}

} // namespace

// Called by the page with the path of a model dropped on it, written into its file
// system with the files that came with it.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvelShowModel(const char* path) {
    if (!engine) return;
    droppedModel = path;
    loop();
}

int main(int argc, char** argv) {
    // The GL emulation draws from one interleaved buffer per draw only.
    interleavedGroupBuffers = true;
    glProcLookup = webGlProcLookup;
    std::vector<std::string> errors;
    options = parsePageOptions(std::vector<std::string>(argv + 1, argv + argc), errors);
    for (const std::string& error : errors)
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    if (options.frameMs > 0) setFixedFrameTime(options.frameMs);
    if (!options.modelUrl.empty())
        fetchModel(options.modelUrl, start);
    else
        start("");
    return 0;
}
