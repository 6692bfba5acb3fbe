// What a written file does to what already bears its name, or its temporary name: a
// regular file is replaced whole, anything else is written through or refused, and
// nothing of anyone else's is ever renamed over.
#include "shot/output_file.h"
#include "shot/png_writer.h"
#include "support/directory_names.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const unsigned char kPixels[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};

std::string pngBytes() {
    std::vector<unsigned char> png;
    std::string error;
    encodePng(2, 2, kPixels, png, error);
    return std::string(png.begin(), png.end());
}

// The file type of what `path` itself is (a link is not followed); 0 when nothing is.
mode_t typeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

struct TargetCase {
    const char* name;
    // Puts what the case is about at `target` in `dir`; false when it cannot here.
    std::function<bool(const std::string& dir, const std::string& target)> make;
    mode_t typeAfter;    // what `target` is once written
    const char* pngIn;   // the file in `dir` that holds the picture, "" for none
    const char* failure; // the reason of a refusal, "" when the write succeeds
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class PngTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PngTarget, IsReplacedOnlyWhenItIsARegularFile) {
    const TargetCase& c = GetParam();
    const TemporaryDirectory folder("output-file-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    const std::string target = dir + "/shot.png";
    if (!c.make(dir, target)) GTEST_SKIP() << "needs root";

    // A FIFO takes the picture as a reader of it sees it.
    std::string piped;
    std::thread reader;
    if (typeOf(target) == S_IFIFO) reader = std::thread([&] { piped = readFile(target); });
    std::string error;
    const bool written = writePng(target, 2, 2, kPixels, error);
    if (reader.joinable()) {
        // A reader still waiting for a writer that never came is let go.
        const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        reader.join();
    }

    if (*c.failure) {
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "cannot write " + target + ": " + c.failure);
    } else {
        EXPECT_TRUE(written) << error;
    }
    EXPECT_EQ(typeOf(target), c.typeAfter);
    if (*c.pngIn) {
        EXPECT_EQ(readFile(dir + "/" + c.pngIn), pngBytes());
    }
    if (c.typeAfter == S_IFIFO) {
        EXPECT_EQ(piped, pngBytes());
    }
    for (const std::string& name : namesIn(dir))
        EXPECT_EQ(name.find(".part"), std::string::npos) << name << " was left behind";
}

bool makeNothing(const std::string&, const std::string&) {
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PngTarget,
    ::testing::Values(TargetCase{"Missing", makeNothing, S_IFREG, "shot.png", ""},
                      TargetCase{"RegularFile",
                                 [](const std::string&, const std::string& t) {
                                     std::ofstream(t) << "old";
                                     return true;
                                 },
                                 S_IFREG, "shot.png", ""},
                      TargetCase{"LinkToAFile",
                                 [](const std::string& d, const std::string& t) {
                                     std::ofstream(d + "/real.png") << "old";
                                     return symlink("real.png", t.c_str()) == 0;
                                 },
                                 S_IFLNK, "real.png", ""},
                      TargetCase{"LinkToNothing",
                                 [](const std::string&, const std::string& t) {
                                     return symlink("made.png", t.c_str()) == 0;
                                 },
                                 S_IFLNK, "made.png", ""},
                      TargetCase{"Fifo",
                                 [](const std::string&, const std::string& t) {
                                     return mkfifo(t.c_str(), 0666) == 0;
                                 },
                                 S_IFIFO, "", ""},
                      // A device node of the test's own that is /dev/null: renamed over, it would
                      // become a regular file, as /dev/null itself did.
                      TargetCase{"Device",
                                 [](const std::string&, const std::string& t) {
                                     return geteuid() == 0 &&
                                            mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                                 },
                                 S_IFCHR, "", ""},
                      // The write itself fails, where a full disk fails it.
                      TargetCase{"LinkToAFullDevice",
                                 [](const std::string&, const std::string& t) {
                                     return access("/dev/full", W_OK) == 0 &&
                                            symlink("/dev/full", t.c_str()) == 0;
                                 },
                                 S_IFLNK, "", "No space left on device"},
                      TargetCase{"Directory",
                                 [](const std::string&, const std::string& t) {
                                     return mkdir(t.c_str(), 0777) == 0;
                                 },
                                 S_IFDIR, "", "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names the writers used to take for their temporary files are anyone's to have.
TEST(PngTemporaryName, IsNeverOneThatIsTaken) {
    const TemporaryDirectory folder("output-file-test");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/shot.png.part") << "someone's";
    std::string error;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writePng(dir + "/shot.png", 2, 2, kPixels, error)) << error;
    EXPECT_EQ(readFile(dir + "/shot.png.part"), "someone's");
    EXPECT_EQ(readFile(dir + "/shot.png"), pngBytes());
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"shot.png", "shot.png.part"}));
}

// Where the temporary name puts its tag: before the extension when it is kept, which a
// name without one, or one that only starts with a dot, does not have.
TEST(TemporaryName, KeepsTheExtensionOfTheFileNameOnly) {
    struct Case {
        const char* path;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"run.mp4", "run.", ".part.mp4"},         {"out/run.MKV", "out/run.", ".part.MKV"},
        {"a.b/run", "a.b/run.", ".part"},         {".mp4", ".mp4.", ".part"},
        {"dir/.hidden", "dir/.hidden.", ".part"}, {"v.tar.gz", "v.tar.", ".part.gz"},
    };
    for (const Case& c : cases) {
        std::string prefix, suffix;
        temporaryNameParts(c.path, true, prefix, suffix);
        EXPECT_EQ(prefix + "|" + suffix, std::string(c.prefix) + "|" + c.suffix) << c.path;
    }
}

} // namespace
