// The light-shaft parameters anywhere in their ranges keep the scene: with the shipped
// scene and program, at the corners of the ranges where the shafts are brightest, most
// of the frame is still the scene and not saturated white.
#include "app/drift.h"
#include "app/engine.h"
#include "app/frame_shot.h"
#include "app/frame_state.h"
#include "app/resources.h"
#include "app/shaft_parameters.h"
#include "camera/camera.h"
#include "camera/frustum.h"
#include "support/gl_test_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where in its range each parameter stands.
enum End { Low, Start, High };

struct Corner {
    const char* name;
    End exposure, decay, density, weight;
};

void PrintTo(const Corner& c, std::ostream* os) {
    *os << c.name;
}

// Views the drift and a user reach: the start, the light in view after a drag, the
// view raised into the structure, and the valley after ten minutes.
struct View {
    const char* name;
    int64_t driftMs;
    int dragX, dragY;
};
const View kViews[] = {
    {"start", 0, 0, 0}, {"light", 0, 25, -28}, {"raised", 0, 0, -40}, {"valley", 600000, 0, 0}};

double saturatedWhiteShare(const std::vector<unsigned char>& rgb) {
    size_t white = 0;
    for (size_t p = 0; p < rgb.size(); p += 3)
        white += rgb[p] == 255 && rgb[p + 1] == 255 && rgb[p + 2] == 255;
    return double(white) / double(rgb.size() / 3);
}

class ShaftCorners : public ::testing::TestWithParam<Corner> {
  protected:
    void SetUp() override {
        requireGlContext();
        resourceDirectory = std::string(QUORVEL_SOURCE_DIR) + "/ressources/";
        unbindArrayBuffer();
        paused = 1;
        ::testing::internal::CaptureStdout();
        engine = std::make_unique<Engine>();
        ::testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        engine.reset();
        resourceDirectory = savedDirectory;
        paused = 0;
    }

    std::string savedDirectory = resourceDirectory;
    std::unique_ptr<Engine> engine;
};

TEST_P(ShaftCorners, LeaveAtMostHalfTheFrameSaturatedWhite) {
    const Corner& c = GetParam();
    const std::pair<float ShaftParameterFields::*, End> ends[] = {
        {&ShaftParameterFields::uniformExposure, c.exposure},
        {&ShaftParameterFields::uniformDecay, c.decay},
        {&ShaftParameterFields::uniformDensity, c.density},
        {&ShaftParameterFields::uniformWeight, c.weight}};
    for (const auto& [value, end] : ends) {
        const ShaftParameter& p = shaftParameterOf(value);
        engine.get()->*value = end == Low    ? p.range.minimum
                               : end == High ? p.range.maximum
                                             : p.start;
    }
    Camera& camera = *engine->camera;
    const Vec3 eye = camera.eye, center = camera.center;
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        camera.eye = eye;
        camera.center = center;
        camera.eye.z += float(valleyDrift(view.driftMs).z);
        camera.frustum->update();
        if (view.dragX || view.dragY) camera.rotateByMouse(view.dragX, view.dragY);
        engine->render();
        EXPECT_LE(saturatedWhiteShare(readFrame()), 0.5);
    }
}

// Exposure and weight at their tops with decay at either end and density at either end,
// and the two frames the parameters' keys used to whiten from their start values.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ShaftCorners,
    ::testing::Values(Corner{"brightest", High, High, High, High},
                      Corner{"brightest_without_density", High, High, Low, High},
                      Corner{"bright_without_decay", High, Low, High, High},
                      Corner{"bright_with_neither", High, Low, Low, High},
                      Corner{"exposure_and_decay_up", High, High, Start, Start},
                      Corner{"decay_and_density_up", Start, High, High, Start}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
