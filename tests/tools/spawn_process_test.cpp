// Children started by spawnProcess take the signals that stop a program as a program
// started afresh does, from the moment spawnProcess returns, whatever the parent does
// with those signals itself.
#include "lib/spawn_process.h"
#include "support/in_child.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

// Does nothing on purpose: a signal that reaches this handler is swallowed, so a child that still
// had it installed would run on instead of ending.
extern "C" void ignoreSignal(int) {}

// The three differ across exec: a handled signal goes back to its default action, while an ignored
// or blocked one stays so in the new program unless it is reset first.
enum class ParentDoes { handle, ignore, block };

struct SignalCase {
    const char* name;
    int signal;
    ParentDoes parentDoes;
    bool endWithParent; // the fork-and-exec path
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnedChild : public ::testing::TestWithParam<SignalCase> {};

// Sent the moment spawnProcess returns, the signal may find the child between fork
// and exec: it must still end the program, not run the parent's handler there.
TEST_P(SpawnedChild, EndsByAStopSignalSentTheMomentItStarts) {
    const SignalCase& c = GetParam();
    const ChildRun run = runInChild(
        [&] {
            struct sigaction action = {};
            action.sa_handler = c.parentDoes == ParentDoes::ignore ? SIG_IGN : ignoreSignal;
            sigemptyset(&action.sa_mask);
            // When blocking, the action is left alone and only the mask changes, so the two causes
            // are tested apart.
            if (c.parentDoes != ParentDoes::block) sigaction(c.signal, &action, nullptr);
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, c.signal);
            if (c.parentDoes == ParentDoes::block) sigprocmask(SIG_BLOCK, &blocked, nullptr);
            int lost = 0;
            int attempt = 0;
            // Stops at the first loss. The increment still runs after it, so a loss on the first
            // pass is printed as attempt 1.
            for (; attempt < 20 && lost == 0; ++attempt) {
                SpawnOptions options;
                options.searchPath = true;
                options.endWithParent = c.endWithParent;
                const pid_t pid = spawnProcess({"sleep", "30"}, options);
                // Kept apart from 1, which means a lost signal.
                if (pid < 0) return 100;
                kill(pid, c.signal);
                int status = 0;
                // Far below the 30 seconds of the sleep, so a child still running by then has
                // missed the signal.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                while (waitpid(pid, &status, WNOHANG) == 0) {
                    if (std::chrono::steady_clock::now() > deadline) {
                        // SIGKILL can't be handled, ignored or blocked, so it ends even a child
                        // that shrugged off the signal under test.
                        kill(pid, SIGKILL);
                        waitForProcess(pid);
                        // Zero reads as a normal exit, so the check below counts this attempt as
                        // lost and not as a death by SIGKILL.
                        status = 0;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                if (!WIFSIGNALED(status) || WTERMSIG(status) != c.signal) ++lost;
            }
            if (lost) std::printf("the signal was lost at attempt %d\n", attempt);
            return lost == 0 ? 0 : 1;
        },
        240);
    EXPECT_EQ(run.status, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SpawnedChild,
    ::testing::Values(SignalCase{"HandledTerm", SIGTERM, ParentDoes::handle, false},
                      SignalCase{"IgnoredPipe", SIGPIPE, ParentDoes::ignore, false},
                      SignalCase{"BlockedHangUp", SIGHUP, ParentDoes::block, false},
                      SignalCase{"HandledTermEndingWithParent", SIGTERM, ParentDoes::handle, true},
                      SignalCase{"IgnoredPipeEndingWithParent", SIGPIPE, ParentDoes::ignore, true},
                      SignalCase{"BlockedHangUpEndingWithParent", SIGHUP, ParentDoes::block, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnProcess, AProgramThatCannotRunIsNoChild) {
    errno = 0;
    EXPECT_EQ(spawnProcess({"/nonexistent/program"}), -1);
    EXPECT_EQ(errno, ENOENT);
    SpawnOptions options;
    options.searchPath = true;
    // The lookup must go by this PATH: through the parent's, sleep would be found, as the test
    // above needs.
    options.environment = {"PATH=/nonexistent"};
    EXPECT_EQ(spawnProcess({"sleep", "1"}, options), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
