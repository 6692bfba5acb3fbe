// The committed scene as the readers make it: a digest of every record of the four
// models, so that a change to the readers that moves one number of the shipped scene
// shows here. The digests were taken from the readers before they learnt polygons,
// positions-only corners and the other forms of the formats that the scene does not use.
#include "app/resources.h"
#include "model/model.h"
#include "support/model_digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(ShippedScene, ReadsIntoTheSameRecordsAsBefore) {
    struct Case {
        const char* file;
        float scale;
        Vec3 offset;
        uint64_t digest;
    };
    // The scales and offsets the scene assembly gives them.
    const Case cases[] = {
        {"TENSO.OBJ", 1.0f, Vec3(), 0x4558cb3bfe78eb15},
        {"IKAL.OBJ", 3.8f, Vec3(0.0f, 0.0f, 10.0f), 0xe1240d76ab6fcc8d},
        {"SKY1.OBJ", 1.0f, Vec3(), 0x7561e7fc7fd69119},
        {"SKY2.OBJ", 1.0f, Vec3(), 0x6187c2926fe48eef},
    };
    std::string savedDirectory = resourceDirectory;
    resourceDirectory = std::string(QUORVEL_SOURCE_DIR) + "/ressources/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Model model(c.scale, c.offset);
        testing::internal::CaptureStdout();
        model.loadObj(c.file);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(out.find('\n') + 1), "") << "the scene loads without a message";
        EXPECT_FALSE(model.groups.empty());
        uint64_t digest = modelDigest(model);
        EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
    }
    resourceDirectory = savedDirectory;
}
