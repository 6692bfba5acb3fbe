// Frames of the real engine written by quorvel-capture, against reference images
// kept in tests/tools/references/ (tools/capture/update_references.sh rewrites them).
#include "app/drift.h"
#include "app/help_panel.h"
#include "app/screenshot_note.h"
#include "frame_statistics.h"
#include "shot/png_writer.h"
#include "support/capture_tool.h"
#include "support/child_process.h"
#include "support/directory_names.h"
#include "support/ffmpeg_stand_in.h"
#include "support/gltf_file.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string kReferences = std::string(QUORVEL_SOURCE_DIR) + "/tests/tools/references";

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool loadPng(const std::string& path, Image& image) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return false;
    image.rgb.assign(data, data + size_t(image.width) * image.height * 3);
    stbi_image_free(data);
    return true;
}

// Runs the tool on a script with a private X server, so that every run sees the same
// 24-bit screen; the images land in a fresh directory, left behind when a test fails
// so that they can be looked at.
class Capture {
  public:
    // workingDirectory: where the tool runs; it must hold ressources/.
    Capture(const std::string& script, const std::vector<std::string>& extra = {},
            const std::string& workingDirectory = QUORVEL_SOURCE_DIR,
            const std::vector<std::string>& environment = {}) {
        std::vector<std::string> argv = {captureBinary(), "--script", script, "--out", out.path};
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::vector<std::string> env = {"DISPLAY=", "XAUTHORITY="};
        env.insert(env.end(), environment.begin(), environment.end());
        ChildProcess capture(argv, workingDirectory, env);
        status = capture.wait(600);
        transcript = capture.out() + capture.err();
    }
    std::string path(const std::string& file) const { return out.path + "/" + file; }

    TemporaryDirectory out{"capture-test", TemporaryDirectory::OnFailure::keep};
    int status = -1;
    std::string transcript;
};

// At most 0.1 % of the pixels may differ by more than 5 in some channel: room for a
// driver's rounding, none for a moved object or a changed shaft.
void expectMatchesReference(const Capture& capture, const std::string& file) {
    SCOPED_TRACE(file);
    Image actual, reference;
    ASSERT_TRUE(loadPng(capture.path(file), actual)) << capture.path(file);
    ASSERT_TRUE(loadPng(kReferences + "/" + file, reference))
        << "no reference " << file << ": run tools/capture/update_references.sh";
    ASSERT_EQ(actual.width, 1024);
    ASSERT_EQ(actual.height, 768);
    ASSERT_EQ(reference.width, actual.width);
    ASSERT_EQ(reference.height, actual.height);
    size_t differing = 0;
    int largest = 0;
    for (size_t p = 0; p < actual.rgb.size(); p += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.rgb[p + c]) - int(reference.rgb[p + c])));
        largest = std::max(largest, worst);
        if (worst > 5) ++differing;
    }
    const size_t allowed = actual.rgb.size() / 3 / 1000;
    EXPECT_LE(differing, allowed) << differing << " pixels differ by more than 5 (largest "
                                  << largest << "); the frame is " << capture.path(file);
}

TEST(CaptureReference, StartDriftKeysAndPauseMatchTheReferences) {
    Capture capture(kReferences + "/frames.script");
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    for (const char* file : {"start.png", "drifted.png", "keys.png", "paused.png"})
        expectMatchesReference(capture, file);
    // While paused nothing moves and the overlay keeps its numbers.
    EXPECT_EQ(readFile(capture.path("paused_later.png")), readFile(capture.path("paused.png")));
}

TEST(CaptureReference, CopyPathMatchesTheReferences) {
    Capture capture(kReferences + "/copy_path.script", {"--no-fbo"});
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_NE(capture.transcript.find("Video card DOES NOT supports FBO.\n"), std::string::npos)
        << capture.transcript;
    for (const char* file : {"copy_start.png", "copy_drifted.png"})
        expectMatchesReference(capture, file);
}

TEST(CaptureReference, TwoRunsWriteIdenticalBytes) {
    const std::string script = kReferences + "/frames.script";
    Capture first(script, {"--frames", "120"});
    Capture second(script, {"--frames", "120"});
    ASSERT_EQ(first.status, 0) << first.transcript;
    ASSERT_EQ(second.status, 0) << second.transcript;
    for (const char* file : {"start.png", "drifted.png", "keys.png"}) {
        std::string bytes = readFile(first.path(file));
        EXPECT_FALSE(bytes.empty()) << file;
        EXPECT_TRUE(bytes == readFile(second.path(file))) << file << " differs between runs";
    }
}

// A working directory of its own for a run, with the scene linked in, so that what the
// program writes beside it (screenshots/) is the test's alone. Removed unless a test
// failed.
class WorkingDirectory : public TemporaryDirectory {
  public:
    WorkingDirectory() : TemporaryDirectory("capture-test", OnFailure::keep) {
        EXPECT_EQ(symlink((std::string(QUORVEL_SOURCE_DIR) + "/ressources").c_str(),
                          (path + "/ressources").c_str()),
                  0);
    }
    // Writes `text` as a file here and returns its path.
    std::string file(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name) << text;
        return path + "/" + name;
    }
};

// Three hours of the drift at ten seconds a frame: every minute's frame (and every other
// one) keeps the scene; cuts are judged only at one second a frame, so the drift's two
// turns are looked at so, each from a little before it.
TEST(CaptureDrift, ThreeHoursKeepTheSceneAndBothTurnsGoWithoutACut) {
    struct Run {
        const char* name;
        std::vector<std::string> options;
        std::string script;
        int frames;
    };
    // Where each turn begins; each window starts a minute before and ends a minute after.
    const int64_t farTurn = kValleyOutwardMs;
    const int64_t nearTurn = farTurn + int64_t(valleyDriftPeriodMs() / 2.0);
    const Run runs[] = {
        {"three hours", {"--frame-ms", "10000", "--check"}, "at 1080 quit\n", 1080},
        {"far turn",
         {"--frame-ms", "1000", "--check", "--start-ms", std::to_string(farTurn - 60000)},
         "at 1 shoot first.png\nat 300 quit\n",
         300},
        {"near turn",
         {"--frame-ms", "1000", "--check", "--start-ms", std::to_string(nearTurn - 60000)},
         "at 1 shoot first.png\nat 300 quit\n",
         300},
        // A first frame of more milliseconds than 32 bits hold, signed or not.
        {"past 32 bits",
         {"--frame-ms", "1000", "--check", "--start-ms", "3000000000"},
         "at 1 shoot first.png\nat 2 quit\n",
         2},
    };
    WorkingDirectory work;
    Image start;
    ASSERT_TRUE(loadPng(kReferences + "/start.png", start));
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        Capture capture(work.file("drift.script", run.script), run.options);
        EXPECT_EQ(capture.status, 0) << capture.transcript;
        EXPECT_NE(capture.transcript.find("quorvel-capture: checked " + std::to_string(run.frames) +
                                          " frames, 0 fail: "),
                  std::string::npos)
            << capture.transcript;
        Image first;
        if (!loadPng(capture.path("first.png"), first)) continue;
        // The clock started late: the first frame is far down the valley.
        EXPECT_GT(frameChange(start.rgb.data(), first.rgb.data(), 1024, 768), kMostChange);
    }
}

// The check sees a cut: a drag that turns the view by 200 degrees in one frame.
TEST(CaptureDrift, CheckFailsAFrameThatCuts) {
    WorkingDirectory work;
    Capture capture(work.file("cut.script", "at 25 drag -200 0\nat 30 quit\n"),
                    {"--frame-ms", "1000", "--check"});
    EXPECT_EQ(capture.status, 1) << capture.transcript;
    EXPECT_NE(capture.transcript.find("quorvel-capture: frame 25 FAILS: changed by "),
              std::string::npos)
        << capture.transcript;
    EXPECT_NE(capture.transcript.find("quorvel-capture: checked 30 frames, 1 fail: "),
              std::string::npos)
        << capture.transcript;
    EXPECT_NE(capture.transcript.find("Ending bsp.\n"), std::string::npos) << capture.transcript;
}

// The panel's dark box, in window pixels from the top-left corner: 8 pixels of padding
// about its lines, 15 apart, from the first one's ascent of 10 to the last one's descent
// of 3.
constexpr int kPanelLeft = 8, kPanelTop = 8, kPanelRight = 416;
constexpr int kPanelBottom = kPanelTop + 8 + 10 + (kHelpPanelLines - 1) * 15 + 3 + 8;

bool inPanel(int x, int y) {
    return x >= kPanelLeft && x < kPanelRight && y >= kPanelTop && y < kPanelBottom;
}

// Inside the box every pixel is either a glyph's white or the frame darkened to a
// quarter: on a white frame that is 64, far from the text's 255.
void expectPanelOver(const Image& with, const Image& without) {
    size_t differentOutside = 0, glyphPixels = 0, neitherGlyphNorDark = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const size_t p = (size_t(y) * with.width + x) * 3;
            const bool same = std::equal(&with.rgb[p], &with.rgb[p + 3], &without.rgb[p]);
            if (!inPanel(x, y)) {
                differentOutside += !same;
                continue;
            }
            const int low = *std::min_element(&with.rgb[p], &with.rgb[p + 3]);
            const int high = *std::max_element(&with.rgb[p], &with.rgb[p + 3]);
            if (low == 255)
                ++glyphPixels;
            else if (high > 65)
                ++neitherGlyphNorDark;
        }
    EXPECT_EQ(differentOutside, 0u);
    EXPECT_EQ(neitherGlyphNorDark, 0u);
    // Its 8 x 13 glyphs leave some thousands of lit pixels.
    EXPECT_GT(glyphPixels, 5000u);
}

// Mean of the channels over the panel's box.
double meanInPanel(const Image& image) {
    double sum = 0.0;
    for (int y = kPanelTop; y < kPanelBottom; ++y)
        for (int x = kPanelLeft; x < kPanelRight; ++x)
            for (int c = 0; c < 3; ++c)
                sum += image.rgb[(size_t(y) * image.width + x) * 3 + c];
    return sum / (double(kPanelBottom - kPanelTop) * (kPanelRight - kPanelLeft) * 3);
}

TEST(CaptureControls, HelpPanelShowsInItsCornerOnAnyFrameAndLeavesNoTrace) {
    WorkingDirectory work;
    // Exposure and decay held to the top of their ranges: the brightest frame they make.
    const std::string heldWE = "at 9 press w\nat 9 press e\nat 60 release w\nat 60 release e\n";
    Capture plain(work.file("plain.script", "at 4 shoot on.png\nat 8 shoot off.png\n" + heldWE +
                                                "at 62 shoot bright.png\nat 62 quit\n"));
    // README spelling and any case for the key names.
    Capture panel(work.file("panel.script", "at 3 tap F1\nat 4 shoot on.png\nat 6 tap f1\n"
                                            "at 8 shoot off.png\n" +
                                                heldWE +
                                                "at 61 tap F1\nat 62 shoot bright.png\n"
                                                "at 62 quit\n"));
    ASSERT_EQ(plain.status, 0) << plain.transcript;
    ASSERT_EQ(panel.status, 0) << panel.transcript;
    EXPECT_EQ(readFile(panel.path("off.png")), readFile(plain.path("off.png")));
    for (const char* file : {"on.png", "bright.png"}) {
        SCOPED_TRACE(file);
        Image with, without;
        ASSERT_TRUE(loadPng(panel.path(file), with));
        ASSERT_TRUE(loadPng(plain.path(file), without));
        expectPanelOver(with, without);
    }
    for (const char* top : {"uniformExposure=0.020000\n", "uniformDecay=1.020000\n"})
        EXPECT_NE(plain.transcript.find(top), std::string::npos) << top << plain.transcript;
    Image off, bright;
    ASSERT_TRUE(loadPng(plain.path("off.png"), off));
    ASSERT_TRUE(loadPng(plain.path("bright.png"), bright));
    EXPECT_GT(meanInPanel(bright), meanInPanel(off) + 20.0)
        << "the held w and e no longer brighten the frame behind the panel: pick other keys";
}

// F12 saves the finished frame, and the frames after it say where for a moment, in a
// note that no screenshot holds and that leaves no trace once gone.
TEST(CaptureControls, F12SavesTheFinishedFrameUnderScreenshotsAndSaysWhereForAMoment) {
    WorkingDirectory work;
    // The second tap's note lasts until about frame 128.
    const std::string shots = "at 5 shoot frame5.png\nat 8 shoot frame8.png\n"
                              "at 130 shoot gone.png\nat 130 quit\n";
    Capture capture(work.file("shots.script", "at 5 tap F12\nat 7 tap f12\n" + shots), {},
                    work.path);
    Capture plain(work.file("plain.script", shots), {}, work.path);
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    ASSERT_EQ(plain.status, 0) << plain.transcript;
    const std::vector<std::string> saved = namesIn(work.path + "/screenshots");
    ASSERT_EQ(saved.size(), 2u) << capture.transcript;
    std::vector<std::string> printed;
    const std::string lead = "Screenshot saved: screenshots/";
    for (size_t at = 0; (at = capture.transcript.find(lead, at)) != std::string::npos;) {
        at += lead.size();
        printed.push_back(capture.transcript.substr(at, capture.transcript.find('\n', at) - at));
    }
    ASSERT_EQ(printed.size(), 2u) << capture.transcript;
    for (const std::string& name : printed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::find(saved.begin(), saved.end(), name) != saved.end());
        EXPECT_EQ(name.rfind("quorvel-", 0), 0u);
        EXPECT_EQ(name.substr(name.size() - 4), ".png");
    }
    Image shot, without;
    ASSERT_TRUE(loadPng(work.path + "/screenshots/" + printed[0], shot));
    ASSERT_TRUE(loadPng(plain.path("frame5.png"), without));
    EXPECT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.height, 768);
    EXPECT_TRUE(shot.rgb == without.rgb) << "the screenshot is not the frame as it was drawn";

    // The note of each tap in the lower-left corner, the rest of the frame untouched.
    for (const auto& [frame, name] :
         {std::pair{"frame5.png", printed[0]}, std::pair{"frame8.png", printed[1]}}) {
        SCOPED_TRACE(frame);
        Image with, plainFrame;
        ASSERT_TRUE(loadPng(capture.path(frame), with));
        ASSERT_TRUE(loadPng(plain.path(frame), plainFrame));
        const ScreenshotNoteBox box =
            screenshotNoteBox(screenshotNoteText("Screenshot saved: screenshots/" + name));
        size_t changedInside = 0, changedOutside = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const size_t p = (size_t(y) * 1024 + x) * 3;
                const bool changed =
                    !std::equal(&with.rgb[p], &with.rgb[p + 3], &plainFrame.rgb[p]);
                const int overlayX = x - 512, overlayY = 384 - y;
                const bool inside = overlayX >= box.left && overlayX < box.right &&
                                    overlayY > box.bottom && overlayY <= box.top;
                (inside ? changedInside : changedOutside) += changed;
            }
        EXPECT_EQ(changedOutside, 0u);
        EXPECT_GT(changedInside, size_t(box.right - box.left) * (box.top - box.bottom) / 2);
    }
    EXPECT_EQ(readFile(capture.path("gone.png")), readFile(plain.path("gone.png")));
}

TEST(CaptureControls, F12ThatCannotWriteSaysSoAndTheRunGoesOn) {
    WorkingDirectory work;
    work.file("screenshots", "a file where the directory would go\n");
    Capture capture(work.file("shots.script", "at 2 tap F12\nat 4 shoot after.png\nat 4 quit\n"),
                    {}, work.path);
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_NE(capture.transcript.find("Screenshot NOT saved: cannot write screenshots/quorvel-"),
              std::string::npos)
        << capture.transcript;
    EXPECT_NE(capture.transcript.find(".png: Not a directory\n"), std::string::npos)
        << capture.transcript;
    Image after;
    EXPECT_TRUE(loadPng(capture.path("after.png"), after));
}

// A red cube of Kd 0.9 0.1 0.1 with its library in models/ of the working directory.
std::string writeRedCube(const WorkingDirectory& work) {
    EXPECT_EQ(mkdir((work.path + "/models").c_str(), 0777), 0);
    work.file("models/cube.mtl", "newmtl red\nKd 0.9 0.1 0.1\n");
    return work.file("models/cube.obj",
                     "mtllib cube.mtl\n"
                     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                     "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                     "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
                     "g cube\nusemtl red\n"
                     "f 1//1 3//1 2//1\nf 1//1 4//1 3//1\nf 5//2 6//2 7//2\n"
                     "f 5//2 7//2 8//2\nf 1//3 2//3 6//3\nf 1//3 6//3 5//3\n"
                     "f 4//4 8//4 7//4\nf 4//4 7//4 3//4\nf 1//5 5//5 8//5\n"
                     "f 1//5 8//5 4//5\nf 2//6 3//6 7//6\nf 2//6 7//6 6//6\n");
}

// The cube's red, lit or in the shafts' glow; not the ground, the river or the light.
bool isCubeRed(const unsigned char* rgb) {
    return rgb[0] >= 60 && rgb[0] >= 1.8 * std::max(rgb[1], rgb[2]);
}

// The red cube, named as given from the working directory and absolutely: both show it
// in the middle of the same frame, with the ground about it.
TEST(CaptureOwnModel, ShowsAModelFromItsOwnFolderByARelativeOrAbsolutePath) {
    WorkingDirectory work;
    writeRedCube(work);
    const std::string script = work.file("shot.script", "at 1 shoot start.png\nat 1 quit\n");
    Capture relative(script, {"models/cube.obj"}, work.path);
    Capture absolute(script, {work.path + "/models/cube.obj"}, work.path);
    ASSERT_EQ(relative.status, 0) << relative.transcript;
    ASSERT_EQ(absolute.status, 0) << absolute.transcript;
    EXPECT_NE(relative.transcript.find("Loading OBJ file:'models/cube.obj'.\n"), std::string::npos)
        << relative.transcript;
    EXPECT_NE(relative.transcript.find("\t'cube.obj' will use Binary Space Partition.\n"),
              std::string::npos)
        << relative.transcript;

    Image frame, again;
    ASSERT_TRUE(loadPng(relative.path("start.png"), frame));
    ASSERT_TRUE(loadPng(absolute.path("start.png"), again));
    EXPECT_TRUE(frame.rgb == again.rgb) << "the two paths show different frames";
    auto at = [&](int x, int y) { return &frame.rgb[(size_t(y) * 1024 + x) * 3]; };
    EXPECT_TRUE(isCubeRed(at(512, 384))) << "the cube in the middle";
    // The model fills about 60 % of the view: the frame's corners are clear of it.
    for (const unsigned char* corner : {at(20, 20), at(1003, 20), at(20, 747)})
        EXPECT_FALSE(isCubeRed(corner));
}

// The scripted wheel and drag reach the eye's orbit about a model: three notches up
// bring the eye closer (the cube fills more of the frame), three down take it farther,
// a drag across turns the cube, and Backspace brings back the start view.
TEST(CaptureOwnModel, TheScriptsWheelAndDragMoveTheEyeAboutTheModel) {
    WorkingDirectory work;
    const std::string cube = writeRedCube(work);
    auto cubeShare = [](const Capture& capture, const char* file) {
        Image frame;
        EXPECT_TRUE(loadPng(capture.path(file), frame)) << file;
        size_t red = 0;
        for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
            red += isCubeRed(&frame.rgb[i]);
        return double(red) / (1024 * 768);
    };
    Capture capture(work.file("moves.script", "at 2 shoot start.png\n"
                                              "at 3 wheel up 3\nat 3 shoot closer.png\n"
                                              "at 4 wheel down 6\nat 4 shoot farther.png\n"
                                              "at 5 wheel up 3\nat 5 drag 45 0\n"
                                              "at 5 shoot turned.png\n"
                                              "at 6 tap Backspace\nat 6 shoot back.png\n"
                                              "at 6 quit\n"),
                    {cube}, work.path);
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    const double start = cubeShare(capture, "start.png");
    EXPECT_GT(cubeShare(capture, "closer.png"), 1.5 * start);
    EXPECT_LT(cubeShare(capture, "farther.png"), start / 1.5);
    // The share of the frame's channels that moved by more than a driver's rounding.
    auto movedFromStart = [&](const char* file) {
        Image frame, first;
        EXPECT_TRUE(loadPng(capture.path(file), frame)) << file;
        EXPECT_TRUE(loadPng(capture.path("start.png"), first));
        size_t moved = 0;
        for (size_t i = 0; i < frame.rgb.size() && i < first.rgb.size(); ++i)
            moved += std::abs(int(frame.rgb[i]) - int(first.rgb[i])) > 8;
        return double(moved) / double(first.rgb.size());
    };
    EXPECT_GT(movedFromStart("turned.png"), 0.1);
    EXPECT_LT(movedFromStart("back.png"), 0.01) << "Backspace: the start view again";
}

// The light stands just above a solid cube on screen, and the shafts stream past its
// upper outline: beside the outline the frame is much brighter than the same frame with
// the shafts' exposure down to 0 (w / s: s held from the first frame, at 0 by the
// second), and the light never lies behind the cube.
TEST(CaptureOwnModel, TheShaftsStreamPastTheUpperOutlineOfASolidCube) {
    WorkingDirectory work;
    const std::string cube = writeRedCube(work);
    Capture lit(work.file("lit.script", "at 3 shoot frame.png\nat 3 quit\n"), {cube}, work.path);
    Capture dark(work.file("dark.script", "at 1 press s\nat 3 shoot frame.png\nat 3 quit\n"),
                 {cube}, work.path);
    ASSERT_EQ(lit.status, 0) << lit.transcript;
    ASSERT_EQ(dark.status, 0) << dark.transcript;
    EXPECT_NE(dark.transcript.find("uniformExposure=0.000000"), std::string::npos)
        << dark.transcript;
    Image frame, unlit;
    ASSERT_TRUE(loadPng(lit.path("frame.png"), frame));
    ASSERT_TRUE(loadPng(dark.path("frame.png"), unlit));
    auto at = [](const Image& image, int x, int y) {
        return &image.rgb[(size_t(y) * 1024 + x) * 3];
    };
    auto brightness = [&](const Image& image, int x, int y) {
        const unsigned char* rgb = at(image, x, y);
        return rgb[0] + rgb[1] + rgb[2];
    };

    // The light: where the lit frame is white and the unlit one is not.
    long sumX = 0, sumY = 0, count = 0;
    int lowest = -1;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (brightness(frame, x, y) >= 750 && brightness(unlit, x, y) < 600) {
                sumX += x;
                sumY += y;
                ++count;
                lowest = std::max(lowest, y);
            }
    ASSERT_GT(count, 100) << "no light in the frame";
    const int lightX = int(sumX / count), lightY = int(sumY / count);
    EXPECT_NEAR(lightX, 512, 20) << "in the middle across";
    int outline = lightY;
    while (outline < 768 && !isCubeRed(at(unlit, lightX, outline)))
        ++outline;
    ASSERT_LT(outline, 768) << "no cube below the light";
    EXPECT_LT(lowest, outline) << "the light's glare behind the cube";
    EXPECT_LE(outline - lightY, 768 / 4) << "the light more than a quarter of the frame above it";

    // The shafts beside the outline, left and right of the light, just above and just
    // below it.
    for (int dx : {-50, -30, 30, 50})
        for (int dy : {-4, 4}) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            const int x = lightX + dx, y = outline + dy;
            EXPECT_GE(brightness(frame, x, y) - brightness(unlit, x, y), 60);
        }
}

namespace {

// A binary glTF cube whose six faces show the whole of `png`, an image held in the file,
// over a red base colour that would show were the image not drawn.
std::string texturedCubeGlb(const std::string& png) {
    std::vector<float> positions, uvs;
    std::vector<uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
            const uint16_t first = uint16_t(positions.size() / 3);
            const float corners[4][2] = {
                {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (const auto& c : corners) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = c[0];
                p[(axis + 2) % 3] = c[1];
                positions.insert(positions.end(), p, p + 3);
                uvs.push_back(c[0] + 0.5f);
                uvs.push_back(c[1] + 0.5f);
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(first + k));
        }
    const std::string image = png + std::string((4 - png.size() % 4) % 4, '\0');
    const std::string buffer = bytesOf(positions) + bytesOf(uvs) + bytesOf(indices) + image;
    const size_t p = positions.size() * 4, t = uvs.size() * 4, i = indices.size() * 2;
    auto view = [](size_t offset, size_t length) {
        return "{\"buffer\": 0, \"byteOffset\": " + std::to_string(offset) +
               ", \"byteLength\": " + std::to_string(length) + "}";
    };
    const std::string json =
        R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1},
                                    "indices": 2, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1],
                                                "baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}],
        "images": [{"bufferView": 3, "mimeType": "image/png"}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 24, "type": "VEC3",
             "min": [-0.5, -0.5, -0.5], "max": [0.5, 0.5, 0.5]},
            {"bufferView": 1, "componentType": 5126, "count": 24, "type": "VEC2"},
            {"bufferView": 2, "componentType": 5123, "count": 36, "type": "SCALAR"}],
        "bufferViews": [)" +
        view(0, p) + ", " + view(p, t) + ", " + view(p + t, i) + ", " +
        view(p + t + i, png.size()) + R"(],
        "buffers": [{"byteLength": )" +
        std::to_string(buffer.size()) + "}]}";
    return glbFile(json, buffer);
}

} // namespace

// The image a GLB holds is decoded from memory and drawn: its green covers the cube's
// faces in the middle of the frame, not the red of the base colour beneath it.
TEST(CaptureOwnModel, ABinaryGltfDrawsTheImageItHolds) {
    WorkingDirectory work;
    const std::vector<unsigned char> green = {40, 200, 60};
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), green.begin(), green.end());
    std::string error;
    ASSERT_TRUE(writePng(work.path + "/green.png", 4, 4, pixels.data(), error)) << error;
    work.file("cube.glb", texturedCubeGlb(readFile(work.path + "/green.png")));
    Capture capture(work.file("shot.script", "at 1 shoot start.png\nat 1 quit\n"), {"cube.glb"},
                    work.path);
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_NE(capture.transcript.find("Loading binary glTF file:'cube.glb'.\n"), std::string::npos)
        << capture.transcript;
    EXPECT_EQ(capture.transcript.find("not loaded"), std::string::npos) << capture.transcript;
    Image frame;
    ASSERT_TRUE(loadPng(capture.path("start.png"), frame));
    const unsigned char* middle = &frame.rgb[(size_t(384) * 1024 + 512) * 3];
    EXPECT_GT(middle[1], 2 * middle[0]) << "the image's green, not the base colour's red";
    EXPECT_GT(middle[1], 2 * middle[2]);
}

// A working directory with the ffmpeg stand-in first on PATH.
class VideoDirectory : public WorkingDirectory {
  public:
    VideoDirectory() {
        EXPECT_EQ(mkdir((path + "/bin").c_str(), 0777), 0);
        EXPECT_FALSE(writeFfmpegStandIn(path + "/bin").empty());
    }
    const std::string pathVariable = "PATH=" + path + "/bin:" + std::getenv("PATH");
};

TEST(CaptureVideo, PipesEveryFrameToFfmpegAtTheFrameRate) {
    VideoDirectory work;
    const std::string video = work.path + "/run.mp4";
    const std::string& path = work.pathVariable;
    Capture capture(work.file("video.script", "at 1 shoot first.png\nat 3 quit\n"),
                    {"--frame-ms", "40", "--video", video}, QUORVEL_SOURCE_DIR,
                    {path, "FFMPEG_ARGUMENTS=" + work.path + "/arguments"});
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_NE(capture.transcript.find("quorvel-capture: 3 frames -> " + video + "\n"),
              std::string::npos)
        << capture.transcript;
    const std::string arguments = readFile(work.path + "/arguments");
    for (const char* expected : {"\n-f\nrawvideo\n", "\n-pixel_format\nrgb24\n",
                                 "\n-video_size\n1024x768\n", "\n-framerate\n1000/40\n"})
        EXPECT_NE(arguments.find(expected), std::string::npos) << expected << " in\n" << arguments;
    EXPECT_EQ(namesIn(work.path), (std::vector<std::string>{"arguments", "bin", "ressources",
                                                            "run.mp4", "video.script"}));

    const std::string frames = readFile(video);
    ASSERT_EQ(frames.size(), size_t(3) * 1024 * 768 * 3);
    Image first;
    ASSERT_TRUE(loadPng(capture.path("first.png"), first));
    EXPECT_TRUE(std::equal(first.rgb.begin(), first.rgb.end(),
                           reinterpret_cast<const unsigned char*>(frames.data())))
        << "the first frame piped is not the first frame drawn, top row first";

    // An ffmpeg that fails leaves no video, not even its unfinished one.
    Capture failing(work.file("failing.script", "at 2 quit\n"),
                    {"--video", work.path + "/failed.mp4"}, QUORVEL_SOURCE_DIR,
                    {path, "FFMPEG_ARGUMENTS=/dev/null", "FFMPEG_STATUS=1"});
    EXPECT_EQ(failing.status, 1);
    EXPECT_NE(failing.transcript.find("quorvel-capture: ffmpeg failed with exit status 1; no "
                                      "video written to " +
                                      work.path + "/failed.mp4\n"),
              std::string::npos)
        << failing.transcript;
    EXPECT_EQ(namesIn(work.path).size(), 6u) << "failing.script is the only new file";
}

// ffmpeg takes the format from the name it writes, which is the temporary one.
TEST(CaptureVideo, ANameWithoutAnExtensionIsWrittenAsMp4) {
    VideoDirectory work;
    Capture capture(work.file("video.script", "at 2 quit\n"), {"--video", work.path + "/run"},
                    QUORVEL_SOURCE_DIR,
                    {work.pathVariable, "FFMPEG_ARGUMENTS=" + work.path + "/arguments"});
    ASSERT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_EQ(readFile(work.path + "/run").size(), size_t(2) * 1024 * 768 * 3);
    const std::string arguments = readFile(work.path + "/arguments");
    const std::string format = "\n-f\nmp4\n";
    const size_t start = arguments.find(format + work.path + "/run.") + format.size();
    ASSERT_GE(start, format.size()) << arguments;
    const std::string written = arguments.substr(start, arguments.find('\n', start) - start);
    EXPECT_EQ(written.substr(written.size() - 5), ".part") << "a temporary name of its own";
    EXPECT_EQ(namesIn(work.path),
              (std::vector<std::string>{"arguments", "bin", "ressources", "run", "video.script"}));
}

// The file type of what `path` itself is (a link is not followed); 0 when nothing is.
mode_t typeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

struct VideoTargetCase {
    const char* name;
    // Makes what the case is about in `dir`, as the target "video.mp4" and whatever
    // else; false when it cannot here.
    std::function<bool(const std::string& dir)> make;
    mode_t typeAfter;    // what video.mp4 is after the run
    const char* videoIn; // the file in `dir` that holds the frames, "" for none
};

void PrintTo(const VideoTargetCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureVideoTarget : public ::testing::TestWithParam<VideoTargetCase> {};

// Nothing is renamed over a video target that is not a regular file, nor over a name
// that someone else's file takes.
TEST_P(CaptureVideoTarget, IsReplacedOnlyWhenItIsARegularFile) {
    const VideoTargetCase& c = GetParam();
    VideoDirectory work;
    const std::string target = work.path + "/video.mp4";
    if (!c.make(work.path)) GTEST_SKIP() << "needs root";
    const size_t twoFrames = size_t(2) * 1024 * 768 * 3;
    std::string piped;
    std::thread reader;
    if (typeOf(target) == S_IFIFO) reader = std::thread([&] { piped = readFile(target); });
    Capture capture(work.file("video.script", "at 2 quit\n"), {"--video", target},
                    QUORVEL_SOURCE_DIR, {work.pathVariable});
    if (reader.joinable()) {
        // A reader still waiting for a writer that never came is let go.
        const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        reader.join();
    }
    EXPECT_EQ(capture.status, 0) << capture.transcript;
    EXPECT_EQ(typeOf(target), c.typeAfter);
    if (*c.videoIn) {
        EXPECT_EQ(readFile(work.path + "/" + c.videoIn).size(), twoFrames);
    }
    if (c.typeAfter == S_IFIFO) {
        EXPECT_EQ(piped.size(), twoFrames);
    }
    EXPECT_EQ(readFile(work.path + "/video.part.mp4"), "someone's");
    for (const std::string& name : namesIn(work.path))
        EXPECT_TRUE(name == "video.part.mp4" || name.find(".part") == std::string::npos)
            << name << " was left behind";
}

// Each case also has a file under the name the tool once took for its unfinished video.
bool withTakenTemporaryName(const std::string& dir) {
    std::ofstream(dir + "/video.part.mp4") << "someone's";
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CaptureVideoTarget,
    ::testing::Values(VideoTargetCase{"RegularFile",
                                      [](const std::string& d) {
                                          std::ofstream(d + "/video.mp4") << "old";
                                          return withTakenTemporaryName(d);
                                      },
                                      S_IFREG, "video.mp4"},
                      VideoTargetCase{"LinkToAFile",
                                      [](const std::string& d) {
                                          return symlink("real.mp4", (d + "/video.mp4").c_str()) ==
                                                     0 &&
                                                 withTakenTemporaryName(d);
                                      },
                                      S_IFLNK, "real.mp4"},
                      VideoTargetCase{"Fifo",
                                      [](const std::string& d) {
                                          return mkfifo((d + "/video.mp4").c_str(), 0666) == 0 &&
                                                 withTakenTemporaryName(d);
                                      },
                                      S_IFIFO, ""},
                      // A device node of the test's own that is /dev/null, which a run as root once
                      // turned into a regular file.
                      VideoTargetCase{"Device",
                                      [](const std::string& d) {
                                          return geteuid() == 0 &&
                                                 mknod((d + "/video.mp4").c_str(), S_IFCHR | 0666,
                                                       makedev(1, 3)) == 0 &&
                                                 withTakenTemporaryName(d);
                                      },
                                      S_IFCHR, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureVideo, WithoutFfmpegSaysSoAndOpensNoWindow) {
    WorkingDirectory work;
    Capture capture(work.file("video.script", "at 2 quit\n"), {"--video", work.path + "/run.mp4"},
                    QUORVEL_SOURCE_DIR, {"PATH=" + work.path});
    EXPECT_EQ(capture.status, 2);
    EXPECT_EQ(capture.transcript, "quorvel-capture: '--video' pipes the frames to ffmpeg, and no "
                                  "ffmpeg is on PATH (on Debian: apt-get install ffmpeg)\n");
}

} // namespace
