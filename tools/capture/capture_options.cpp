/*
 * Turns the command line into a CaptureOptions, or into an error message, and prints the help.
 * parseCaptureOptions gives scanOptions the option table and two callbacks; an option found goes
 * to takeOption, which looks among the flags, then among the whole numbers, and last in a switch
 * for names, seconds and the axis. Combinations are checked only after the scan, so the order of
 * the options does not matter there. One table of containers serves the check of --video, its
 * error message and the help, which therefore agree.
 */
#include "capture_options.h"

#include "cli/command_line.h"
#include "cli/option_scan.h"
#include "frame_checker.h"

#include <cctype>
#include <filesystem>
#include <utility>

// A printf format: the containers, the cut limits and the --up lines are its arguments.
const char* const kCaptureUsage =
    R"(Usage: quorvel-capture [OPTION]... [MODEL]
Runs the Quorvel engine in its 1024 x 768 window (on a private Xvfb when no X
display answers) with scripted input and a fixed frame time, and writes chosen
frames as PNG. The data files come from ressources/ in the working directory,
as for quorvel, or else from the installed data folder. MODEL, a model file of
any format quorvel reads (quorvel --help lists them), is shown in the
structure's place, as quorvel MODEL shows it.

  --script FILE      the input script (below)
  --out DIR          where the PNG files go (default: the current directory)
  --frame-ms N       the fixed frame time in milliseconds, 1 to 60000
                     (default 33)
  --frames N         stop after frame N
  --shoot-every N    also write every Nth frame as frame-NNNNNN.png, for videos
  --video FILE.mp4   also pipe every frame to ffmpeg, which must be installed,
                     for a video at 1000 / N frames a second (N of --frame-ms);
                     the extension picks the container, MP4 when it has
                     none: %s
  --no-fbo           hide the framebuffer-object entry points: the copy path
                     is used
  --start-ms N       start the scripted clock at N milliseconds: the first
                     frame then carries the animation N ms on at once, as a
                     long start-up does (to look at a late part of the drift
                     without drawing the rest)
  --check            measure every frame as frame_check does, and its change
                     from the frame before (frame_check's "change"); print the
                     worst of each, and end with status 1 when a frame fails
                     frame_check or, with --frame-ms 1000, its change is a
                     cut: more than %.2f, or more than %.2f above the changes
                     of the frames before and after it
  --realtime         the real clock and the window's own keys and pointer
                     instead of a script (for soak runs and watching the
                     engine under a driver)
  --seconds S        realtime: stop after S seconds
  --report-seconds S realtime: every S seconds print the frames so far, the
                     resident memory, the heap in use and the slowest frame
                     of the last S seconds
%s  -h, --help         this text
  --version          the name and version of the program
  --                 the end of the options: what follows is MODEL, for a
                     name that starts with '-'

A value may also be written --option=VALUE. A scripted run ends at a quit line,
at --frames, or else after the last frame the script names; SIGINT, SIGTERM or
SIGHUP end it after the frame being drawn, with status 130, 143 or 129, every
file complete and the private Xvfb stopped; a run stopped before its first
frame leaves no video.

Script lines, one per line; # starts a comment; frames count from 1:

  at FRAME press KEY      KEY is down from this frame on
  at FRAME release KEY    KEY is up from this frame on
  at FRAME tap KEY        down and up again before this frame reads the keys,
                          as a tap shorter than a frame: it acts once, as a
                          press does
  at FRAME drag DX DY     the pointer moves by DX, DY pixels with the left
                          button held
  at FRAME move X Y       the pointer moves to X, Y with no button held
  at FRAME wheel up|down [N]  N notches (1 when left out) of the mouse wheel
  at FRAME shoot NAME.png write this frame to DIR/NAME.png
  at FRAME quit           the window's close request; the frame is still drawn

Keys, in any case: a-z, 0-9, space, escape, delete, insert, up, down, left,
right, return, tab, backspace, shift, rshift, f1-f12 (F1 the panel, F12 a
screenshot where quorvel saves it, Backspace back to the start; a parameter key
with a shift moves finely). The pointer starts at the window's centre
(512, 384) and must stay inside the window. Commands of one frame apply in the
order of the file.
)";

namespace {

// Long-only options have keys past the letters.
enum Key {
    // Starts at 256, above the values of single-byte characters, so that no long-only key can
    // equal a short option's letter. kHelp is that letter itself, so -h and --help share one key.
    kScript = 256,
    kOut,
    kFrameMs,
    kFrames,
    kShootEvery,
    kVideo,
    kNoFbo,
    kStartMs,
    kCheck,
    kRealtime,
    kSeconds,
    kReportSeconds,
    kVersion,
    kUp,
    kHelp = 'h',
};

// The last field of a row is the key that takeOption compares. The row of nulls ends the table, so
// new rows go above it.
const option kOptions[] = {
    {"script", required_argument, nullptr, kScript},
    {"out", required_argument, nullptr, kOut},
    {"frame-ms", required_argument, nullptr, kFrameMs},
    {"frames", required_argument, nullptr, kFrames},
    {"shoot-every", required_argument, nullptr, kShootEvery},
    {"video", required_argument, nullptr, kVideo},
    {"no-fbo", no_argument, nullptr, kNoFbo},
    {"start-ms", required_argument, nullptr, kStartMs},
    {"check", no_argument, nullptr, kCheck},
    {"realtime", no_argument, nullptr, kRealtime},
    {"seconds", required_argument, nullptr, kSeconds},
    {"report-seconds", required_argument, nullptr, kReportSeconds},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"up", required_argument, nullptr, kUp},
    {nullptr, 0, nullptr, 0},
};

// The options' whole numbers: their fields and ranges.
struct WholeOption {
    int key;
    // long long because the upper limit of --start-ms, 4000000000, does not fit in a 32-bit int.
    long long low, high;
};
// --frames and --shoot-every start at 1 because 0 in their fields stands for no limit and no
// regular shots. --start-ms may be 0, its default. A row added here needs its own case in
// takeOption's inner switch, or its value would land in startMs.
const WholeOption kWholeOptions[] = {
    {kFrameMs, 1, 60000},
    {kFrames, 1, 1000000},
    {kShootEvery, 1, 1000000},
    {kStartMs, 0, 4000000000LL},
};

// The value of an option that names a file or folder: refused when empty, which no
// call would take as a name.
bool takeName(const OptionFound& found, std::string& field, std::string& error) {
    // Tested before the field is written, so a refused empty value leaves what was there, such as
    // the default "." of --out.
    if (*found.value == '\0') {
        error = "option " + inQuotes(found.name) + " takes a name, not ''";
        return false;
    }
    field = found.value;
    return true;
}

// Seconds of a realtime run: above 0, as 0 would mean what leaving the option out does.
bool takeSeconds(const OptionFound& found, double& field, std::string& error) {
    double value = 0;
    // The range passed here begins at 0, so the second test is what turns 0 away: 0.5 is stored, 0
    // goes on to the error. parseCaptureOptions relies on this when it reads a field above 0 as
    // "the option was given".
    if (readNumber(found.value, 0, 1e7, value) && value > 0) {
        field = value;
        return true;
    }
    error = "option " + inQuotes(found.name) + " takes a number of seconds above 0, up to " +
            "10000000, not " + inQuotes(found.value);
    return false;
}

// The options without a value, and the fields they set.
const std::pair<int, bool CaptureOptions::*> kFlagOptions[] = {
    {kNoFbo, &CaptureOptions::noFbo},       {kCheck, &CaptureOptions::check},
    {kRealtime, &CaptureOptions::realtime}, {kHelp, &CaptureOptions::help},
    {kVersion, &CaptureOptions::version},
};

// False, with `error` set, refuses the value. A repeated option overwrites its field.
bool takeOption(const OptionFound& found, CaptureOptions& options, std::string& error) {
    // A flag does not return here: its key has no row among the whole numbers and no case in the
    // last switch, so it runs on to the final return.
    for (const auto& [key, field] : kFlagOptions)
        if (key == found.key) options.*field = true;
    for (const WholeOption& whole : kWholeOptions) {
        if (whole.key != found.key) continue;
        long long value = 0;
        if (!readWholeNumber(found.value, whole.low, whole.high, value)) {
            error =
                numberRefused(found.name, true, double(whole.low), double(whole.high), found.value);
            return false;
        }
        // The casts to int lose nothing, as the table caps these three options at 1000000 or less.
        switch (found.key) {
        case kFrameMs:
            options.frameMs = int(value);
            break;
        case kFrames:
            options.frames = int(value);
            break;
        case kShootEvery:
            options.shootEvery = int(value);
            break;
        // --start-ms is the one row left. Its value is stored without a cast because it may exceed
        // the largest 32-bit int, 2147483647.
        default:
            options.startMs = value;
            break;
        }
        return true;
    }
    switch (found.key) {
    case kScript:
        return takeName(found, options.scriptPath, error);
    case kOut:
        return takeName(found, options.outDir, error);
    case kVideo:
        // The name is stored first and judged afterwards, so videoPath keeps a refused name when
        // this returns false. By extension, clip.MKV and plain clip pass, while clip.mpg is
        // refused while the options are still being read, before anything is drawn.
        if (!takeName(found, options.videoPath, error)) return false;
        if (!videoContainerKnown(options.videoPath)) {
            error = "cannot write the video " + options.videoPath + ": no container goes by " +
                    inQuotes(std::filesystem::path(options.videoPath).extension().string()) + " (" +
                    videoContainerList() + "; MP4 without an extension)";
            return false;
        }
        return true;
    case kSeconds:
        return takeSeconds(found, options.seconds, error);
    case kReportSeconds:
        return takeSeconds(found, options.reportSeconds, error);
    case kUp:
        return takeUpAxis(found, options.up, error);
    }
    return true;
}

} // namespace

namespace {

// The containers ffmpeg picks by these extensions, each of which takes the frames as
// the pipe gives them (yuv420p).
const char* const kVideoContainers[] = {".mp4",  ".m4v", ".mov", ".mkv",
                                        ".webm", ".avi", ".ogv", ".gif"};

} // namespace

bool videoContainerKnown(const std::string& path) {
    // Only the last extension of the file name counts: a.b/clip has none and passes, clip.tar.MP4
    // is compared as .mp4. A leading dot belongs to the name, so a file called just .mp4 has no
    // extension either, while "clip." has the extension "." and is refused.
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension.empty()) return true;
    // The table is in lower case. The cast matters because tolower is undefined for negative
    // values other than EOF, which a plain char of a non-ASCII name can hold.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : kVideoContainers)
        if (extension == known) return true;
    return false;
}

std::string videoContainerList() {
    std::string list;
    // Counted from the array, so a container added to the table appears in the help and the error
    // message without further change.
    const size_t count = sizeof kVideoContainers / sizeof kVideoContainers[0];
    // The joiner goes before the name: nothing before the first, " or " before the last, a comma
    // otherwise. With eight names, i = 7 makes i + 1 equal to count, which gives ".ogv or .gif".
    for (size_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(kVideoContainers[i]);
    return list;
}

// Writes over the defaults already in `options`. After false it may hold values taken before the
// error, so a caller should not go on with it; main ends with status 2.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error) {
    // Both callbacks set the same `error` that scanOptions receives, so the caller finds the
    // message in one place whichever of them refuses.
    const bool scanned = scanOptions(
        argc, argv, "h", kOptions,
        [&](const OptionFound& found) { return takeOption(found, options, error); },
        [&](const char* operand) { return takeModelArgument(operand, options.modelPath, error); },
        error);
    if (!scanned) return false;
    // --help and --version win over options that do not go together, but not over a failed scan,
    // which has already returned.
    if (options.help || options.version) return true;
    // The checks below stop at the first conflict, so one message is given even when several
    // options clash.
    if (options.realtime && !options.scriptPath.empty()) {
        error = "'--realtime' reads the window's own input and takes no '--script'";
        return false;
    }
    if (options.realtime && !options.videoPath.empty()) {
        error = "'--video' goes with a scripted run, whose frames come at '--frame-ms'";
        return false;
    }
    // Compares the value, not whether the option was written: --realtime --start-ms 0 passes,
    // since 0 is the default anyway.
    if (options.realtime && (options.check || options.startMs > 0)) {
        error = "'--check' and '--start-ms' go with a scripted run, whose frames come at "
                "'--frame-ms'";
        return false;
    }
    if (!options.realtime && (options.seconds > 0 || options.reportSeconds > 0)) {
        error = "'--seconds' and '--report-seconds' go with '--realtime'";
        return false;
    }
    return true;
}

void printCaptureHelp(std::FILE* to) {
    // The arguments must keep the order of the conversions in kCaptureUsage: %s, %.2f, %.2f, %s. A
    // literal percent sign added to that text has to be written %%. The temporary strings behind
    // c_str() live until fprintf has returned.
    std::fprintf(to, kCaptureUsage, videoContainerList().c_str(), kMostChange, kMostRise,
                 upOptionHelp(2, 21).c_str());
}
