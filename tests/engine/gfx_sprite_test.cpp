// Sprites from atlas frames and image files: trimmed frames keep their original size and land
// where the untrimmed picture would be; tint and inherited opacity reach the vertices; unknown
// frames and broken atlases are logged and the game goes on.
#include <initializer_list>
#include <string>

#include "engine/core/fields.h"
#include "engine/gfx/sdl_renderer.h"
#include "engine/gfx/sprite.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

// One frame of an atlas: its place on the page, its untrimmed size and where the trimmed part sat
// in it (from the top-left), and its own page when it is not the atlas's.
struct Frame {
    const char* name;
    int x, y, w, h;
    int ow, oh, ox, oy;
    const char* page = nullptr;
};

std::string atlas(const std::string& page, std::initializer_list<Frame> frames) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
        "  <key>texture</key><string>" +
        page + "</string>\n  <key>frames</key><dict>\n";
    const auto integer = [](const char* key, int value) {
        return std::string("<key>") + key + "</key><integer>" + std::to_string(value) + "</integer>";
    };
    for (const Frame& f : frames) {
        out += std::string("    <key>") + f.name + "</key><dict>";
        if (f.page) out += std::string("<key>texture</key><string>") + f.page + "</string>";
        out += integer("x", f.x) + integer("y", f.y) + integer("w", f.w) + integer("h", f.h) +
               integer("ow", f.ow) + integer("oh", f.oh) + integer("ox", f.ox) + integer("oy", f.oy) +
               "</dict>\n";
    }
    return out + "  </dict>\n</dict></plist>\n";
}

// An 8x8 page holding one frame: a 2x3 red block at (4, 1) of the page, trimmed out of a 6x6
// picture in which it sat at (1, 2) from the top-left; and a frame reaching past the page.
const std::string kAtlas =
    atlas("page.png", {{"dot.png", 4, 1, 2, 3, 6, 6, 1, 2}, {"outside.png", 6, 6, 4, 4, 4, 4, 0, 0}});

// Puts the test atlas and its page on disk but does not load them; a test calls addAtlas itself,
// so it can also check what loading returns and logs.
class SpriteTest : public SceneTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        engine::Image page = solid(8, 8, {0, 0, 0, 0});
        // Paints exactly the rectangle that dot.png names in the atlas. The rest of the page stays
        // transparent, so reading beside the frame shows no red.
        paint(page, 4, 1, 2, 3, {255, 0, 0, 255});
        writePng("atlases/page.png", page);
        write("atlases/Test.plist", kAtlas);
        // The same size as the canvases used below, so window and canvas coordinates agree.
        engine::Director::get().setWindowSize({200, 200});
    }
};

TEST_F(SpriteTest, TrimmedFrameKeepsOriginalSizeAndSitsAtItsOffset) {
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    auto sprite = engine::Sprite::createWithFrame("dot.png");
    // The original 6 x 6, not the 2 x 3 left after trimming, so layout does not depend on how a
    // picture was packed.
    EXPECT_EQ(sprite->contentSize(), (engine::Size{6, 6}));
    sprite->setPosition(100, 100);  // anchor in the middle: the picture spans 97..103
    auto& drawn = drawScene(std::move(sprite));

    ASSERT_EQ(drawn.draws.size(), 1u);
    const auto& v = drawn.draws[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // Bottom-left and top-right corners: the block is 1 from the left and 1 from the bottom.
    EXPECT_FLOAT_EQ(v[0].position.x, 98);
    // Offsets count from the top, so the free rows below the block are 6 - 2 - 3 = 1, and 97 + 1 =
    // 98.
    EXPECT_FLOAT_EQ(v[0].position.y, 98);
    EXPECT_FLOAT_EQ(v[2].position.x, 100);
    // The block's three rows above its lower edge: 98 + 3 = 101.
    EXPECT_FLOAT_EQ(v[2].position.y, 101);
    EXPECT_FLOAT_EQ(v[0].u, 4.0f / 8);
    // The lower edge in the page is row 1 + 3 = 4 of 8; v counts down from the page's top, so the
    // lower corner has the larger value.
    EXPECT_FLOAT_EQ(v[0].v, 4.0f / 8);
    EXPECT_FLOAT_EQ(v[2].u, 6.0f / 8);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f / 8);
}

TEST_F(SpriteTest, TrimmedFrameLandsOnTheRightPixels) {
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    auto scene = engine::Scene::create();
    auto* sprite = scene->add(engine::Sprite::createWithFrame("dot.png"));
    // With the anchor in the corner, scaling grows the picture up and right from the origin, so
    // the block's offset of 1 becomes 10.
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(10);  // original 60x60 at the origin; the block covers x 10..30, y 10..40
    engine::Director::get().runWithScene(std::move(scene));
    engine::Director::get().step();
    Canvas canvas(200, 200);
    engine::Director::get().draw(canvas.renderer());
    // One pixel inside the block, then one beyond each of its four sides, all within the 60 x 60
    // picture, where the trimmed margin must stay empty.
    EXPECT_EQ(canvas.pixel(20, 25).r, 255);
    EXPECT_EQ(canvas.pixel(5, 25).r, 0);
    EXPECT_EQ(canvas.pixel(35, 25).r, 0);
    EXPECT_EQ(canvas.pixel(20, 5).r, 0);
    EXPECT_EQ(canvas.pixel(20, 45).r, 0);
}

TEST_F(SpriteTest, FramesAreFoundAcrossAtlases) {
    writePng("atlases/second.png", solid(4, 4, {0, 0, 255, 255}));
    write("atlases/Second.plist", atlas("second.png", {{"blue.png", 0, 0, 4, 4, 4, 4, 0, 0}}));
    auto& textures = engine::Textures::get();
    ASSERT_TRUE(textures.addAtlas("Test.plist"));
    ASSERT_TRUE(textures.addAtlas("Second.plist"));
    const auto dot = textures.frame("dot.png");
    const auto blue = textures.frame("blue.png");
    ASSERT_TRUE(dot && blue);
    EXPECT_NE(dot->texture, blue->texture);
    EXPECT_EQ(blue->texture->width(), 4);
    EXPECT_EQ(engine::Sprite::createWithFrame("blue.png")->contentSize(), (engine::Size{4, 4}));
}

TEST_F(SpriteTest, TintAndInheritedOpacityGoToTheVertexColour) {
    writePng("images/white.png", solid(4, 2, {255, 255, 255, 255}));
    auto parent = std::make_unique<engine::Node>();
    parent->setOpacity(128);
    // The child stays at the same address when its parent is moved into the scene, but the sprite
    // must be set up before that scene is drawn.
    auto* sprite = parent->add(engine::Sprite::createWithFile("white.png"));
    EXPECT_EQ(sprite->contentSize(), (engine::Size{4, 2}));
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(128);
    auto& drawn = drawScene(std::move(parent));
    ASSERT_EQ(drawn.draws.size(), 1u);
    const auto& v = drawn.draws[0].vertices[0];
    // The tint goes through unchanged; opacity touches alpha alone, not the colour.
    EXPECT_EQ(v.r, 10);
    EXPECT_EQ(v.g, 20);
    EXPECT_EQ(v.b, 30);
    // Opacities multiply down the tree: 128 * 128 / 255 = 64.25, with 1 allowed for rounding.
    EXPECT_NEAR(v.a, 64, 1);
    EXPECT_EQ(drawn.draws[0].blend, engine::Blend::Normal);
}

TEST_F(SpriteTest, FramesChangeThePictureAndTheDump) {
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    writePng("images/white.png", solid(4, 2, {255, 255, 255, 255}));
    auto sprite = engine::Sprite::createWithFile("white.png");
    engine::Fields before;
    sprite->describe(before);
    // The dump names the source of the picture, so a sprite from a file has an image entry and no
    // frame.
    EXPECT_EQ(before.object(), R"({"image":"white.png"})");
    sprite->setFrame("dot.png");
    // The size follows the new picture, from 4 x 2 to 6 x 6, and the image entry must give way to
    // a frame entry instead of standing beside it.
    EXPECT_EQ(sprite->contentSize(), (engine::Size{6, 6}));
    engine::Fields after;
    sprite->describe(after);
    EXPECT_EQ(after.object(), R"({"frame":"dot.png"})");
}

TEST_F(SpriteTest, UnknownFramesAndBrokenAtlasesAreLoggedAndLeaveEmptySprites) {
    ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    EXPECT_TRUE(engine::Textures::get().addAtlas("Test.plist"));  // once is enough
    EXPECT_EQ(linesContaining("already loaded"), 0);
    EXPECT_EQ(linesContaining("outside.png"), 1);  // its rectangle leaves the page

    auto a = engine::Sprite::createWithFrame("nothing.png");
    auto b = engine::Sprite::createWithFrame("nothing.png");
    EXPECT_EQ(a->contentSize(), (engine::Size{}));
    EXPECT_EQ(linesContaining("nothing.png"), 1);

    write("atlases/Broken.plist", kAtlas.substr(0, 200));
    EXPECT_FALSE(engine::Textures::get().addAtlas("Broken.plist"));
    write("atlases/NoPage.plist", atlas("gone.png", {}));
    EXPECT_FALSE(engine::Textures::get().addAtlas("NoPage.plist"));
    EXPECT_FALSE(engine::Textures::get().addAtlas("Missing.plist"));
    EXPECT_EQ(linesContaining("Broken.plist"), 1);
    EXPECT_EQ(linesContaining("NoPage.plist"), 1);
    EXPECT_EQ(linesContaining("Missing.plist"), 1);

    auto& drawn = drawScene(std::move(a));
    EXPECT_TRUE(drawn.draws.empty());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A renderer whose textures hold their own copy, as a GPU's do.
class HoldingRenderer : public CaptureRenderer {
  public:
    // With this answer the texture cache need not keep decoded pixels, so the tests below expect
    // pixels() to be null. Uploads are still recorded in made, which lets a test count how often a
    // picture was read.
    bool holdsPixels() const override { return true; }
};

// The test atlas and a picture file, drawn by such a renderer.
class GpuSpriteTest : public SpriteTest {
  protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Set before the atlas is loaded, so that loading already happens under a renderer that
        // holds pixels.
        engine::Textures::get().setRenderer(&gpu);
        writePng("images/red.png", solid(4, 4, {255, 0, 0, 255}));
        ASSERT_TRUE(engine::Textures::get().addAtlas("Test.plist"));
    }
    // A member, so it lives through the whole test body while the texture cache points at it.
    HoldingRenderer gpu;
};

TEST_F(GpuSpriteTest, PicturesAreDecodedOnceWhenNeededAndReadAgainForANewRenderer) {
    auto& textures = engine::Textures::get();
    const auto frame = textures.frame("dot.png");
    const engine::Texture* page = frame->texture.get();
    EXPECT_EQ(page->pixels(), nullptr) << "an atlas page is not decoded before a frame of it is drawn";
    EXPECT_TRUE(gpu.made.empty());

    auto scene = engine::Scene::create();
    auto* dot = scene->add(engine::Sprite::createWithFrame("dot.png"));
    dot->setAnchorPoint({0, 0});
    dot->setScale(10);
    scene->add(engine::Sprite::createWithFile("red.png"))->setPosition(150, 150);
    engine::Director::get().runWithScene(std::move(scene));
    engine::Director::get().step();
    // A screen is built while the last one still holds its pictures: it decodes its own only
    // once it is drawn, when the last one's are gone.
    EXPECT_TRUE(gpu.made.empty()) << "a picture file is not decoded before it is drawn";
    engine::Director::get().draw(gpu);
    ASSERT_EQ(gpu.made.size(), 2u);  // the picture file and the page, each once
    EXPECT_EQ(textures.pixels(textures.image("red.png").get()), nullptr) << "kept beside the GPU's copy";
    EXPECT_EQ(page->pixels(), nullptr);

    // The surface is lost: a new renderer reads both files again.
    textures.setRenderer(nullptr);
    Canvas canvas(200, 200);
    engine::Director::get().draw(canvas.renderer());
    EXPECT_EQ(canvas.pixel(20, 25).r, 255);
    EXPECT_EQ(canvas.pixel(150, 150).r, 255);
    EXPECT_EQ(linesContaining("cannot"), 0);
}

TEST_F(GpuSpriteTest, PicturesGoWithTheLastSceneShowingThemAndAreReadAgainWhenShownAgain) {
    auto& textures = engine::Textures::get();
    auto& director = engine::Director::get();
    // One whole change of screen: a new scene, one step and one draw. red.png is in each scene,
    // the atlas frame only when dot is true, so the page's use alone varies between calls.
    auto show = [&](bool dot) {
        auto scene = engine::Scene::create();
        if (dot) scene->add(engine::Sprite::createWithFrame("dot.png"))->setPosition(50, 50);
        scene->add(engine::Sprite::createWithFile("red.png"))->setPosition(150, 150);
        director.replaceScene(std::move(scene));
        director.step();
        director.draw(gpu);
    };
    show(true);
    ASSERT_EQ(gpu.made.size(), 2u);
    // A weak pointer, because a shared one held by the test would itself keep the page alive and
    // it could never expire.
    const std::weak_ptr<engine::Texture> page = textures.frame("dot.png")->texture;

    show(false);
    EXPECT_TRUE(page.expired()) << "no scene shows a frame of the page any more";
    // If the old scene's pictures were dropped before the new scene had claimed its own, red.png
    // would be uploaded again and the count would be 3.
    EXPECT_EQ(gpu.made.size(), 2u) << "the picture both scenes show is kept";

    show(true);
    // Two uploads from before plus the page again; the third must equal the file's pixels, which
    // shows a real second read.
    ASSERT_EQ(gpu.made.size(), 3u);
    engine::Image original;
    ASSERT_TRUE(engine::loadImage((root_ / "atlases/page.png").string(), original));
    EXPECT_EQ(gpu.made[2].rgba, original.rgba);
    EXPECT_EQ(linesContaining("cannot"), 0);
}

TEST_F(GpuSpriteTest, AScreenHoldsOnlyThePagesOfTheFramesItShows) {
    // The test atlas's page, a second page for one frame, and a third page that is missing.
    writePng("atlases/page-blue.png", solid(4, 4, {0, 0, 255, 255}));
    write("atlases/Paged.plist", atlas("page.png", {{"red.png", 4, 1, 2, 3, 2, 3, 0, 0},
                                                    {"blue.png", 0, 0, 4, 4, 4, 4, 0, 0, "page-blue.png"},
                                                    {"lost1.png", 0, 0, 1, 1, 1, 1, 0, 0, "page-lost.png"},
                                                    {"lost2.png", 0, 0, 1, 1, 1, 1, 0, 0, "page-lost.png"}}));
    auto& textures = engine::Textures::get();
    ASSERT_TRUE(textures.addAtlas("Paged.plist"));
    EXPECT_EQ(linesContaining("page-lost.png"), 1) << "a missing page is told once, its frames left out";
    EXPECT_FALSE(textures.frame("lost1.png"));

    auto scene = engine::Scene::create();
    scene->add(engine::Sprite::createWithFrame("blue.png"))->setPosition(50, 50);
    engine::Director::get().runWithScene(std::move(scene));
    engine::Director::get().step();
    engine::Director::get().draw(gpu);
    ASSERT_EQ(gpu.made.size(), 1u) << "the first page is not read for a screen showing none of its frames";
    EXPECT_EQ(gpu.made[0].width, 4);
    EXPECT_EQ(gpu.made[0].rgba[2], 255);
    EXPECT_NE(textures.frame("red.png")->texture, textures.frame("blue.png")->texture);
}

TEST_F(SpriteTest, AGpuTakesAnAtlasPageBandByBand) {
    // A page taller than a band, a colour every ten rows, shown at its own size.
    engine::Image page = solid(4, 150, {0, 0, 0, 255});
    for (int band = 0; band < 15; ++band)
        paint(page, 0, band * 10, 4, 10, {std::uint8_t(band * 17), std::uint8_t(255 - band * 17), 99, 255});
    writePng("atlases/tall.png", page);
    write("atlases/Tall.plist", atlas("tall.png", {{"tall.png", 0, 0, 4, 150, 4, 150, 0, 0}}));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        engine::SdlRenderer gpu(sdl);
        engine::Textures::get().setRenderer(&gpu);
        ASSERT_TRUE(engine::Textures::get().addAtlas("Tall.plist"));
        auto scene = engine::Scene::create();
        auto* tall = scene->add(engine::Sprite::createWithFrame("tall.png"));
        tall->setAnchorPoint({0, 0});
        tall->setPosition(10, 20);
        engine::Director::get().runWithScene(std::move(scene));
        engine::Director::get().step();
        engine::Director::get().draw(gpu);
        EXPECT_EQ(engine::Textures::get().frame("tall.png")->texture->pixels(), nullptr)
            << "not kept beside the GPU's copy";
        for (int band = 0; band < 15; ++band) {
            SCOPED_TRACE(::testing::Message() << "band " << band);
            // Row 5 of the band, from the window's top.
            const int y = 200 - 20 - 150 + band * 10 + 5;
            const auto p =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                       static_cast<std::size_t>(y) * surface->pitch)[12];
            EXPECT_EQ(p >> 16 & 0xff, std::uint32_t(band * 17));
            EXPECT_EQ(p >> 8 & 0xff, std::uint32_t(255 - band * 17));
        }
        engine::Textures::get().setRenderer(nullptr);
        engine::Director::reset();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace enginetest
