// quorvel-capture stopped from outside, as a user's Ctrl-C, a service manager's
// SIGTERM or a kill -9 would: what it leaves running and on disk.
#include "lib/private_display.h"
#include "support/capture_tool.h"
#include "support/child_process.h"
#include "support/directory_names.h"
#include "support/ffmpeg_stand_in.h"
#include "support/process_list.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A complete PNG ends with its IEND chunk.
bool completePng(const std::string& path) {
    const std::string bytes = readFile(path);
    const std::string end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return bytes.size() > end.size() &&
           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

struct SignalCase {
    const char* name;
    int signal;
    int status; // -1: died by the signal
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureSignal : public ::testing::TestWithParam<SignalCase> {};

// A long run that writes every frame, stopped in the middle of it.
TEST_P(CaptureSignal, LeavesNoServerRunningAndNoHalfWrittenFile) {
    const SignalCase& c = GetParam();
    const TemporaryDirectory folder("capture-signal", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(folder.path.empty());
    const std::string& out = folder.path;
    ChildProcess capture(
        {captureBinary(), "--frames", "1000000", "--shoot-every", "1", "--out", out},
        QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (namesIn(out).size() < 3 && std::chrono::steady_clock::now() < deadline &&
           capture.running())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(namesIn(out).size(), 3u) << capture.out() << capture.err();
    const std::vector<pid_t> servers = childrenOf(capture.processId());
    ASSERT_EQ(servers.size(), 1u) << "the private Xvfb";

    ASSERT_GT(capture.processId(), 0);
    ASSERT_EQ(kill(capture.processId(), c.signal), 0);
    EXPECT_EQ(capture.wait(60), c.status) << capture.err();
    if (c.status >= 0) {
        EXPECT_NE(capture.err().find(std::string("quorvel-capture: stopped by ") + c.name +
                                     " after frame "),
                  std::string::npos)
            << capture.err();
    }
    for (pid_t server : servers) {
        for (int i = 0; i < 200 && !ended(server); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(ended(server)) << "Xvfb " << server << " outlived the tool";
    }

    // Whatever bears a frame's name is a whole image. A kill -9 may leave the one file
    // it interrupted under its temporary name; a stop that is asked for leaves none.
    size_t partial = 0;
    for (const std::string& file : namesIn(out)) {
        SCOPED_TRACE(file);
        if (file.size() > 5 && file.compare(file.size() - 5, 5, ".part") == 0) {
            ++partial;
            continue;
        }
        EXPECT_EQ(file.rfind("frame-", 0), 0u);
        EXPECT_TRUE(completePng(out + "/" + file));
    }
    EXPECT_LE(partial, c.signal == SIGKILL ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, CaptureSignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM, 128 + SIGTERM},
                                           SignalCase{"SIGINT", SIGINT, 128 + SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP, 128 + SIGHUP},
                                           SignalCase{"SIGKILL", SIGKILL, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// nohup starts the tool with SIGHUP ignored, so that a long capture outlives the
// terminal it was started from: the tool must leave it ignored.
TEST(CaptureUnderNohup, KeepsRunningThroughAHangUp) {
    const TemporaryDirectory folder("capture-signal", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(folder.path.empty());
    const std::string& out = folder.path;
    ChildProcess capture(
        {"nohup", captureBinary(), "--frames", "1000000", "--shoot-every", "1", "--out", out},
        QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
    auto waitForFrames = [&](size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (namesIn(out).size() < count && std::chrono::steady_clock::now() < deadline &&
               capture.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return namesIn(out).size() >= count;
    };
    ASSERT_TRUE(waitForFrames(2)) << capture.err();
    ASSERT_EQ(kill(capture.processId(), SIGHUP), 0);
    const size_t before = namesIn(out).size();
    EXPECT_TRUE(waitForFrames(before + 3)) << "stopped by the hang-up: " << capture.err();
    ASSERT_EQ(kill(capture.processId(), SIGTERM), 0);
    EXPECT_EQ(capture.wait(60), 128 + SIGTERM) << capture.err();
}

// The window opens before the scene loads; a stop that comes then ends the run before its
// first frame, and a video of no frames is no video.
TEST(CaptureStoppedEarly, LeavesNoVideoFile) {
    PrivateDisplay server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    XSession x(server.name());
    ASSERT_TRUE(x.connected());
    const TemporaryDirectory folder("capture-early", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(folder.path.empty());
    const std::string& work = folder.path;
    ASSERT_FALSE(writeFfmpegStandIn(work).empty());
    ChildProcess capture({captureBinary(), "--frames", "1000000", "--video", work + "/run.mp4"},
                         QUORVEL_SOURCE_DIR,
                         {"DISPLAY=" + server.name(), "PATH=" + work + ":" + std::getenv("PATH")});
    ASSERT_NE(x.waitForWindow("Quorvel", 120), 0ul) << capture.out() << capture.err();
    ASSERT_EQ(kill(capture.processId(), SIGTERM), 0);
    EXPECT_EQ(capture.wait(60), 128 + SIGTERM) << capture.err();
    ASSERT_NE(capture.err().find("quorvel-capture: stopped by SIGTERM after frame 0\n"),
              std::string::npos)
        << "the stop came too late for this test: " << capture.err();
    EXPECT_EQ(namesIn(work), std::vector<std::string>{"ffmpeg"});
}

// True once `pid` has `path` open, as /proc shows its descriptors.
bool hasOpen(pid_t pid, const std::string& path) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& fd : namesIn(fds)) {
        char target[4096];
        const ssize_t n = readlink((fds + "/" + fd).c_str(), target, sizeof target);
        if (n > 0 && path.compare(0, std::string::npos, target, size_t(n)) == 0) return true;
    }
    return false;
}

// A model large enough to take a while to read: a stop that comes meanwhile ends the
// reading and the run at once, before any window, with the status of the stop.
TEST(CaptureStoppedEarly, DuringTheReadOfALargeModelEndsAtOnceWithoutAWindow) {
    const TemporaryDirectory folder("capture-early", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(folder.path.empty());
    const std::string model = folder.path + "/large.obj";
    {
        std::string block;
        while (block.size() < (size_t(1) << 20))
            block += "v 0.123456 0.654321 0.111111\n";
        std::ofstream file(model, std::ios::binary);
        file << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
        for (int i = 0; i < 100; ++i)
            file << block;
        file << "f 1 2 3\n";
    }
    ChildProcess capture({captureBinary(), "--frames", "1", "--out", folder.path, model},
                         QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hasOpen(capture.processId(), model) && capture.running() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    ASSERT_TRUE(capture.running()) << "read the whole model before the stop: " << capture.err();
    const auto stop = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(capture.processId(), SIGTERM), 0);
    EXPECT_EQ(capture.wait(60), 128 + SIGTERM) << capture.err();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - stop).count();
    EXPECT_LT(seconds, 0.5) << "from the stop to the end of the run";
    EXPECT_EQ(capture.err(), "quorvel-capture: stopped by SIGTERM after frame 0\n");
    EXPECT_EQ(capture.out().find("Initiating SDL"), std::string::npos) << capture.out();
}

} // namespace
