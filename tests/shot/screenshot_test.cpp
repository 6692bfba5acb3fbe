// Where F12's screenshots go and what a failed write leaves.
#include "app/resources.h"
#include "shot/png_writer.h"
#include "shot/screenshot.h"
#include "shot/screenshot_folder.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

TEST(ScreenshotPath, IsTheLocalTimeWithACountAddedForEachTakenName) {
    const TemporaryDirectory folder("screenshot-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 3;
    moment.tm_isdst = -1;
    const std::time_t now = std::mktime(&moment);
    const std::string first = dir + "/quorvel-20240307-090503.png";
    EXPECT_EQ(freeScreenshotPath(dir, now), first);
    std::ofstream(first) << "taken";
    EXPECT_EQ(freeScreenshotPath(dir, now), dir + "/quorvel-20240307-090503-2.png");
    std::ofstream(dir + "/quorvel-20240307-090503-2.png") << "taken";
    EXPECT_EQ(freeScreenshotPath(dir, now), dir + "/quorvel-20240307-090503-3.png");
}

TEST(PngWriter, FailureNamesThePathAndLeavesNothingBehind) {
    const TemporaryDirectory folder("screenshot-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    const unsigned char pixels[2 * 2 * 3] = {};
    std::string error;
    EXPECT_FALSE(writePng(dir + "/missing/a.png", 2, 2, pixels, error));
    EXPECT_EQ(error, "cannot write " + dir + "/missing/a.png: No such file or directory");

    // A full disk shows when the bytes go out, not when the file is opened: in the
    // last flush for a tiny image, in the middle of the encoding for a frame.
    // Noise, so that the frame's PNG stays larger than any output buffer.
    std::vector<unsigned char> frame(1024 * 768 * 3);
    uint32_t state = 1;
    for (unsigned char& byte : frame) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    struct Size {
        const char* name;
        int width, height;
        const unsigned char* rgb;
    };
    for (const Size& size : {Size{"tiny", 2, 2, pixels}, Size{"frame", 1024, 768, frame.data()}}) {
        if (!exists("/dev/full")) break;
        SCOPED_TRACE(size.name);
        const std::string path = dir + "/" + size.name + ".png";
        ASSERT_EQ(symlink("/dev/full", (path + ".part").c_str()), 0);
        error.clear();
        EXPECT_FALSE(writePng(path, size.width, size.height, size.rgb, error));
        EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
        EXPECT_FALSE(exists(path));
    }

    EXPECT_TRUE(writePng(dir + "/b.png", 2, 2, pixels, error));
    EXPECT_TRUE(exists(dir + "/b.png"));
    EXPECT_FALSE(exists(dir + "/b.png.part"));
}

struct PicturesCase {
    const char* name;
    const char* dirs;   // user-dirs.dirs; null for none
    const char* folder; // "~" for the home folder
};

TEST(PicturesFolder, IsTheUserDirsEntryElseTheHomesPictures) {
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
        const TemporaryDirectory config("user-dirs");
        ASSERT_FALSE(config.path.empty());
        if (c.dirs) std::ofstream(config.path + "/user-dirs.dirs") << c.dirs;
        std::string expected = c.folder;
        if (expected[0] == '~') expected = "/home/ana" + expected.substr(1);
        EXPECT_EQ(picturesFolder("/home/ana", config.path), expected);
    }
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
    std::ofstream(h + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Config\"\n";
    std::ofstream(h + "/elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Moved\"\n";
    const char* savedHome = std::getenv("HOME");
    const std::string restoreHome = savedHome ? savedHome : "";
    const ResourceOrigin savedOrigin = resourceOrigin;
    setenv("HOME", h.c_str(), 1);
    struct Case {
        const char* name;
        ResourceOrigin origin;
        const char* configHome; // null: unset
        std::string folder;
    };
    const std::string moved = h + "/elsewhere";
    for (const Case& c :
         {Case{"source tree", ResourceOrigin::workingDirectory, nullptr, kScreenshotDirectory},
          Case{"installed", ResourceOrigin::installed, nullptr, h + "/Config"},
          Case{"no data", ResourceOrigin::missing, nullptr, h + "/Config"},
          Case{"relative config home", ResourceOrigin::installed, "relative", h + "/Config"},
          Case{"empty config home", ResourceOrigin::installed, "", h + "/Config"},
          Case{"absolute config home", ResourceOrigin::installed, moved.c_str(), h + "/Moved"}}) {
        SCOPED_TRACE(c.name);
        if (c.configHome)
            setenv("XDG_CONFIG_HOME", c.configHome, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        resourceOrigin = c.origin;
        EXPECT_EQ(screenshotFolder(), c.folder);
    }
    resourceOrigin = savedOrigin;
    unsetenv("XDG_CONFIG_HOME");
    if (savedHome)
        setenv("HOME", restoreHome.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
