// Where F12's screenshots go: the folder, and a name of their own, never one that is
// taken.
#include "app/resources.h"
#include "shot/screenshot.h"
#include "shot/screenshot_folder.h"
#include "support/directory_names.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives 2024-03-07 09:05:03 as local time: tm_year counts from 1900 and tm_mon from 0, so 2 is
// March. mktime reads the fields in the process's own time zone, which is why the expected stamp
// 20240307-090503 does not depend on where the test runs. The -1 leaves it to mktime to find out
// whether daylight saving applies.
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

// Both saves use the same time and so want the same name. The first gets the bare stamp; the link
// then takes "-2", which leaves "-3" for the second.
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

    // Reading both back shows that the second save left the first picture alone.
    EXPECT_EQ(readFile(stamp + ".png"), "one");
    EXPECT_EQ(readFile(stamp + "-3.png"), "three");
    // The bare name comes last because namesIn sorts and '-' orders before '.'. The link is still
    // listed, so it was not replaced.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"quorvel-20240307-090503-2.png",
                                                      "quorvel-20240307-090503-3.png",
                                                      "quorvel-20240307-090503.png"}));
}

TEST(ScreenshotFile, FailureNamesThePathAndTheReason) {
    const TemporaryDirectory folder("screenshot-test");
    ASSERT_FALSE(folder.path.empty());
    // Never created, so the save has to fail; the expected message also shows that the folder is
    // not made on the way.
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
    // 4 x 25 = 100 saves compete for names built from one stamp.
    const int programs = 4, shots = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < programs; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Counts the failed saves, a true `!` adding 1. The total becomes the exit status,
            // where at most 25 fits in the 8 bits that waitpid reports.
            int failed = 0;
            for (int s = 0; s < shots; ++s) {
                std::string path, error;
                // Differs for each save, such as "2/17" for shot 17 of program 2, so a lost
                // picture can be told from a kept one.
                const std::string picture = std::to_string(p) + "/" + std::to_string(s);
                failed += !saveScreenshotFile(dir, now, bytesOf(picture), path, error);
            }
            // Leaves at once, without destructors: a normal return would have the child's copy of
            // `folder` remove the shared directory and would carry on with the test run in the
            // child.
            _exit(failed);
        }
        children.push_back(pid);
    }
    // All children must have ended before the folder is listed, or pictures still being saved
    // would be missed.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed saves";
    }

    // A set, so equal contents count once: 100 names with fewer than 100 distinct texts would mean
    // that a picture was lost or damaged even though its file exists.
    std::set<std::string> pictures;
    for (const std::string& name : namesIn(dir))
        pictures.insert(readFile(dir + "/" + name));
    EXPECT_EQ(namesIn(dir).size(), size_t(programs * shots));
    EXPECT_EQ(pictures.size(), size_t(programs * shots)) << "a picture was written over";
}

struct PicturesCase {
    const char* name;
    const char* dirs;   // user-dirs.dirs; null for none
    const char* folder; // "~" for the home folder
};

TEST(PicturesFolder, IsTheUserDirsEntryElseTheHomesPictures) {
    // In the last row each line fails for a reason of its own, "$HOMEWORK" because it only begins
    // like $HOME, so the result is the same as with no file.
    const PicturesCase cases[] = {
        {"no user-dirs file", nullptr, "~/Pictures"},
        {"under the home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "~/Bilder"},
        {"absolute, with a slash at its end", "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"the home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "~"},
        {"escaped quotes, spaces about the line",
         "  XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\" \r\n", "~/My \"Shots\""},
        {"the last line wins, comments do not count",
         "XDG_PICTURES_DIR=\"$HOME/First\"\n# XDG_PICTURES_DIR=\"$HOME/Comment\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Second\"\n",
         "~/Second"},
        {"relative, unquoted, unclosed or another variable's",
         "XDG_PICTURES_DIR=\"Pictures\"\nXDG_PICTURES_DIR=$HOME/Bare\n"
         "XDG_PICTURES_DIR=\"$HOME/Open\nXDG_PICTURES_DIR=\"$HOMEWORK/x\"\n"
         "MY_XDG_PICTURES_DIR=\"/other\"\n",
         "~/Pictures"},
    };
    for (const PicturesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that no row reads the file of the one before.
        const TemporaryDirectory config("user-dirs");
        ASSERT_FALSE(config.path.empty());
        if (c.dirs) std::ofstream(config.path + "/user-dirs.dirs") << c.dirs;
        std::string expected = c.folder;
        // "~/Bilder" becomes "/home/ana/Bilder", and "~" alone "/home/ana".
        if (expected[0] == '~') expected = "/home/ana" + expected.substr(1);
        EXPECT_EQ(picturesFolder("/home/ana", config.path), expected);
    }
    // With neither a home nor an entry to go by, the answer is empty.
    EXPECT_EQ(picturesFolder("", "/nowhere"), "");
}

// A source tree keeps its screenshots/; an installed program, or one without data, uses
// the home's pictures folder, with the user-dirs file of $XDG_CONFIG_HOME when that is
// absolute.
TEST(ScreenshotFolder, IsScreenshotsBesideTheWorkingDirectorysDataElseThePictures) {
    const TemporaryDirectory home("home");
    ASSERT_FALSE(home.path.empty());
    const std::string& h = home.path;
    ASSERT_EQ(mkdir((h + "/.config").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((h + "/elsewhere").c_str(), 0755), 0);
    // The two files name different folders, so the result tells which of them was read.
    std::ofstream(h + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Config\"\n";
    std::ofstream(h + "/elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Moved\"\n";
    const char* savedHome = std::getenv("HOME");
    // A copy, because the setenv below may invalidate the text getenv returned.
    const std::string restoreHome = savedHome ? savedHome : "";
    const ResourceOrigin savedOrigin = resourceOrigin;
    // The assertions that can end the test early all come before this; the loop uses only EXPECT,
    // so the clean-up at the end is reached after a failed row too.
    setenv("HOME", h.c_str(), 1);
    struct Case {
        const char* name;
        ResourceOrigin origin;
        const char* configHome; // null: unset
        std::string folder;
    };
    // A named string, since the last case keeps a pointer to its characters.
    const std::string moved = h + "/elsewhere";
    for (const Case& c :
         {Case{"source tree", ResourceOrigin::workingDirectory, nullptr, kScreenshotDirectory},
          Case{"installed", ResourceOrigin::installed, nullptr, h + "/Config"},
          Case{"no data", ResourceOrigin::missing, nullptr, h + "/Config"},
          Case{"relative config home", ResourceOrigin::installed, "relative", h + "/Config"},
          Case{"empty config home", ResourceOrigin::installed, "", h + "/Config"},
          Case{"absolute config home", ResourceOrigin::installed, moved.c_str(), h + "/Moved"}}) {
        SCOPED_TRACE(c.name);
        // Null and "" are separate cases: one removes the variable, the other sets it to nothing,
        // and both must lead to $HOME/.config.
        if (c.configHome)
            setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        resourceOrigin = c.origin;
        EXPECT_EQ(screenshotFolder(), c.folder);
    }
    resourceOrigin = savedOrigin;
    unsetenv("XDG_CONFIG_HOME");
    // Tells a HOME that was unset from one that was empty, which restoreHome alone cannot.
    if (savedHome)
        setenv("HOME", restoreHome.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
