// Painting only what changed: which rectangles a frame repaints, and that an animated scene
// painted frame after frame over its last picture is, pixel for pixel, what a full redraw of each
// frame gives, at a small part of its cost.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/actions.h"
#include "engine/gfx/damage.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sdl_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/uniform_blocks.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

using engine::CallKey;
using engine::PixelRect;

TEST(Damage, OnlyCallsWithoutAPartnerInTheOtherFrameArePaintedAgain) {
    const PixelRect window{0, 0, 400, 300};
    const CallKey sky{1, {0, 0, 400, 300}, {}}, tree{2, {10, 10, 30, 40}, {}},
        eyes{3, {200, 100, 20, 10}, {}}, shut{4, {200, 100, 20, 10}, {}}, ball{5, {300, 200, 10, 10}, {}},
        ballMoved{6, {304, 200, 10, 10}, {}}, star{7, {50, 250, 8, 8}, {}};
    struct Case {
        const char* what;
        std::vector<CallKey> before, after;
        std::vector<PixelRect> painted;
    };
    for (const Case& c : {
             Case{"nothing changed", {sky, tree, eyes}, {sky, tree, eyes}, {}},
             Case{"eyes shut", {sky, tree, eyes, ball}, {sky, tree, shut, ball}, {{200, 100, 20, 10}}},
             Case{"a ball moved", {sky, ball}, {sky, ballMoved}, {{300, 200, 14, 10}}},
             Case{"a star came and the eyes shut",
                  {sky, tree, eyes},
                  {sky, star, tree, shut},
                  {{200, 100, 20, 10}, {50, 250, 8, 8}}},
             Case{"the tree went", {sky, tree, eyes}, {sky, eyes}, {{10, 10, 30, 40}}},
             Case{"two calls swapped", {sky, tree, star}, {sky, star, tree}, {{10, 10, 30, 40}}},
             Case{"the sky changed", {sky, tree}, {CallKey{9, {0, 0, 400, 300}, {}}, tree}, {window}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::damage(c.before, c.after, window), c.painted);
    }
}

TEST(Damage, AFramePaintedInManyPiecesIsShownInAFewThatCoverThemAll) {
    std::vector<PixelRect> painted;
    for (int i = 0; i < 50; ++i) painted.push_back({(i * 37) % 300, (i * 53) % 200, 3 + i % 5, 2 + i % 3});
    for (const std::size_t most : {std::size_t(1), std::size_t(16), std::size_t(50), std::size_t(80)}) {
        const std::vector<PixelRect> shown = engine::covering(painted, most);
        EXPECT_LE(shown.size(), most);
        for (const PixelRect& r : painted)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const PixelRect& s) { return s.intersect(r) == r; }))
                << most << ": " << r.x << "," << r.y << " not shown";
    }
}

TEST(UniformBlocks, BlocksOfOneColourAreKnownByTheirColourAndTheRestAsMixed) {
    // 8 x 6 texels: red on the left, clear (whatever its colour) on the right, one odd texel in
    // the red, and a bottom row of a new colour in every texel, more than the map tells apart.
    engine::Image image{8, 6, {}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t clearish = std::uint8_t(x * 40);
            if (y == 5)
                image.rgba.insert(image.rgba.end(), {std::uint8_t(x), 7, 7, 255});
            else if (x < 4)
                image.rgba.insert(image.rgba.end(), {255, 0, 0, std::uint8_t(x == 1 && y == 3 ? 254 : 255)});
            else
                image.rgba.insert(image.rgba.end(), {clearish, clearish, 0, 0});
        }
    using engine::UniformBlocks;
    const auto blocks = UniformBlocks::of(image);
    ASSERT_TRUE(blocks);
    const std::uint8_t red = blocks->colourOf({0, 0, 4, 2});
    EXPECT_GT(red, UniformBlocks::kClear);
    EXPECT_EQ(blocks->colourOf({2, 0, 2, 4}), red) << "a block is told by its colour, not its place";
    EXPECT_EQ(blocks->colourOf({0, 2, 2, 2}), UniformBlocks::kMixed) << "the odd texel";
    EXPECT_EQ(blocks->colourOf({4, 0, 4, 4}), UniformBlocks::kClear);
    EXPECT_EQ(blocks->colourOf({2, 0, 4, 2}), UniformBlocks::kMixed);
    EXPECT_EQ(blocks->colourOf({6, 2, 4, 2}), UniformBlocks::kMixed) << "past the picture's edge";
    // Bands of any height give the same map; a map missing rows is none.
    UniformBlocks::Builder banded(8, 6);
    for (int y = 0; y < 5; y += 3) banded.addRows(image.rgba.data() + y * 32, std::min(3, 5 - y), 32);
    UniformBlocks::Builder short_(8, 6);
    short_.addRows(image.rgba.data(), 5, 32);
    EXPECT_FALSE(short_.finish());
    banded.addRows(image.rgba.data() + 5 * 32, 1, 32);
    const auto bands = banded.finish();
    ASSERT_TRUE(bands);
    for (int y = 0; y < 6; y += UniformBlocks::kBlock)
        for (int x = 0; x < 8; x += UniformBlocks::kBlock)
            EXPECT_EQ(bands->colourOf({x, y, 1, 1}), blocks->colourOf({x, y, 1, 1})) << x << "," << y;

    // Past 254 colours a block of one colour is told as mixed.
    engine::Image many{2 * 300, 2, {}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 600; ++x)
            many.rgba.insert(many.rgba.end(), {std::uint8_t(x / 2), std::uint8_t(x / 512), 9, 255});
    const auto crowded = UniformBlocks::of(many);
    EXPECT_NE(crowded->colourOf({0, 0, 2, 2}), UniformBlocks::kMixed);
    EXPECT_EQ(crowded->colourOf({2 * 299, 0, 2, 2}), UniformBlocks::kMixed);
}

// A picture with a colour per texel, so a misplaced texel shows.
engine::Image pattern(int w, int h) {
    engine::Image image{w, h, {}};
    // Texel (9, 5) is red 63, green 25, blue (9 ^ 5) * 3 = 36. Every ninth column from 0 is
    // transparent, so whatever lies underneath shows through. Larger products wrap at 256.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.rgba.insert(image.rgba.end(),
                              {std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t((x ^ y) * 3),
                               std::uint8_t(x % 9 == 0 ? 0 : 255)});
    return image;
}

class PartialPaintTest : public AssetTest {
  protected:
    static constexpr int kW = 320, kH = 200, kFrames = 150;

    using Writer = std::function<void(const std::string&, const engine::Image&)>;

    // A background a little larger than the window, scaled, as every screen has one; pictures
    // that pulse, slide, blink, turn and fade; one partly outside; a burst of particles later.
    // Its pictures are written as RGBA PNG files unless another writer is given.
    void animatedScene(Writer writePicture = {}) {
        if (!writePicture)
            writePicture = [this](const std::string& file, const engine::Image& image) {
                writePng(file, image);
            };
        writePicture("images/sky.png", pattern(300, 180));
        writePicture("images/ball.png", pattern(24, 24));
        writePng("particles/dot.png", solid(4, 4, {255, 255, 255, 255}));
        write("particles/burst.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
  <key>texture</key><string>dot.png</string><key>maxParticles</key><integer>20</integer>
  <key>duration</key><real>0.2</real><key>emissionRate</key><real>200</real>
  <key>life</key><real>0.5</real><key>speed</key><real>40</real><key>angleVar</key><real>180</real>
  <key>startSize</key><real>6</real><key>endSize</key><real>2</real>
  <key>startColor</key><array><real>1</real><real>0.8</real><real>0.2</real><real>1</real></array>
  <key>endColor</key><array><real>1</real><real>1</real><real>1</real><real>0</real></array>
  <key>additive</key><true/></dict></plist>)");
        auto& director = engine::Director::get();
        director.setWindowSize({kW, kH});
        auto scene = engine::Scene::create();
        auto* sky = scene->add(engine::Sprite::createWithFile("sky.png"));
        sky->setPosition(kW / 2.0f, kH / 2.0f);
        sky->setScale(1.13f);
        auto* pulse = scene->add(engine::Sprite::createWithFile("ball.png"));
        pulse->setPosition(80, 60);
        pulse->runAction(
            engine::repeatForever(engine::sequence(engine::scaleTo(0.4f, 1.3f), engine::scaleTo(0.4f, 1))));
        auto* slide = scene->add(engine::Sprite::createWithFile("ball.png"));
        slide->setPosition(30, 150);
        slide->runAction(engine::moveBy(2.5f, {250.3f, -20.7f}));
        auto* eye = scene->add(engine::Sprite::createWithFile("ball.png"));
        eye->setPosition(250, 160);
        eye->runAction(engine::repeatForever(
            engine::sequence(engine::delay(0.5f), engine::hide(), engine::delay(0.1f), engine::show())));
        auto* turn = scene->add(engine::Sprite::createWithFile("ball.png"));
        turn->setPosition(200, 40);
        turn->setColor({255, 120, 120});
        turn->runAction(engine::rotateTo(2.0f, 200));
        auto* fade = scene->add(engine::Sprite::createWithFile("ball.png"));
        fade->setPosition(140, 120);
        fade->runAction(engine::fadeTo(1.5f, 40));
        scene->add(engine::Sprite::createWithFile("ball.png"))->setPosition(310, 5);
        director.runWithScene(std::move(scene));
    }

    // Steps the running scene `frames` times, painting what changed into a kept window of w x h;
    // each frame it must equal a full redraw.
    static void expectAFullRedrawEveryFrame(int w, int h, int frames) {
        auto& director = engine::Director::get();
        Canvas kept(w, h);
        for (int frame = 0; frame < frames; ++frame) {
            director.step();
            director.draw(kept.renderer());
            Canvas whole(w, h);
            director.draw(whole.renderer());
            ASSERT_TRUE(kept.pixels() == whole.pixels())
                << "frame " << frame << " differs from a full redraw";
        }
    }

    // The next frame of the scene.
    static void step(int frame) {
        auto& director = engine::Director::get();
        if (frame == 20) {
            auto burst = engine::ParticleSystem::create("burst.plist");
            burst->setPosition(160, 100);
            burst->setAutoRemoveOnFinish(true);
            director.runningScene()->addChild(std::move(burst), 1);
        }
        director.step();
    }
};

TEST_F(PartialPaintTest, AnimatedSceneEqualsAFullRedrawEveryFrameAtAFractionOfItsCost) {
    animatedScene();
    auto& director = engine::Director::get();
    Canvas kept(kW, kH);
    std::uint64_t fullPixels = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        step(frame);
        director.draw(kept.renderer());
        Canvas whole(kW, kH);
        director.draw(whole.renderer());
        fullPixels += whole.renderer().pixelsDrawn();
        ASSERT_TRUE(kept.pixels() == whole.pixels()) << "frame " << frame << " differs from a full redraw";
    }
    EXPECT_LT(kept.renderer().pixelsDrawn() * 3, fullPixels);
}

// The pattern in at most 256 colours: three bits of red and green, one of blue, opaque or not.
engine::Image fewColours(engine::Image image) {
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] &= 0xe0;
        image.rgba[i + 1] &= 0xe0;
        image.rgba[i + 2] &= 0x80;
    }
    return image;
}

// The game's pictures are PNG files of palette indices, which the software renderer keeps as
// them: drawn as they are, scaled, turned, tinted and faded, each frame is the one the same
// pictures in RGBA give, and what it paints over its last frame is a full redraw.
TEST_F(PartialPaintTest, PalettedPicturesPaintAsTheSamePicturesInRgba) {
    std::vector<std::vector<std::uint32_t>> fromRgba;
    animatedScene(
        [this](const std::string& file, const engine::Image& image) { writePng(file, fewColours(image)); });
    for (int frame = 0; frame < 60; ++frame) {
        step(frame);
        Canvas whole(kW, kH);
        engine::Director::get().draw(whole.renderer());
        fromRgba.push_back(whole.pixels());
    }
    engine::Director::reset();
    engine::Director::start();
    animatedScene([this](const std::string& file, const engine::Image& image) {
        writePalettedPng(file, fewColours(image));
    });
    auto& director = engine::Director::get();
    Canvas kept(kW, kH);
    for (int frame = 0; frame < 60; ++frame) {
        step(frame);
        director.draw(kept.renderer());
        ASSERT_TRUE(kept.pixels() == fromRgba[std::size_t(frame)]) << "frame " << frame;
    }
}

// The accelerated backend on SDL's software renderer: straight into a target that keeps its
// pixels, showing only the painted rectangles, and through a kept picture shown scaled into a
// target of another size.
TEST_F(PartialPaintTest, TheAcceleratedBackendEqualsAFullRedrawEveryFrameStraightOrThroughItsPicture) {
    struct Target {
        SDL_Surface* surface;
        SDL_Renderer* sdl;
        explicit Target(int scale)
            : surface(
                  SDL_CreateRGBSurfaceWithFormat(0, kW * scale, kH * scale, 32, SDL_PIXELFORMAT_XRGB8888)),
              sdl(SDL_CreateSoftwareRenderer(surface)) {}
        ~Target() {
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(surface);
        }
        std::vector<std::uint32_t> pixels() const {
            const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
            return {p, p + std::size_t(surface->w) * surface->h};
        }
    };
    animatedScene();
    auto& director = engine::Director::get();
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale == 1 ? "straight" : "through the picture");
        Target kept(scale);
        std::vector<PixelRect> shown;
        engine::SdlRenderer renderer(kept.sdl, [&](const std::vector<PixelRect>& rects) { shown = rects; });
        for (int frame = 0; frame < kFrames / 2; ++frame) {
            step(frame);
            const std::vector<std::uint32_t> before = kept.pixels();
            shown.clear();
            director.draw(renderer);
            Target fresh(scale);
            {
                engine::SdlRenderer whole(fresh.sdl);
                director.draw(whole);
            }
            const std::vector<std::uint32_t> after = kept.pixels();
            ASSERT_TRUE(after == fresh.pixels()) << "frame " << frame << " differs from a full redraw";
            if (scale == 2) continue;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const std::size_t at = std::size_t(y) * kW + x;
                    if (before[at] == after[at]) continue;
                    const bool inside = std::any_of(shown.begin(), shown.end(), [&](const PixelRect& r) {
                        return r.overlaps(PixelRect{x, y, 1, 1});
                    });
                    ASSERT_TRUE(inside)
                        << "frame " << frame << ": pixel " << x << "," << y << " changed unshown";
                }
        }
    }
}

TEST_F(PartialPaintTest, AWindowWhosePicturesOutgrowTheKeptCopiesIsStillAFullRedrawEveryFrame) {
    // A background scaled to a large window takes more than the software renderer keeps of its
    // scaled copies, so copies are dropped and made again while a picture pulses over it.
    constexpr int kBigW = 2200, kBigH = 1300;
    writePng("images/sky.png", pattern(300, 180));
    writePng("images/ball.png", pattern(24, 24));
    auto& director = engine::Director::get();
    director.setWindowSize({kBigW, kBigH});
    auto scene = engine::Scene::create();
    auto* sky = scene->add(engine::Sprite::createWithFile("sky.png"));
    sky->setPosition(kBigW / 2.0f, kBigH / 2.0f);
    sky->setScale(7.5f);
    auto* pulse = scene->add(engine::Sprite::createWithFile("ball.png"));
    pulse->setPosition(900, 600);
    pulse->runAction(
        engine::repeatForever(engine::sequence(engine::scaleTo(0.1f, 30), engine::scaleTo(0.1f, 20))));
    director.runWithScene(std::move(scene));
    expectAFullRedrawEveryFrame(kBigW, kBigH, 8);
}

TEST_F(PartialPaintTest, APictureThatGrowsAndComesBackToItsSizesLaterIsAFullRedrawEveryFrame) {
    // The sizes a picture grew through are dropped a while after it left them, and made again
    // when it shrinks through them.
    constexpr int kW = 200, kH = 120;
    writePng("images/ball.png", pattern(24, 24));
    auto& director = engine::Director::get();
    director.setWindowSize({kW, kH});
    auto scene = engine::Scene::create();
    auto* ball = scene->add(engine::Sprite::createWithFile("ball.png"));
    ball->setPosition(100, 60);
    ball->runAction(engine::sequence(engine::scaleTo(1.2f, 4), engine::scaleTo(1.2f, 1)));
    director.runWithScene(std::move(scene));
    expectAFullRedrawEveryFrame(kW, kH, 150);
}

TEST_F(PartialPaintTest, AChangeOfLessThanAPixelIsNotPaintedAndAWholePixelIs) {
    constexpr int kW = 200, kH = 120;
    writePng("images/ball.png", pattern(24, 24));
    auto& director = engine::Director::get();
    director.setWindowSize({kW, kH});
    auto scene = engine::Scene::create();
    auto* ball = scene->add(engine::Sprite::createWithFile("ball.png"));
    ball->setPosition(60.5f, 40);
    ball->setScale(1.5f);
    director.runWithScene(std::move(scene));
    director.step();
    Canvas kept(kW, kH);
    director.draw(kept.renderer());
    struct Case {
        const char* what;
        engine::Vec2 position;
        float scale;
        bool painted;
    };
    for (const Case& c : {
             Case{"moved a fifth of a pixel", {60.7f, 40.2f}, 1.5f, false},
             Case{"grew by a tenth of a pixel on each side", {60.7f, 40.2f}, 1.508f, false},
             Case{"moved a whole pixel", {61.7f, 40.2f}, 1.508f, true},
             Case{"grew by a pixel on each side", {61.7f, 40.2f}, 1.59f, true},
         }) {
        SCOPED_TRACE(c.what);
        ball->setPosition(c.position.x, c.position.y);
        ball->setScale(c.scale);
        const std::uint64_t before = kept.renderer().framesDrawn();
        director.draw(kept.renderer());
        EXPECT_EQ(kept.renderer().framesDrawn() > before, c.painted);
        Canvas whole(kW, kH);
        director.draw(whole.renderer());
        ASSERT_TRUE(kept.pixels() == whole.pixels());
    }
}

// A round button of `side` texels: clear corners, a dark ring with a soft edge, a flat face and a
// detailed mark in the middle, as the main menu's play button.
engine::Image button(int side) {
    engine::Image image{side, side, {}};
    const float c = (side - 1) / 2.0f, r = side * 0.45f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x - c, y - c);
            std::uint8_t px[4] = {90, 200, 20, 255};
            if (d > r)
                px[3] = std::uint8_t(std::clamp((r + 1.5f - d) / 1.5f, 0.0f, 1.0f) * 255);
            else if (d > r * 0.85f)
                px[0] = px[1] = px[2] = 30;
            else if (d < r * 0.25f)
                px[0] = std::uint8_t(x * 37), px[1] = std::uint8_t(y * 23);
            image.rgba.insert(image.rgba.end(), px, px + 4);
        }
    return image;
}

// Counts what painting every call without an equal partner where it lies would paint.
class BoundsOnly : public engine::NullRenderer {
    engine::Painting painting() const override { return {0, 0.1f, 0}; }
};

// Pictures that only grow or move are painted again only where they may look different: each
// such scene is, frame after frame, a full redraw on both renderers, and the pulsing button
// costs less than its rectangle.
TEST_F(PartialPaintTest, PicturesThatOnlyMoveOrGrowAreAFullRedrawEveryFrameOnBothRenderers) {
    constexpr int kW = 240, kH = 160, kSteps = 60;
    // An atlas page whose frame (the left half, a flat face with a clear margin) has a neighbour
    // of another colour, which filtering across the frame's edge would bleed in.
    engine::Image page = solid(64, 32, {200, 30, 30, 255});
    paint(page, 0, 0, 32, 32, {0, 0, 0, 0});
    paint(page, 3, 3, 26, 26, {40, 90, 220, 255});
    writePng("atlases/page.png", page);
    write("atlases/Page.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>texture</key><string>page.png</string><key>frames</key><dict>
<key>face.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
<key>w</key><integer>32</integer><key>h</key><integer>32</integer><key>ow</key><integer>32</integer>
<key>oh</key><integer>32</integer><key>ox</key><integer>0</integer><key>oy</key><integer>0</integer></dict>
</dict></dict></plist>)");
    writePng("images/sky.png", pattern(120, 80));
    writePng("images/button.png", button(60));
    writePng("images/big.png", button(150));
    writePng("images/flat.png", solid(40, 30, {250, 200, 40, 255}));
    struct Case {
        const char* what;
        const char* picture;  // null for the atlas frame
        float scale, grown;   // it pulses between the two
        engine::Blend blend;
        bool tinted;   // its colour changes every frame as well
        bool cheaper;  // painted in less than its rectangles
    };
    for (const Case& c : {
             Case{"a pulsing button with a flat face", "button.png", 1, 1.4f, engine::Blend::Normal, false,
                  true},
             Case{"an atlas frame beside another colour", nullptr, 2, 2.7f, engine::Blend::Normal, false,
                  true},
             Case{"a picture shown at a third of its texels", "big.png", 0.33f, 0.45f, engine::Blend::Normal,
                  false, false},
             Case{"a flat picture without margins", "flat.png", 1, 1.5f, engine::Blend::Normal, false, true},
             Case{"added light", "button.png", 1, 1.4f, engine::Blend::Additive, false, false},
             Case{"a tint that changes as it grows", "button.png", 1, 1.4f, engine::Blend::Normal, true,
                  false},
         }) {
        SCOPED_TRACE(c.what);
        if (!c.picture) ASSERT_TRUE(engine::Textures::get().addAtlas("Page.plist"));
        auto& director = engine::Director::get();
        director.setWindowSize({kW, kH});
        auto scene = engine::Scene::create();
        auto* sky = scene->add(engine::Sprite::createWithFile("sky.png"));
        sky->setPosition(kW / 2.0f, kH / 2.0f);
        sky->setScale(2.1f);
        auto* pulse = scene->add(c.picture ? engine::Sprite::createWithFile(c.picture)
                                           : engine::Sprite::createWithFrame("face.png"));
        pulse->setPosition(110.3f, 80.6f);
        pulse->setScale(c.scale);
        pulse->setBlend(c.blend);
        pulse->runAction(engine::repeatForever(
            engine::sequence(engine::scaleTo(0.35f, c.grown), engine::scaleTo(0.35f, c.scale))));
        auto* slide = scene->add(c.picture ? engine::Sprite::createWithFile(c.picture)
                                           : engine::Sprite::createWithFrame("face.png"));
        slide->setPosition(20, 30);
        slide->setBlend(c.blend);
        slide->runAction(engine::moveBy(1.0f, {190.4f, 95.2f}));
        director.runWithScene(std::move(scene));

        Canvas kept(kW, kH);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        {
            engine::SdlRenderer accelerated(sdl);
            BoundsOnly bounds;
            for (int frame = 0; frame < kSteps; ++frame) {
                if (c.tinted)
                    pulse->setColor({255, std::uint8_t(255 - frame * 2), std::uint8_t(100 + frame)});
                director.step();
                director.draw(kept.renderer());
                director.draw(bounds);
                director.draw(accelerated);
                Canvas whole(kW, kH);
                director.draw(whole.renderer());
                ASSERT_TRUE(kept.pixels() == whole.pixels())
                    << "frame " << frame << " differs from a full redraw";
                SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_XRGB8888);
                SDL_Renderer* freshSdl = SDL_CreateSoftwareRenderer(fresh);
                {
                    engine::SdlRenderer again(freshSdl);
                    director.draw(again);
                }
                const bool same = std::equal(static_cast<const std::uint32_t*>(target->pixels),
                                             static_cast<const std::uint32_t*>(target->pixels) + kW * kH,
                                             static_cast<const std::uint32_t*>(fresh->pixels));
                SDL_DestroyRenderer(freshSdl);
                SDL_FreeSurface(fresh);
                ASSERT_TRUE(same) << "frame " << frame << " differs from a full redraw (accelerated)";
            }
            if (c.cheaper) EXPECT_LT(kept.renderer().pixelsDrawn() * 10, bounds.pixelsDrawn() * 7);
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
}

}  // namespace
}  // namespace enginetest
