// The SDL renderer (tint, opacity and blending through vertex colours, batching by texture and
// blend), textures that any renderer can draw, PNG files and the display-free screenshot.
#include <SDL.h>

#include <cstring>

#include "engine/gfx/png.h"
#include "engine/gfx/sdl_renderer.h"
#include "engine/gfx/sprite.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

using engine::Blend;
using engine::Vertex;

// Two triangles covering x0..x1, y0..y1 (window pixels, y up) in one colour.
std::vector<Vertex> rect(float x0, float y0, float x1, float y1, SDL_Color c) {
    // Positions count y upwards but texture rows run down from the top, so the bottom corners take
    // 1 and the top corners 0. The six vertices are bottom-left, bottom-right, top-right, then
    // bottom-left, top-right, top-left.
    auto v = [&](float x, float y, float u, float t) { return Vertex{{x, y}, u, t, c.r, c.g, c.b, c.a}; };
    return {v(x0, y0, 0, 1), v(x1, y0, 1, 1), v(x1, y1, 1, 0),
            v(x0, y0, 0, 1), v(x1, y1, 1, 0), v(x0, y1, 0, 0)};
}

// Alpha is not compared, so a test that cares about it must check it itself. The tolerance of 2
// takes up rounding in the blending.
void expectNear(SDL_Color got, SDL_Color want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

class RendererTest : public AssetTest {};

TEST_F(RendererTest, VertexColoursTintFadeAndAddOnSoftwareRenderer) {
    Canvas canvas(30, 10);
    auto& r = canvas.renderer();
    // White texels leave the vertex colour unchanged, so a pixel shows the tint alone.
    auto white = r.createTexture(solid(2, 2, {255, 255, 255, 255}));
    r.beginFrame({30, 10});
    auto tinted = rect(0, 0, 10, 10, {255, 0, 0, 255});
    r.drawTriangles(white.get(), tinted.data(), 6, Blend::Normal);
    // Half-opaque blue over the black frame gives 255 * 128 / 255 = 128.
    auto faded = rect(10, 0, 20, 10, {0, 0, 255, 128});
    r.drawTriangles(white.get(), faded.data(), 6, Blend::Normal);
    auto blue = rect(20, 0, 30, 10, {0, 0, 255, 255});
    r.drawTriangles(white.get(), blue.data(), 6, Blend::Normal);
    // This covers the blue square drawn just before. Added, the two make magenta; with normal
    // blending the opaque red would hide the blue.
    auto glow = rect(20, 0, 30, 10, {255, 0, 0, 255});
    r.drawTriangles(white.get(), glow.data(), 6, Blend::Additive);
    r.endFrame();

    expectNear(canvas.pixel(5, 5), {255, 0, 0, 255});
    expectNear(canvas.pixel(15, 5), {0, 0, 128, 255});
    expectNear(canvas.pixel(25, 5), {255, 0, 255, 255});  // added, not painted over
    // Four draws between one beginFrame and endFrame count as one frame.
    EXPECT_EQ(r.framesDrawn(), 1u);
}

TEST_F(RendererTest, PicturesLargerThanTheWindowAreNotTorn) {
    // A board far larger than the window: left half red, right half blue, the split at x 32.
    Canvas canvas(64, 48);
    auto& r = canvas.renderer();
    // The quad below is 4064 pixels wide, one texel to a pixel, so texel 2032, the first blue one,
    // lands at -2000 + 2032 = 32.
    auto image = solid(4064, 1, {255, 0, 0, 255});
    paint(image, 2032, 0, 2032, 1, {0, 0, 255, 255});
    auto board = r.createTexture(image);
    r.beginFrame({64, 48});
    auto quad = rect(-2000, -1500, 2064, 1548, {255, 255, 255, 255});
    r.drawTriangles(board.get(), quad.data(), 6, Blend::Normal);
    r.endFrame();

    for (int y = 0; y < 48; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            if (x == 30 || x == 33) continue;  // where the two halves blend
            SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
            expectNear(canvas.pixel(x, y), x < 32 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255},
                       40);
        }
    }
}

// A gradient texture: red follows the texel column, green the texel row (256 steps each), so a
// pixel shows which texel landed on it.
engine::Image gradient(int w, int h) {
    // Texels are appended row by row from the top. Multiplying before dividing keeps the steps
    // even and inside 0..255: in a 1200 wide picture column 600 gives 600 * 256 / 1200 = 128, and
    // the last column gives 255.
    engine::Image image{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.rgba.insert(image.rgba.end(),
                              {std::uint8_t(x * 256 / w), std::uint8_t(y * 256 / h), 0, 255});
    return image;
}

TEST_F(RendererTest, LargePicturesOnAWholeWindowShowTheRightTexels) {
    // The activity background on the default window (1200 x 720 texels shown 1552 x 932 pixels,
    // overhanging every edge), a full-window picture, and a large picture from far inside a big
    // atlas page. SDL's software rasteriser reads wrong texels on triangles this large.
    struct Case {
        const char* what;
        int window, windowH, texW, texH;
        // y counts upwards here, so y0 is the bottom edge; edges may lie outside the window.
        float x0, y0, x1, y1;  // the quad in window pixels
        // Fractions of the texture, with v counted from its top, so v0 belongs to the quad's upper
        // edge y1.
        float u0, v0, u1, v1;  // the part of the texture it shows
    };
    // The background is scaled evenly: 1552.5 / 1200 and 931.5 / 720 are both 1.29375. The atlas
    // frame shows texels 2048 to 3072 across 700 pixels, so a slip in the texture offset lands on
    // a clearly different red.
    for (const Case& c :
         {Case{"background overhanging the window", 1280, 720, 1200, 720, -136.25f, -105.75f, 1416.25f,
               825.75f, 0, 0, 1, 1},
          Case{"picture filling the window", 1024, 640, 1024, 640, 0, 0, 1024, 640, 0, 0, 1, 1},
          Case{"atlas frame far into its page", 900, 600, 4096, 4096, 100, 100, 800, 500, 0.5f, 0.7f, 0.75f,
               0.8f}}) {
        SCOPED_TRACE(c.what);
        Canvas canvas(c.window, c.windowH);
        auto& r = canvas.renderer();
        auto texture = r.createTexture(gradient(c.texW, c.texH));
        // The vertex colour stays at its default, and the expected values below are the untinted
        // texels.
        auto v = [&](float x, float y, float u, float t) { return Vertex{{x, y}, u, t}; };
        std::vector<Vertex> quad = {v(c.x0, c.y0, c.u0, c.v1), v(c.x1, c.y0, c.u1, c.v1),
                                    v(c.x1, c.y1, c.u1, c.v0), v(c.x0, c.y0, c.u0, c.v1),
                                    v(c.x1, c.y1, c.u1, c.v0), v(c.x0, c.y1, c.u0, c.v0)};
        r.beginFrame({float(c.window), float(c.windowH)});
        r.drawTriangles(texture.get(), quad.data(), 6, Blend::Normal);
        r.endFrame();

        // Thousands of pixels are sampled in each case, so misses are counted and reported once
        // instead of one failure per pixel.
        int wrong = 0;
        for (int y = 4; y < c.windowH - 4; y += 7) {
            for (int x = 4; x < c.window - 4; x += 7) {
                // A pixel is sampled at its centre, half a pixel in from its corner.
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // A rim of two pixels inside the quad is left out, where its edge may mix with the
                // background.
                if (px < c.x0 + 2 || px > c.x1 - 2 || py < c.y0 + 2 || py > c.y1 - 2) continue;
                const float u = c.u0 + (c.u1 - c.u0) * (px - c.x0) / (c.x1 - c.x0);
                // Runs from v1 at the bottom to v0 at the top. In the atlas case a point halfway
                // up gives 0.8 - 0.1 * 0.5 = 0.75.
                const float t = c.v1 + (c.v0 - c.v1) * (py - c.y0) / (c.y1 - c.y0);
                const SDL_Color got = canvas.pixel(x, y);
                // Repeats the formula of gradient() for the texel that belongs here. Four steps of
                // 256 allow for filtering; on the 1200 texel picture that is about 19 texels.
                wrong += std::abs(got.r - int(u * c.texW) * 256 / c.texW) > 4 ||
                         std::abs(got.g - int(t * c.texH) * 256 / c.texH) > 4;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RendererTest, LargeUprightPicturesHaveStraightEdgesLikeAReferenceScaling) {
    // A board like the stamp board's: light, with a dark border bar near each side. Scaled to the
    // window it must keep its edges straight from top to bottom, where a reference scaling puts them.
    engine::Image board = solid(1024, 640, {240, 230, 200, 255});
    paint(board, 40, 0, 16, 640, {40, 40, 60, 255});
    paint(board, 968, 0, 16, 640, {40, 40, 60, 255});
    writePng("images/board.png", board);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(board.rgba.data(), 1024, 640, 32, 1024 * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
    for (const std::pair<int, int>& window : {std::pair{1280, 720}, std::pair{960, 540}}) {
        // Plain names rather than a structured binding: clang 14 cannot capture those in the lambdas.
        const int w = window.first;
        const int h = window.second;
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        auto& director = engine::Director::get();
        director.setWindowSize({float(w), float(h)});
        auto scene = engine::Scene::create();
        auto* sprite = scene->add(engine::Sprite::createWithFile("board.png"));
        sprite->setPosition(w / 2.0f, h / 2.0f);
        sprite->setScale(float(h) / 640);
        director.runWithScene(std::move(scene));
        director.step();
        Canvas canvas(w, h);
        director.draw(canvas.renderer());

        const int shownW = int(std::lround(1024.0 * h / 640));
        SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect to{(w - shownW) / 2, 0, shownW, h};
        ASSERT_EQ(SDL_SoftStretchLinear(source, nullptr, reference, &to), 0) << SDL_GetError();
        auto referenceDark = [&](int x, int yUp) {
            const auto* p = static_cast<const std::uint8_t*>(reference->pixels) +
                            static_cast<std::size_t>(h - 1 - yUp) * reference->pitch +
                            static_cast<std::size_t>(x) * 4;
            return p[0] < 140;
        };
        // Where each row turns dark, from the left and from the right.
        for (int side = 0; side < 2; ++side) {
            int lowest = w, highest = -1;
            for (int y = 2; y < h - 2; ++y) {
                auto scan = [&](auto dark) {
                    for (int i = 0; i < w; ++i) {
                        const int x = side == 0 ? i : w - 1 - i;
                        if (dark(x, y)) return x;
                    }
                    return -1;
                };
                const int edge = scan([&](int x, int yy) { return canvas.pixel(x, yy).r < 140; });
                const int want = scan(referenceDark);
                ASSERT_LE(std::abs(edge - want), 1) << "row " << y;
                lowest = std::min(lowest, edge);
                highest = std::max(highest, edge);
            }
            EXPECT_EQ(lowest, highest) << "the edge steps sideways along the picture";
        }
        SDL_FreeSurface(reference);
    }
    SDL_FreeSurface(source);
}

TEST_F(RendererTest, BatchesBreakOnlyWhereTextureOrBlendChanges) {
    struct Case {
        const char* what;
        bool alternateTexture;
        bool alternateBlend;
        // A submission is one batch handed to SDL, however many quads it holds.
        std::uint64_t submissions;
    };
    // With 100 quads taking turns, each differs from the one before, so no two can share a batch.
    for (const Case& c : {Case{"same texture and blend", false, false, 1},
                          Case{"two textures", true, false, 100}, Case{"two blends", false, true, 100}}) {
        SCOPED_TRACE(c.what);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_XRGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        // Held by pointer so that it can be destroyed by hand before the SDL renderer it draws
        // with.
        auto renderer = std::make_unique<engine::SdlRenderer>(sdl);
        auto& r = *renderer;
        auto a = r.createTexture(solid(2, 2, {255, 255, 255, 255}));
        auto b = r.createTexture(solid(2, 2, {255, 0, 0, 255}));
        r.beginFrame({64, 64});
        for (int i = 0; i < 100; ++i) {
            // Eight quads to a row in cells of 8 x 4, each 6 x 3, so none overlap. The last, i =
            // 99, sits at x 24, y 48, still inside the 64 x 64 surface.
            auto quad = rect(float(i % 8) * 8, float(i / 8) * 4, float(i % 8) * 8 + 6, float(i / 8) * 4 + 3,
                             {255, 255, 255, 255});
            const bool odd = i % 2 == 1;
            r.drawTriangles((c.alternateTexture && odd ? b : a).get(), quad.data(), 6,
                            c.alternateBlend && odd ? Blend::Additive : Blend::Normal);
        }
        r.endFrame();
        // Read after endFrame, when no quads can still be waiting to be handed over.
        EXPECT_EQ(r.submissions(), c.submissions);
        // The order matters: textures first, then the wrapper, then the SDL renderer, then its
        // surface. SDL_DestroyRenderer frees the SDL textures made with it, so a handle released
        // later would point at freed memory.
        a.reset();
        b.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

TEST_F(RendererTest, CachedTexturesSurviveTheirFirstRenderer) {
    writePng("images/red.png", solid(4, 4, {255, 0, 0, 255}));
    auto first = std::make_unique<Canvas>(8, 8);
    engine::Textures::get().setRenderer(&first->renderer());
    auto red = engine::Textures::get().image("red.png");
    auto green = engine::Textures::get().fromImage(solid(4, 4, {0, 255, 0, 255}));
    ASSERT_TRUE(red && green);
    engine::Textures::get().setRenderer(nullptr);
    first.reset();  // the window's renderer is gone (Android loses its surface this way)

    // A new renderer gets its own copy of every texture made from pixels as soon as it is set; a
    // picture file is read again when first drawn.
    CaptureRenderer capture;
    engine::Textures::get().setRenderer(&capture);
    ASSERT_EQ(capture.made.size(), 1u);
    EXPECT_EQ(capture.made[0].rgba, engine::Textures::get().pixels(green.get())->rgba);

    Canvas second(8, 8);
    engine::Textures::get().setRenderer(&second.renderer());
    second.renderer().beginFrame({8, 8});
    auto quad = rect(0, 0, 8, 8, {255, 255, 255, 255});
    second.renderer().drawTriangles(red.get(), quad.data(), 6, Blend::Normal);
    second.renderer().endFrame();
    expectNear(second.pixel(4, 4), {255, 0, 0, 255});
    engine::Textures::get().setRenderer(nullptr);
}

TEST_F(RendererTest, PngRoundTripAndMissingImagesLogOnce) {
    // A mostly transparent colour that must come back exactly: scaling the colour by its alpha on
    // the way would change 10, 20, 30.
    engine::Image image = solid(3, 2, {10, 20, 30, 40});
    paint(image, 1, 0, 1, 1, {200, 100, 0, 255});
    writePng("images/pattern.png", image);
    engine::Image back;
    ASSERT_TRUE(engine::loadImage((root_ / "images/pattern.png").string(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba);

    // Starts like a PNG signature and then breaks off, so the file is found but cannot be decoded.
    write("images/broken.png", "\x89PNG\r\n not really");
    EXPECT_FALSE(engine::Textures::get().image("broken.png"));
    EXPECT_FALSE(engine::Textures::get().image("missing.png"));
    // Asked for twice on purpose: a failed name is remembered and logged once.
    EXPECT_FALSE(engine::Textures::get().image("missing.png"));
    // That file exists and loads by its plain name, so it is the path leading out of the folder
    // that is refused.
    EXPECT_FALSE(engine::Textures::get().image("../images/pattern.png"));
    EXPECT_EQ(linesContaining("missing.png"), 1);
    EXPECT_EQ(linesContaining("broken.png"), 1);
}

// Nearly every picture of the game is a PNG of palette indices; the software renderer keeps such a
// picture as its indices and the RGBA of each, which must be exactly what reading it as RGBA
// gives: alphas from the transparency chunk, opaque past its end, opaque black past the palette.
TEST_F(RendererTest, APalettedPictureReadAsIndicesHasTheColoursReadAsRgba) {
    const std::vector<SDL_Color> colours = {
        {255, 0, 0, 0}, {0, 255, 0, 128}, {10, 20, 30, 255}, {40, 50, 60, 1}, {200, 100, 50, 255}};
    const std::vector<std::uint8_t> indices = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 7, 255};  // 7 and 255: past it
    const std::string bytes = palettedPng(4, 3, colours, indices);
    engine::Image rgba;
    ASSERT_TRUE(engine::decodeImage(bytes, "a.png", rgba));
    engine::PngReader reader;
    ASSERT_TRUE(reader.open(bytes, "a.png"));
    ASSERT_TRUE(reader.paletted());
    engine::PalettedImage paletted;
    ASSERT_TRUE(reader.readPaletted(paletted));
    ASSERT_EQ(paletted.width, 4);
    ASSERT_EQ(paletted.height, 3);
    ASSERT_EQ(paletted.indices, indices);
    std::vector<std::uint8_t> expanded(indices.size() * 4);
    for (std::size_t i = 0; i < indices.size(); ++i)
        std::memcpy(&expanded[i * 4], &paletted.colours[indices[i]], 4);
    EXPECT_EQ(expanded, rgba.rgba);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.rgba.end() - 8, rgba.rgba.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 0, 255}));

    // A picture in RGBA has no indices to keep, and a reader gives its pixels in one form only.
    writePng("images/rgba.png", solid(2, 2, {1, 2, 3, 4}));
    engine::PngReader plain;
    ASSERT_TRUE(plain.open(engine::readFile((root_ / "images/rgba.png").string()).value_or(""), "rgba.png"));
    EXPECT_FALSE(plain.paletted());
    EXPECT_FALSE(plain.readPaletted(paletted));
    engine::PngReader twice;
    ASSERT_TRUE(twice.open(bytes, "a.png"));
    std::uint8_t row[16];
    ASSERT_TRUE(twice.read(1, row, sizeof row));
    EXPECT_FALSE(twice.readPaletted(paletted));
}

TEST_F(RendererTest, ScreenshotDrawsTheSceneWithoutADisplayAndIsRepeatable) {
    writePng("images/white.png", solid(4, 4, {255, 255, 255, 255}));
    auto& director = engine::Director::get();
    director.setWindowSize({64, 48});
    auto scene = engine::Scene::create();
    auto* sprite = scene->add(engine::Sprite::createWithFile("white.png"));
    sprite->setPosition(16, 12);
    sprite->setScale(4);  // covers 8..24 x 4..20
    sprite->setColor({0, 200, 0});
    director.runWithScene(std::move(scene));
    director.step();

    const std::string a = (root_ / "a.png").string(), b = (root_ / "b.png").string();
    ASSERT_TRUE(engine::screenshot(a, director.windowSize()));
    // Taking a screenshot must not move the scene on, or the second file would differ from the
    // first.
    ASSERT_TRUE(engine::screenshot(b, director.windowSize()));
    // Zero means SDL's video part was never started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(engine::readFile(a), engine::readFile(b));

    engine::Image shot;
    ASSERT_TRUE(engine::loadImage(a, shot));
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    // PNG rows start at the top: y 12 is row 47 - 12 = 35, so the sprite's centre is at byte (35 *
    // 64 + 16) * 4 = 9024.
    auto at = [&](int x, int yUp) {
        const auto* p = &shot.rgba[(static_cast<std::size_t>(47 - yUp) * 64 + x) * 4];
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    expectNear(at(16, 12), {0, 200, 0, 255});
    expectNear(at(40, 40), {0, 0, 0, 255});
    // expectNear leaves alpha out, so opacity is checked here.
    EXPECT_EQ(at(16, 12).a, 255);
}

}  // namespace
}  // namespace enginetest
