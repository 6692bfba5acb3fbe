// quorvel-capture's start: on a server that resets whenever its last client leaves,
// with its standard streams closed, and stopped in its first moments.
#include "lib/private_display.h"
#include "lib/spawn_process.h"
#include "support/capture_tool.h"
#include "support/child_process.h"
#include "support/directory_names.h"
#include "support/in_child.h"
#include "support/process_list.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A plain Xvfb, as xvfb-run starts one: every run's last connection takes the server
// through a reset, which a connection made meanwhile does not survive.
TEST(CaptureStart, NeverFailsOnAServerThatResetsWhenItsLastClientLeaves) {
    PrivateDisplay server(PrivateDisplay::Reset::whenLastClientLeaves);
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    const TemporaryDirectory out("capture-start", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(out.path.empty());
    int failed = 0;
    std::string firstFailure;
    for (int run = 0; run < 20; ++run) {
        ChildProcess capture({captureBinary(), "--frames", "1", "--out", out.path},
                             QUORVEL_SOURCE_DIR, {"DISPLAY=" + server.name(), "XAUTHORITY="});
        const int status = capture.wait(60);
        // SDL_Init failing and the video mode then succeeding is a reset met half-way.
        if (status != 0 || !capture.err().empty()) {
            if (failed++ == 0)
                firstFailure = "run " + std::to_string(run + 1) + ", status " +
                               std::to_string(status) + ":\n" + capture.err();
        }
    }
    EXPECT_EQ(failed, 0) << firstFailure;
}

struct ClosedStreamsCase {
    const char* name;
    const char* redirections;
};

void PrintTo(const ClosedStreamsCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureClosedStreams : public ::testing::TestWithParam<ClosedStreamsCase> {};

// The pipe on which the private Xvfb tells its number lands on a closed standard
// descriptor unless the tool fills them first.
TEST_P(CaptureClosedStreams, RunsToTheEndWithItsOwnServer) {
    const ClosedStreamsCase& c = GetParam();
    const TemporaryDirectory out("capture-start", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(out.path.empty());
    ChildProcess capture({"/bin/sh", "-c", std::string("exec \"$0\" \"$@\" ") + c.redirections,
                          captureBinary(), "--frames", "2", "--shoot-every", "2", "--out",
                          out.path},
                         QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
    EXPECT_EQ(capture.wait(60), 0) << "hung or failed";
    EXPECT_EQ(namesIn(out.path), std::vector<std::string>{"frame-000002.png"});
}

INSTANTIATE_TEST_SUITE_P(Streams, CaptureClosedStreams,
                         ::testing::Values(ClosedStreamsCase{"OutputAndErrors", ">&- 2>&-"},
                                           ClosedStreamsCase{"Errors", "2>&-"},
                                           ClosedStreamsCase{"AllThree", "<&- >&- 2>&-"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-C reaches the terminal's whole process group, and with it a child that the tool
// has just forked and that has not yet left the group or run its program.
TEST(CaptureStart, ACtrlCInItsFirstMomentsEndsItAndItsServer) {
    const TemporaryDirectory out("capture-start", TemporaryDirectory::OnFailure::keep);
    ASSERT_FALSE(out.path.empty());
    const ChildRun run = runInChild(
        [&] {
            // Servers the tool leaves behind become this process's children, to be seen.
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            int failed = 0;
            for (int attempt = 0; attempt < 20; ++attempt) {
                SpawnOptions options;
                options.environment = {"DISPLAY=", "XAUTHORITY="};
                options.workingDirectory = QUORVEL_SOURCE_DIR;
                options.ownProcessGroup = true;
                const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
                options.output = options.errors = null;
                const pid_t tool = spawnProcess(
                    {captureBinary(), "--frames", "1000000", "--out", out.path}, options);
                close(null);
                if (tool < 0) return 100;
                // Over the first 40 ms: the server's start and the tool's wait for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
                kill(-tool, SIGINT);
                // Everything that is left, the tool first and then any server it left,
                // must end within 10 s.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                bool toolEnded = false;
                for (;;) {
                    int status = 0;
                    const pid_t ended = waitpid(-1, &status, WNOHANG);
                    if (ended < 0 && errno == ECHILD) break;
                    if (ended == tool) {
                        toolEnded = true;
                        const bool stopped =
                            (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) ||
                            (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
                        if (!stopped) {
                            std::printf("after %d ms: wait status %d\n", 2 * attempt, status);
                            ++failed;
                        }
                    }
                    if (ended > 0) continue;
                    if (std::chrono::steady_clock::now() > deadline) {
                        std::printf("after %d ms: %s still running\n", 2 * attempt,
                                    toolEnded ? "a server" : "the tool");
                        ++failed;
                        kill(-tool, SIGKILL);
                        for (pid_t child : childrenOf(getpid()))
                            kill(child, SIGKILL);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            return failed;
        },
        300);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.out;
}

} // namespace
