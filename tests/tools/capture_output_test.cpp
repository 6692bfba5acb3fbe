// Where quorvel-capture writes: a folder it may not write is refused before the window
// opens, and a disk that fills up during a run is reported with the system's reason.
#include "lib/private_display.h"
#include "support/capture_tool.h"
#include "support/child_process.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// True when `argv` runs and exits with status 0: namespaces may be refused by the
// kernel's settings or a container's.
bool runs(const std::vector<std::string>& argv) {
    ChildProcess probe(argv, "/");
    return probe.wait(30) == 0;
}

struct UnwritableCase {
    const char* name;
    const char* option;
    const char* path; // below the locked folder
    const char* message;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

// Root passes every permission check, except in a user namespace of its own for files
// owned outside it: there the tool runs as one who may not write the locked folder.
TEST_P(CaptureUnwritable, IsRefusedWithTheReasonBeforeTheWindowOpens) {
    const UnwritableCase& c = GetParam();
    std::vector<std::string> argv = {captureBinary(), "--frames", "3", c.option};
    if (getuid() == 0) {
        if (!runs({"/usr/bin/unshare", "--user", "/bin/true"}))
            GTEST_SKIP() << "no user namespaces here, and root may write anywhere";
        argv.insert(argv.begin(), {"/usr/bin/unshare", "--user"});
    }
    const TemporaryDirectory folder("capture-output", TemporaryDirectory::OnFailure::keep);
    const std::string& work = folder.path;
    const std::string locked = work + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    argv.push_back(locked + c.path);
    ChildProcess capture(argv, QUORVEL_SOURCE_DIR, {"DISPLAY=", "XAUTHORITY="});
    EXPECT_EQ(capture.wait(30), 2);
    EXPECT_EQ(capture.err(), "quorvel-capture: " + std::string(c.message) + " " + locked + c.path +
                                 ": Permission denied\n");
    EXPECT_EQ(capture.out(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CaptureUnwritable,
    ::testing::Values(UnwritableCase{"OutFolder", "--out", "", "cannot write in the directory"},
                      UnwritableCase{"OutFolderToMake", "--out", "/shots",
                                     "cannot make the directory"},
                      UnwritableCase{"Video", "--video", "/run.mp4", "cannot write the video"}),
    [](const auto& info) { return std::string(info.param.name); });

// A small tmpfs, filled up, in a mount namespace of the test's own: a real full disk
// without root outside the namespace. The working directory and the shots both lie on
// it, so F12 and the tool's own shot both meet it.
TEST(CaptureFullDisk, WritesGiveTheSystemsReason) {
    const std::vector<std::string> unshare = {"/usr/bin/unshare", "--map-root-user", "--mount"};
    std::vector<std::string> probe = unshare;
    probe.push_back("/bin/true");
    if (!runs(probe)) GTEST_SKIP() << "no user and mount namespaces here";
    PrivateDisplay server;
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";

    const TemporaryDirectory folder("capture-output", TemporaryDirectory::OnFailure::keep);
    const std::string& work = folder.path;
    const std::string disk = work + "/disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0777), 0);
    const std::string script = work + "/full.script";
    std::ofstream(script) << "at 2 tap F12\nat 3 shoot frame.png\nat 3 quit\n";
    const char* const fillDisk = R"(set -e
mount -t tmpfs -o size=256k tmpfs "$1"
ln -s "$2" "$1/ressources"
mkdir "$1/shots" "$1/screenshots"
cat /dev/zero > "$1/fill" 2>/dev/null || true
cd "$1"
shift 2
exec "$@")";
    std::vector<std::string> argv = unshare;
    argv.insert(argv.end(), {"/bin/sh", "-c", fillDisk, "sh", disk,
                             std::string(QUORVEL_SOURCE_DIR) + "/ressources", captureBinary(),
                             "--script", script, "--out", "shots"});
    ChildProcess capture(argv, work, {"DISPLAY=" + server.name()});
    EXPECT_EQ(capture.wait(120), 1) << capture.out() << capture.err();
    const std::string out = capture.out();
    const size_t screenshot = out.find("Screenshot NOT saved: cannot write screenshots/quorvel-");
    ASSERT_NE(screenshot, std::string::npos) << out << capture.err();
    EXPECT_EQ(out.substr(out.find(".png: ", screenshot)), ".png: No space left on device\n");
    EXPECT_EQ(capture.err(),
              "quorvel-capture: cannot write shots/frame.png: No space left on device\n");
}

} // namespace
