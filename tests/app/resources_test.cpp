/*
 * Checks how resource messages are worded and which resource names count as contained in their
 * folder. The message tests compare whole strings, so a change in escaping, cutting or number
 * width fails them. The name tests run a table through the name check and then look at the form of
 * the installed folder's path.
 */
#include "app/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>

namespace {

// The text goes in through "%s", so a percent sign in it would be printed and not read as a
// format.
std::string reported(const std::string& path, int64_t line, const char* text) {
    testing::internal::CaptureStdout();
    reportLine(path, line, "%s", text);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

} // namespace

// Files of more than 2^31 lines, and tokens of more than 2^31 bytes, print as they are.
TEST(ResourceMessages, LineNumbersAndTokenLengthsPastTheIntRange) {
    EXPECT_EQ(reported("a.obj", 7, "x"), "a.obj:7: x\n");
    // 3 * 2^31 is 6442450944; cut to 32 bits it would print as a negative number.
    EXPECT_EQ(reported("a.obj", int64_t(3) << 31, "x"), "a.obj:6442450944: x\n");

    EXPECT_EQ(quotedToken("usemtl"), "'usemtl'");
    // The explicit length of 7 keeps the bytes after the embedded null. Control bytes become two
    // upper-case hex digits, while the two bytes of a UTF-8 letter pass unchanged.
    EXPECT_EQ(quotedToken(std::string("a\0b\t\x7f\xc3\xa9", 7)), "'a\\x00b\\x09\\x7F\xc3\xa9'");
    std::string limit(quotedLength, 'n');
    EXPECT_EQ(quotedToken(limit), "'" + limit + "'");
    // The count is of the whole token: 130 bytes with two added fixes quotedLength at 128.
    EXPECT_EQ(quotedToken(limit + "nn"), "'" + limit + "'... (130 bytes)");

    // A view of 2^31 + 5 bytes, of which only the first page is ever touched.
    const size_t size = (size_t(1) << 31) + 5;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memset(memory, 'z', 4096);
    EXPECT_EQ(quotedToken(std::string_view(static_cast<const char*>(memory), size)),
              "'" + std::string(quotedLength, 'z') + "'... (2147483653 bytes)");
    munmap(memory, size);
}

TEST(ResourceNames, StayInsideTheFolderUnlessAbsoluteOrClimbing) {
    struct Case {
        const char* name;
        bool contained;
    };
    // A ".." counts as climbing only as a whole component, so "a..b" passes, yet "sub/../a.png" is
    // refused although it would fold back inside.
    const Case cases[] = {
        {"a.png", true},
        {"sub/a.png", true},
        {"sub\\a.png", true},
        {"..a.png", true},
        {"a..b/c.png", true},
        {"./a.png", true},
        {"", false},
        {"/a.png", false},
        {"\\a.png", false},
        {"C:a.png", false},
        {"..", false},
        {"../a.png", false},
        {"sub/../a.png", false},
        {"sub\\..\\a.png", false},
        {"sub/..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isContainedName(c.name), c.contained) << "'" << c.name << "'";
}

// The installed folder is printed in messages: absolute, folded, ending in '/'.
TEST(ResourceNames, TheInstalledFolderIsAFoldedAbsolutePath) {
    const std::string folder = installedResourceDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.find("/../"), std::string::npos) << folder;
    EXPECT_EQ(folder.find("/./"), std::string::npos) << folder;
    EXPECT_NE(folder.find("share/quorvel/ressources/"), std::string::npos) << folder;
}
