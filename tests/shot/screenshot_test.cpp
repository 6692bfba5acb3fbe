// Where F12's screenshots go: a name of their own, never one that is taken.
#include "shot/screenshot.h"
#include "support/directory_names.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::time_t march7At090503() {
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 3;
    moment.tm_isdst = -1;
    return std::mktime(&moment);
}

std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(ScreenshotFile, IsTheLocalTimeWithACountAddedPastEachTakenName) {
    const TemporaryDirectory folder("screenshot-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    const std::time_t now = march7At090503();
    const std::string stamp = dir + "/quorvel-20240307-090503";
    std::string path, error;
    ASSERT_TRUE(saveScreenshotFile(dir, now, bytesOf("one"), path, error)) << error;
    EXPECT_EQ(path, stamp + ".png");
    // A link is a taken name too, even one to nothing: it is never followed.
    ASSERT_EQ(symlink("nowhere.png", (stamp + "-2.png").c_str()), 0);
    ASSERT_TRUE(saveScreenshotFile(dir, now, bytesOf("three"), path, error)) << error;
    EXPECT_EQ(path, stamp + "-3.png");

    EXPECT_EQ(readFile(stamp + ".png"), "one");
    EXPECT_EQ(readFile(stamp + "-3.png"), "three");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"quorvel-20240307-090503-2.png",
                                                      "quorvel-20240307-090503-3.png",
                                                      "quorvel-20240307-090503.png"}));
}

TEST(ScreenshotFile, FailureNamesThePathAndTheReason) {
    const TemporaryDirectory folder("screenshot-test");
    ASSERT_FALSE(folder.path.empty());
    const std::string dir = folder.path + "/missing";
    std::string path, error;
    EXPECT_FALSE(saveScreenshotFile(dir, march7At090503(), bytesOf("x"), path, error));
    EXPECT_EQ(error,
              "cannot write " + dir + "/quorvel-20240307-090503.png: No such file or directory");
}

// Programs that save in the same second, as two of them pressing F12 together do, each
// keep every picture under a name of its own.
TEST(ScreenshotFile, ProgramsSavingInTheSameSecondKeepEveryPicture) {
    const TemporaryDirectory folder("screenshot-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    const std::time_t now = march7At090503();
    const int programs = 4, shots = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < programs; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int s = 0; s < shots; ++s) {
                std::string path, error;
                const std::string picture = std::to_string(p) + "/" + std::to_string(s);
                failed += !saveScreenshotFile(dir, now, bytesOf(picture), path, error);
            }
            _exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed saves";
    }

    std::set<std::string> pictures;
    for (const std::string& name : namesIn(dir))
        pictures.insert(readFile(dir + "/" + name));
    EXPECT_EQ(namesIn(dir).size(), size_t(programs * shots));
    EXPECT_EQ(pictures.size(), size_t(programs * shots)) << "a picture was written over";
}

} // namespace
