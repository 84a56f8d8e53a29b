// The layout helpers fit the 1024 x 640 design space into any window: one uniform scale and the
// margins that centre it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/platform/log.h"
#include "game/util/utilities.h"

namespace {

struct LayoutCase {
    float w, h;
    float scale;
    float ox, oy;
};

std::string windowName(const LayoutCase& c) {
    return std::to_string(static_cast<int>(c.w)) + "x" + std::to_string(static_cast<int>(c.h));
}

// The case's name in test names, not its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << windowName(c); }

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
  protected:
    void SetUp() override {
        engine::Director::start();
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    }
    void TearDown() override {
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        engine::Director::reset();
    }
};

TEST_P(LayoutTest, ScaleAndMarginsCentreTheDesignArea) {
    const LayoutCase& c = GetParam();
    engine::director().setWindowSize({c.w, c.h});
    EXPECT_FLOAT_EQ(Utilities::getScaleNeededForInnerLayer(), c.scale);
    const engine::Vec2 o = Utilities::getLayerPositionForInnerLayer();
    EXPECT_FLOAT_EQ(o.x, c.ox);
    EXPECT_FLOAT_EQ(o.y, c.oy);

    // A child of the placed inner layer at design point (x, y) shows at (ox + s*x, oy + s*y).
    engine::Node layer;
    Utilities::placeInnerLayer(layer);
    EXPECT_EQ(layer.anchorPoint(), (engine::Vec2{0, 0}));
    const engine::Vec2 corner = layer.convertToWorldSpace({1024, 640});
    EXPECT_NEAR(corner.x, c.ox + c.scale * 1024, 1e-3);
    EXPECT_NEAR(corner.y, c.oy + c.scale * 640, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         ::testing::Values(LayoutCase{1280, 720, 1.125f, 64, 0},
                                           LayoutCase{1920, 1080, 1.6875f, 96, 0},
                                           LayoutCase{800, 480, 0.75f, 16, 0},
                                           LayoutCase{1024, 768, 1, 0, 64}, LayoutCase{2048, 1536, 2, 0, 128},
                                           LayoutCase{2048, 1280, 2, 0, 0},  // exact ratio
                                           LayoutCase{1024, 640, 1, 0, 0}),
                         [](const auto& info) { return windowName(info.param); });

TEST(LayoutEdges, WindowEdgesInDesignUnits) {
    engine::Director::start();
    engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    engine::director().setWindowSize({1280, 720});
    const float s = Utilities::getScaleNeededForInnerLayer();
    const engine::Vec2 o = Utilities::getLayerPositionForInnerLayer();
    EXPECT_NEAR(1024 + o.x / s, 1080.9f, 0.05f);  // right edge
    EXPECT_NEAR(-o.x / s, -56.9f, 0.05f);         // left edge
    EXPECT_FLOAT_EQ(640 + o.y / s, 640);          // top edge: no bars on a wide window
    EXPECT_FLOAT_EQ(Utilities::designWidth(), 1024);
    EXPECT_FLOAT_EQ(Utilities::designHeight(), 640);
    engine::Director::reset();
}

}  // namespace
