// quorvel-capture: the program's own start-up and frame loop with scripted input and
// a fixed frame time, writing chosen frames as PNG files. Usage in capture_options.cpp.
#include "app/engine.h"
#include "app/frame_shot.h"
#include "app/init.h"
#include "app/input_source.h"
#include "app/render_sizes.h"
#include "app/resources.h"
#include "capture_options.h"
#include "capture_script.h"
#include "cli/command_line.h"
#include "cli/option_scan.h"
#include "frame_checker.h"
#include "gl/driver_without.h"
#include "gl/gl_proc_lookup.h"
#include "lib/spawn_process.h"
#include "model/fast/line_reader.h"
#include "model/model.h"
#include "output_paths.h"
#include "private_x_server.h"
#include "resident_memory.h"
#include "scripted_input.h"
#include "shot/png_writer.h"
#include "video_pipe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

const char* const kName = "quorvel-capture";

// The SIGINT, SIGTERM or SIGHUP that asked the run to stop; the loops end after the
// frame they are drawing, so that no file is left half-written.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void requestStop(int signal) {
    stopSignal = signal;
    // A model of one's own may take seconds to read; the reading ends at its next block.
    readingCancelled = 1;
}

// Before SDL starts: SDL 1.2 keeps handlers that are already there instead of
// turning the signals into quit events, which a scripted run never reads. Without
// SA_RESTART, a wait for the X server ends at once. A signal this process was started
// with ignored stays ignored, as a shell's background commands and nohup ask.
void installStopHandlers() {
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

// What the models' GL buffers hold: they are built as groups first come into view, so
// resident memory grows with them while the drift shows new parts of the scene.
int64_t builtBufferBytes(const Engine& engine) {
    int64_t bytes = 0;
    for (const Model* model : {engine.tensoModel, engine.ikalModel, engine.sky1Model,
                               engine.sky2Model, engine.groundModel})
        if (model) bytes += model->builtBufferBytes();
    return bytes;
}

// Turns the signal into the shell's convention of 128 plus its number: SIGINT (2) gives 130,
// SIGTERM (15) gives 143, SIGHUP (1) gives 129. Main passes frame 0 when the stop came before any
// frame was drawn. Call it only once stopSignal is set, since any value other than SIGINT or
// SIGHUP is reported as SIGTERM.
int stoppedStatus(int frame) {
    const char* name = stopSignal == SIGINT   ? "SIGINT"
                       : stopSignal == SIGHUP ? "SIGHUP"
                                              : "SIGTERM";
    std::fprintf(stderr, "%s: stopped by %s after frame %d\n", kName, name, frame);
    return 128 + stopSignal;
}

// False, with `error` set, when `path` is not a regular file or cannot be read whole.
bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::FILE* file = openRegularFile(path);
    if (!file) {
        error = openFailureReason(errno);
        return false;
    }
    // The file is appended to `text` in 64 KiB pieces, so the caller passes an empty string. After
    // a failed read `text` still holds the part that was read.
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. errno is saved before fclose, which may overwrite it.
    const bool failed = std::ferror(file);
    const int readError = errno;
    std::fclose(file);
    if (failed) error = std::strerror(readError);
    return !failed;
}

// The finished frame, read back from the GL once however many files and pipes take it.
class FinishedFrame {
  public:
    // The first call reads the frame and later calls return the same bytes; a frame that nobody
    // asks for costs no readback. The reference is valid only as long as this object, which the
    // loops create anew for each frame.
    const std::vector<unsigned char>& pixels() {
        if (!read) {
            data = readFrame();
            read = true;
        }
        return data;
    }

  private:
    std::vector<unsigned char> data;
    bool read = false;
};

bool shoot(const std::string& outDir, const std::string& file, int frame, bool announce,
           FinishedFrame& finished) {
    const std::string path = (std::filesystem::path(outDir) / file).string();
    std::string error;
    if (!writePng(path, kWindowWidth, kWindowHeight, finished.pixels().data(), error)) {
        std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
        return false;
    }
    if (announce) std::printf("%s: frame %d -> %s\n", kName, frame, path.c_str());
    return true;
}

bool shootEveryFrame(const CaptureOptions& options, int frame, FinishedFrame& finished) {
    // Zero means the series is off, and testing it first also keeps the modulo from dividing by
    // zero. With --shoot-every 3 the frames 3, 6 and 9 are written, not frame 1.
    if (options.shootEvery == 0 || frame % options.shootEvery != 0) return true;
    char file[32];
    // The zero padding keeps the files in frame order when sorted by name: frame 6 becomes
    // frame-000006.png.
    std::snprintf(file, sizeof file, "frame-%06d.png", frame);
    return shoot(options.outDir, file, frame, false, finished);
}

// ffmpeg: the path of the ffmpeg that takes the frames, empty for no video. It is started
// with the first frame, so that a run stopped before that leaves no video.
int runScripted(Engine& engine, const CaptureOptions& options, const CaptureScript& script,
                const std::string& ffmpeg, FrameChecker* checker) {
    std::unique_ptr<VideoPipe> video;
    ScriptedInput input(script, options.frameMs, options.startMs);
    ScopedInputSource scoped(input.source());
    const bool endsAtLastFrame = options.frames == 0 && !script.hasQuit();
    int frame = 1;
    for (; engine.running && !stopSignal; ++frame) {
        std::vector<std::string> shots = input.beginFrame(frame);
        engine.update();
        engine.render();
        FinishedFrame finished;
        for (const std::string& file : shots)
            if (!shoot(options.outDir, file, frame, true, finished)) return 1;
        if (!shootEveryFrame(options, frame, finished)) return 1;
        if (checker) checker->add(frame, finished.pixels());
        std::string error;
        if (!ffmpeg.empty() && !video) {
            video = std::make_unique<VideoPipe>();
            if (!video->start(ffmpeg, options.videoPath, options.frameMs, error)) {
                std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
                return 1;
            }
        }
        if (video && !video->addFrame(finished.pixels(), error)) {
            std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
            return 1;
        }
        SDL_GL_SwapBuffers();
        if (options.frames > 0 && frame >= options.frames) break;
        if (endsAtLastFrame && frame >= script.lastFrame()) break;
    }
    std::string error;
    if (video && !video->finish(error)) {
        std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
        return 1;
    }
    if (video)
        std::printf("%s: %d frames -> %s\n", kName, video->frames(), options.videoPath.c_str());
    if (checker) checker->finish();
    return stopSignal ? stoppedStatus(frame - 1) : 0;
}

int runRealtime(Engine& engine, const CaptureOptions& options) {
    using Clock = std::chrono::steady_clock;
    // The steady clock never jumps when the system time is set, which matters in a run of many
    // hours.
    const Clock::time_point start = Clock::now();
    double nextReport = options.reportSeconds;
    // `slowestInReport` starts again after each report, while `slowest` covers the whole run for
    // the closing line.
    double slowestInReport = 0, slowest = 0;
    int slowestFrame = 0;
    int frame = 1;
    for (; engine.running && !stopSignal; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        engine.update();
        engine.render();
        FinishedFrame finished;
        if (!shootEveryFrame(options, frame, finished)) return 1;
        SDL_GL_SwapBuffers();
        // Taken after the swap, so a frame's time includes any wait for the display and the
        // writing of a PNG when --shoot-every picks this frame.
        const Clock::time_point frameEnd = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
        slowestInReport = std::max(slowestInReport, ms);
        if (ms > slowest) {
            slowest = ms;
            slowestFrame = frame;
        }
        const double elapsed = std::chrono::duration<double>(frameEnd - start).count();
        if (options.reportSeconds > 0 && elapsed >= nextReport) {
            std::printf(
                "%s: after %.0f s: %d frames, resident %ld kB (heap %ld kB, buffers %lld kB), "
                "slowest frame %.1f ms\n",
                kName, elapsed, frame, residentKilobytes(), heapInUseKilobytes(),
                static_cast<long long>(builtBufferBytes(engine) / 1024), slowestInReport);
            // stdout is block-buffered when it goes to a file or pipe; without the flush the
            // reports of a long run would show up late, or be lost if it crashed.
            std::fflush(stdout);
            slowestInReport = 0;
            // Steps from the due time and not from `elapsed`, so that reports do not drift: with S
            // = 10, a report printed at 10.4 s is followed by one due at 20 s. After a stall of 25
            // s, the overdue reports for 10 and 20 s come on two successive frames.
            nextReport += options.reportSeconds;
        }
        if (options.frames > 0 && frame >= options.frames) break;
        // Both limits may be given and the first one reached wins. The time is tested after a
        // whole frame, so the run can exceed it by part of a frame.
        if (options.seconds > 0 && elapsed >= options.seconds) break;
    }
    std::printf("%s: slowest frame %.1f ms (frame %d), resident %ld kB at the end\n", kName,
                slowest, slowestFrame, residentKilobytes());
    return stopSignal ? stoppedStatus(frame - 1) : 0;
}

} // namespace

int main(int argc, char** argv) {
    openMissingStandardStreams();
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kName, error.c_str(), kName);
        return 2;
    }
    if (options.help || options.version) {
        if (options.help)
            printCaptureHelp(stdout);
        else
            printVersion(stdout, kName);
        return finishOutput(stdout, kName) ? 0 : 1;
    }

    CaptureScript script;
    if (!options.scriptPath.empty()) {
        std::string text;
        if (!readFile(options.scriptPath, text, error)) {
            std::fprintf(stderr, "%s: cannot read script %s: %s\n", kName,
                         options.scriptPath.c_str(), error.c_str());
            return 2;
        }
        std::vector<std::string> errors;
        script = parseCaptureScript(options.scriptPath, text, errors);
        for (const std::string& e : errors)
            std::fprintf(stderr, "%s: %s\n", kName, e.c_str());
        if (!errors.empty()) return 2;
    }
    if (!options.realtime && options.frames == 0 && script.lastFrame() == 0) {
        std::fprintf(stderr, "%s: nothing ends the run: give '--frames N' or a script\n", kName);
        return 2;
    }
    if (!prepareOutDirectory(options.outDir, error) ||
        (!options.videoPath.empty() && !checkVideoPath(options.videoPath, error))) {
        std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
        return 2;
    }
    std::string ffmpeg;
    if (!options.videoPath.empty()) {
        ffmpeg = findOnPath("ffmpeg");
        if (ffmpeg.empty()) {
            std::fprintf(stderr,
                         "%s: '--video' pipes the frames to ffmpeg, and no ffmpeg is on PATH "
                         "(on Debian: apt-get install ffmpeg)\n",
                         kName);
            return 2;
        }
    }
    installStopHandlers();
    if (!ensureXDisplay(error)) {
        if (stopSignal) return stoppedStatus(0);
        std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
        return 1;
    }
    if (stopSignal) return stoppedStatus(0);
    std::unique_ptr<DriverWithout> withoutFbo;
    if (options.noFbo)
        withoutFbo =
            std::make_unique<DriverWithout>(glProcsOfExtension("GL_EXT_framebuffer_object"));

    // From here on the program's own start-up.
    Engine* engine = startProgram(options.modelPath, options.up);
    if (!engine) return stopSignal ? stoppedStatus(0) : 1;
    std::unique_ptr<FrameChecker> checker;
    if (options.check) checker = std::make_unique<FrameChecker>(options.frameMs);
    int status = options.realtime ? runRealtime(*engine, options)
                                  : runScripted(*engine, options, script, ffmpeg, checker.get());
    if (status == 0) std::printf("Ending bsp.\n");
    // The run itself went well; the frames it checked did not.
    if (status == 0 && checker && !checker->passed()) status = 1;
    return status;
}
