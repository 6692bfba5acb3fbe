#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// What tests leave in their folders: locked folders, read-only files, a fifo, and links
// to what is not theirs, which must go without what they point at.
TEST(TemporaryDirectory, RemovesWhatATestLockedAndNothingALinkPointsAt) {
    const TemporaryDirectory outside("outside");
    ASSERT_FALSE(outside.path.empty());
    std::ofstream(outside.path + "/kept") << "not the test's";

    std::string path;
    {
        const TemporaryDirectory folder("inside");
        path = folder.path;
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(mkdir((path + "/locked").c_str(), 0700), 0);
        std::ofstream(path + "/locked/file") << "text";
        ASSERT_EQ(chmod((path + "/locked/file").c_str(), 0400), 0);
        ASSERT_EQ(mkdir((path + "/locked/unreadable").c_str(), 0), 0);
        ASSERT_EQ(chmod((path + "/locked").c_str(), 0500), 0);
        ASSERT_EQ(mkfifo((path + "/fifo").c_str(), 0600), 0);
        ASSERT_EQ(symlink(outside.path.c_str(), (path + "/folder link").c_str()), 0);
        ASSERT_EQ(symlink((outside.path + "/kept").c_str(), (path + "/file link").c_str()), 0);
        ASSERT_EQ(symlink("/proc/self/mem", (path + "/mem").c_str()), 0);
    }
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(exists(outside.path + "/kept"));
}

} // namespace
