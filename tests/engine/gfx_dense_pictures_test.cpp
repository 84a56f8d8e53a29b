// The pictures drawn at twice the size for dense screens: chosen by the window's scale, they give a
// sprite the same size and place as the set at its own size, only from twice the texels; a picture
// the set lacks comes from the set at its own size without a word, and a twin of the wrong size is
// refused with a log line.
#include "engine/gfx/sprite.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

// One frame "dot.png" on a page of `side` texels: a block trimmed out of a picture of 6 x 6 units,
// at `density` texels a unit. `originalSide` overrides the picture's size in texels.
std::string atlas(int density, int originalSide = 0) {
    const auto n = [&](int units) { return "<integer>" + std::to_string(units * density) + "</integer>"; };
    const std::string ow = originalSide ? "<integer>" + std::to_string(originalSide) + "</integer>" : n(6);
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>page.png</string>
  <key>frames</key><dict>
    <key>dot.png</key><dict>
      <key>x</key>)" +
           n(4) + "<key>y</key>" + n(1) + "<key>w</key>" + n(2) + "<key>h</key>" + n(3) + "<key>ow</key>" +
           ow + "<key>oh</key>" + ow + "<key>ox</key>" + n(1) + "<key>oy</key>" + n(2) + R"(
    </dict>
  </dict>
</dict></plist>
)";
}

class DensePicturesTest : public SceneTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        fs::create_directories(root_ / "2x/atlases");
        fs::create_directories(root_ / "2x/images");
        writePng("atlases/page.png", solid(8, 8, {255, 0, 0, 255}));
        write("atlases/Test.plist", atlas(1));
        writePng("2x/atlases/page.png", solid(16, 16, {0, 0, 255, 255}));
        write("2x/atlases/Test.plist", atlas(2));
        writePng("images/both.png", solid(10, 4, {255, 0, 0, 255}));
        writePng("2x/images/both.png", solid(20, 8, {0, 0, 255, 255}));
        writePng("images/plain.png", solid(10, 4, {255, 0, 0, 255}));
        engine::Director::get().setWindowSize({200, 200});
    }
    // What one frame hands the renderer for a sprite of this frame at (100, 100).
    const CaptureRenderer::Draw& drawFrame(const std::string& name) {
        auto sprite = engine::Sprite::createWithFrame(name);
        sprite->setPosition(100, 100);
        auto& drawn = drawScene(std::move(sprite));
        EXPECT_EQ(drawn.draws.size(), 1u);
        return drawn.draws.at(0);
    }
};

TEST_F(DensePicturesTest, TheSetIsChosenByHowManyPixelsAUnitCovers) {
    const struct {
        float pixelsPerUnit;
        int density;
    } cases[] = {{0.5f, 1}, {1.0f, 1}, {1.3f, 1}, {1.31f, 2}, {2.25f, 2}, {3.0f, 2}};
    for (const auto& c : cases) {
        engine::Textures::get().choosePictures(c.pixelsPerUnit);
        EXPECT_EQ(engine::Textures::get().density(), c.density) << c.pixelsPerUnit;
    }
}

TEST_F(DensePicturesTest, AFrameAtTwiceTheSizeLandsWhereTheOneAtItsOwnSizeDoes) {
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    engine::Textures::get().choosePictures(1);
    const std::vector<engine::Vertex> plain = drawFrame("dot.png").vertices;
    EXPECT_EQ(capture_.draws[0].texture->width(), 8);
    engine::Textures::get().choosePictures(2.25f);
    const std::vector<engine::Vertex> dense = drawFrame("dot.png").vertices;
    EXPECT_EQ(capture_.draws[0].texture->width(), 16);

    EXPECT_EQ(engine::Sprite::createWithFrame("dot.png")->contentSize(), (engine::Size{6, 6}));
    ASSERT_EQ(plain.size(), dense.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(plain[i].position.x, dense[i].position.x) << i;
        EXPECT_FLOAT_EQ(plain[i].position.y, dense[i].position.y) << i;
        EXPECT_FLOAT_EQ(plain[i].u, dense[i].u) << i;
        EXPECT_FLOAT_EQ(plain[i].v, dense[i].v) << i;
    }
    EXPECT_TRUE(lines_.empty());
}

TEST_F(DensePicturesTest, AnImageAtTwiceTheSizeHasTheSameSizeAndAMissingOneIsTakenAtItsOwn) {
    engine::Textures::get().choosePictures(2.25f);
    auto both = engine::Sprite::createWithFile("both.png");
    auto plain = engine::Sprite::createWithFile("plain.png");
    EXPECT_EQ(both->contentSize(), (engine::Size{10, 4}));
    EXPECT_EQ(plain->contentSize(), (engine::Size{10, 4}));
    EXPECT_EQ(engine::Textures::get().image("both.png")->width(), 20);
    EXPECT_EQ(engine::Textures::get().image("plain.png")->width(), 10);
    EXPECT_TRUE(lines_.empty());

    // Without the set at twice the size at all (a package may leave it out), nothing changes.
    engine::Textures::reset();
    fs::remove_all(root_ / "2x");
    engine::Textures::get().choosePictures(2.25f);
    EXPECT_EQ(engine::Sprite::createWithFile("both.png")->contentSize(), (engine::Size{10, 4}));
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    EXPECT_EQ(drawFrame("dot.png").texture->width(), 8);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(DensePicturesTest, ATwinOfTheWrongSizeIsRefusedAndTheFrameShownAtItsOwnSize) {
    write("2x/atlases/Test.plist", atlas(2, 13));
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    engine::Textures::get().choosePictures(2.25f);
    EXPECT_EQ(drawFrame("dot.png").texture->width(), 8);
    EXPECT_EQ(linesContaining("dot.png is not twice the size"), 1);
}

}  // namespace
}  // namespace enginetest
