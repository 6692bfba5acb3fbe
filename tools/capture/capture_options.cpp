#include "capture_options.h"

#include "cli/command_line.h"

#include <cerrno>
#include <cstdlib>

// A printf format: the cut limits are its two arguments.
const char* const kCaptureUsage =
    R"(Usage: quorvel-capture [OPTION]... [MODEL.obj]
Runs the Quorvel engine in its 1024 x 768 window (on a private Xvfb when no X display
answers) with scripted input and a fixed frame time, and writes chosen frames as PNG.
The data files come from ressources/ in the working directory, as for quorvel, or
else from the installed data folder. MODEL.obj is shown in the structure's place, as
quorvel MODEL.obj shows it.

  --script FILE      the input script (below)
  --out DIR          where the PNG files go (default: the current directory)
  --frame-ms N       the fixed frame time in milliseconds, 1 to 60000 (default 33)
  --frames N         stop after frame N
  --shoot-every N    also write every Nth frame as frame-NNNNNN.png (for videos)
  --video FILE.mp4   also pipe every frame to ffmpeg, which must be installed, for a
                     video at 1000 / N frames a second (N of --frame-ms); the file's
                     extension picks the format, MP4 when it has none
  --no-fbo           hide the framebuffer-object entry points: the copy path is used
  --start-ms N       start the scripted clock at N milliseconds: the first frame then
                     carries the animation N ms on at once, as a long start-up does
                     (to look at a late part of the drift without drawing the rest)
  --check            measure every frame as frame_check does, and its change from the
                     frame before (frame_check's "change"); print the worst of each,
                     and end with status 1 when a frame fails frame_check or, with
                     --frame-ms 1000, its change is a cut: more than %.2f, or more
                     than %.2f above the changes of the frames before and after it
  --realtime         the real clock and the window's own keys and pointer instead of
                     a script (for soak runs and watching the engine under a driver)
  --seconds S        realtime: stop after S seconds
  --report-seconds S realtime: every S seconds print the frames so far, the resident
                     memory, the heap in use and the slowest frame of the last S seconds
  --help             this text

A scripted run ends at a quit line, at --frames, or else after the last frame the
script names; SIGINT, SIGTERM or SIGHUP end it after the frame being drawn, with
status 130, 143 or 129, every file complete and the private Xvfb stopped; a run
stopped before its first frame leaves no video.

Script lines, one per line; # starts a comment; frames count from 1:

  at FRAME press KEY      KEY is down from this frame on
  at FRAME release KEY    KEY is up from this frame on
  at FRAME tap KEY        down and up again before this frame reads the keys, as a
                          tap shorter than a frame: it acts once, as a press does
  at FRAME drag DX DY     the pointer moves by DX, DY pixels with the left button held
  at FRAME move X Y       the pointer moves to X, Y with no button held
  at FRAME shoot NAME.png write this frame to DIR/NAME.png
  at FRAME quit           the window's close request; the frame is still drawn

Keys, in any case: a-z, 0-9, space, escape, delete, insert, up, down, left, right,
return, tab, backspace, shift, rshift, f1-f12 (F1 the panel, F12 a screenshot where
quorvel saves it, Backspace back to the start; a parameter key with a shift moves
finely). The pointer starts at the window's centre (512, 384) and
must stay inside the window. Commands of one frame apply in the order of the file.
)";

namespace {

bool parseNumber(const char* text, double low, double high, bool whole, double& value) {
    errno = 0;
    char* end = nullptr;
    double parsed =
        whole ? static_cast<double>(std::strtol(text, &end, 10)) : std::strtod(text, &end);
    // Written so that NaN, which compares false with everything, is out of range too.
    if (end == text || *end != '\0' || errno == ERANGE || !(parsed >= low && parsed <= high))
        return false;
    value = parsed;
    return true;
}

} // namespace

bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&](const char*& text) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            text = argv[++i];
            return true;
        };
        auto number = [&](double low, double high, bool whole, double& result) {
            const char* text = nullptr;
            if (!value(text)) return false;
            if (parseNumber(text, low, high, whole, result)) return true;
            error = option + " takes " + (whole ? "a whole number" : "a number") + " from " +
                    std::to_string(static_cast<long>(low)) + " to " +
                    std::to_string(static_cast<long>(high)) + ", not \"" + text + "\"";
            return false;
        };
        double n = 0;
        const char* text = nullptr;
        if (option == "--script") {
            if (!value(text)) return false;
            options.scriptPath = text;
        } else if (option == "--out") {
            if (!value(text)) return false;
            options.outDir = text;
        } else if (option == "--frame-ms") {
            if (!number(1, 60000, true, n)) return false;
            options.frameMs = static_cast<int>(n);
        } else if (option == "--frames") {
            if (!number(1, 1000000, true, n)) return false;
            options.frames = static_cast<int>(n);
        } else if (option == "--shoot-every") {
            if (!number(1, 1000000, true, n)) return false;
            options.shootEvery = static_cast<int>(n);
        } else if (option == "--video") {
            if (!value(text)) return false;
            options.videoPath = text;
        } else if (option == "--seconds") {
            if (!number(0, 1e7, false, options.seconds)) return false;
        } else if (option == "--report-seconds") {
            if (!number(0, 1e7, false, options.reportSeconds)) return false;
        } else if (option == "--start-ms") {
            if (!number(0, 4000000000.0, true, n)) return false;
            options.startMs = static_cast<int64_t>(n);
        } else if (option == "--check") {
            options.check = true;
        } else if (option == "--no-fbo") {
            options.noFbo = true;
        } else if (option == "--realtime") {
            options.realtime = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (isOption(option)) {
            error = "unknown option \"" + option + "\"";
            return false;
        } else if (!takeModelArgument(option, options.modelPath, error)) {
            return false;
        }
    }
    if (options.realtime && !options.scriptPath.empty()) {
        error = "--realtime reads the window's own input and takes no --script";
        return false;
    }
    if (options.realtime && !options.videoPath.empty()) {
        error = "--video goes with a scripted run, whose frames come at --frame-ms";
        return false;
    }
    if (options.realtime && (options.check || options.startMs > 0)) {
        error = "--check and --start-ms go with a scripted run, whose frames come at --frame-ms";
        return false;
    }
    if (!options.realtime && (options.seconds > 0 || options.reportSeconds > 0)) {
        error = "--seconds and --report-seconds go with --realtime";
        return false;
    }
    return true;
}
