/*
 * Checks parsePageOptions on name=value words: first a set that is wholly valid, then one bad word
 * at a time beside a good one, comparing both the options and the exact error text.
 */
#include "web/page_options.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOptions, TakeTheCaptureToolsRangesAndLeaveOutWhatIsWrong) {
    std::vector<std::string> errors;
    // The space in the model's address and the '+' of +Z must arrive as they are.
    PageOptions options =
        parsePageOptions({"frame-ms=33", "frames=30", "model=models/a b.obj", "up=+Z"}, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(options.frameMs, 33);
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.modelUrl, "models/a b.obj");
    EXPECT_EQ(options.up, UpAxis::PlusZ);

    struct Case {
        std::string parameter;
        std::string error;
    };
    const Case cases[] = {
        {"frame-ms=0", "frame-ms takes a whole number from 1 to 60000, not \"0\""},
        {"frame-ms=60001", "frame-ms takes a whole number from 1 to 60000, not \"60001\""},
        {"frame-ms=3.5", "frame-ms takes a whole number from 1 to 60000, not \"3.5\""},
        {"frames=", "frames takes a whole number from 1 to 1000000, not \"\""},
        {"frames=-1", "frames takes a whole number from 1 to 1000000, not \"-1\""},
        {"model=", "model needs the address of an OBJ file"},
        {"up=Z+", "up takes +X, -X, +Y, -Y, +Z or -Z, not \"Z+\""},
        {"speed=2", "unknown parameter \"speed\""},
    };
    for (const Case& c : cases) {
        // Emptied so that a message from the case before cannot upset the comparison with exactly
        // one message.
        errors.clear();
        options = parsePageOptions({c.parameter, "frames=7"}, errors);
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.parameter;
        // The rest still counts, and the refused value leaves its default.
        EXPECT_EQ(options.frames, 7) << c.parameter;
        // For frame-ms=60001 this shows that the number was neither stored nor clamped to 60000.
        EXPECT_EQ(options.frameMs, 0) << c.parameter;
    }
}

} // namespace
