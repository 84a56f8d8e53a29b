// Labels: size in the label's units and a texture made at the on-screen scale; the same text
// again changes nothing; Arabic is joined right to left without mirroring Latin text drawn later;
// characters the main face lacks come from the next face of the chain; wrapping in a box; missing
// fonts give empty labels and one log line. Fonts are the system's Noto faces.
#include <SDL_ttf.h>

#include <cmath>

#include "engine/gfx/fonts.h"
#include "engine/gfx/label.h"
#include "engine/gfx/text_layout.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

const char* kLatin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
const char* kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kCjkSimplified = 2;

const char* kFonts = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Round.ttf</key><dict>
    <key>en</key><array><dict><key>file</key><string>latin.ttf</string><key>index</key><integer>0</integer></dict></array>
    <key>ar</key><array>
      <dict><key>file</key><string>arabic.ttf</string><key>index</key><integer>0</integer></dict>
      <dict><key>file</key><string>latin.ttf</string><key>index</key><integer>0</integer></dict>
    </array>
    <key>sc</key><array>
      <dict><key>file</key><string>latin.ttf</string><key>index</key><integer>0</integer></dict>
      <dict><key>file</key><string>cjk.ttc</string><key>index</key><integer>2</integer></dict>
    </array>
  </dict>
</dict></plist>
)";

class LabelTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        for (const char* f : {kLatin, kArabic, kCjk})
            if (!fs::exists(f)) GTEST_SKIP() << f << " is not installed";
        fs::create_symlink(kLatin, root_ / "fonts/latin.ttf");
        fs::create_symlink(kArabic, root_ / "fonts/arabic.ttf");
        fs::create_symlink(kCjk, root_ / "fonts/cjk.ttc");
        write("fonts/fonts.plist", kFonts);
        engine::Label::setLanguage("en");
        engine::Director::get().setWindowSize({1000, 400});
    }
    void TearDown() override {
        engine::Label::setLanguage("en");
        AssetTest::TearDown();
    }
    // Puts the label in a running scene under a layer of the given scale and draws one frame.
    engine::Label* show(std::unique_ptr<engine::Label> label, float scale = 1) {
        auto scene = engine::Scene::create();
        auto* layer = scene->add(engine::Layer::create());
        layer->setScale(scale);
        auto* raw = layer->add(std::move(label));
        raw->setPosition(200, 100);
        engine::Director::get().runWithScene(std::move(scene));
        engine::Director::get().step();
        engine::Director::get().draw(capture_);
        return raw;
    }
    // Text width in pixels straight from one face at `pixels`, shaped left to right.
    static int faceWidth(const char* path, int index, int pixels, const char* text) {
        TTF_Font* font = TTF_OpenFontIndex(path, pixels, index);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text, &w, &h);
        TTF_CloseFont(font);
        return w;
    }
    CaptureRenderer capture_;
};

TEST_F(LabelTest, SizeIsInUnitsAndTheTextureFollowsTheScreenScale) {
    auto* small = show(engine::Label::create("Hello", "Round.ttf", 40));
    const engine::Size units = small->contentSize();
    EXPECT_EQ(units.width, faceWidth(kLatin, 0, 40, "Hello"));
    ASSERT_EQ(capture_.made.size(), 1u);
    EXPECT_EQ(capture_.made[0].width, faceWidth(kLatin, 0, 40, "Hello"));

    capture_.made.clear();
    auto* big = show(engine::Label::create("Hello", "Round.ttf", 40), 2.5f);
    EXPECT_EQ(big->contentSize(), units);  // the same label in units
    ASSERT_EQ(capture_.made.size(), 1u);
    EXPECT_EQ(capture_.made[0].width, faceWidth(kLatin, 0, 100, "Hello"));  // sharp at 100 px
    // Drawn at its real size on screen: 2.5 x its width in units, within a pixel of rounding.
    const auto& v = capture_.draws.back().vertices;
    EXPECT_NEAR(v[1].position.x - v[0].position.x, units.width * 2.5f, 3.0f);
}

TEST_F(LabelTest, SameTextAgainDoesNothing) {
    auto* label = show(engine::Label::create("on", "Round.ttf", 24));
    auto& director = engine::Director::get();
    ASSERT_FALSE(director.needsRedraw());
    const std::size_t made = capture_.made.size();
    label->setString("on");
    EXPECT_FALSE(director.needsRedraw());
    director.draw(capture_);
    EXPECT_EQ(capture_.made.size(), made);

    const float before = label->contentSize().width;
    label->setString("off");
    EXPECT_TRUE(director.needsRedraw());
    EXPECT_GT(label->contentSize().width, before);
    director.draw(capture_);
    EXPECT_EQ(capture_.made.size(), made + 1);
}

TEST_F(LabelTest, ArabicIsShapedRightToLeftAndLatinStaysUnmirrored) {
    const char* arabic = "\u0633\u0644\u0627\u0645";  // "peace", four joining letters
    engine::Label::setLanguage("ar");
    show(engine::Label::create(arabic, "Round.ttf", 40));
    ASSERT_EQ(capture_.made.size(), 1u);
    const engine::Image rtl = capture_.made[0];

    // The same letters drawn left to right, unjoined in reading order, by the bare face.
    TTF_Font* face = TTF_OpenFont(kArabic, 40);
    SDL_Surface* plain = TTF_RenderUTF8_Blended(face, arabic, {255, 255, 255, 255});
    SDL_Surface* ltr = SDL_ConvertSurfaceFormat(plain, SDL_PIXELFORMAT_ARGB8888, 0);
    int differing = 0;
    for (int y = 0; y < std::min(ltr->h, rtl.height); ++y)
        for (int x = 0; x < std::min(ltr->w, rtl.width); ++x) {
            const auto a = static_cast<const std::uint32_t*>(ltr->pixels)[y * ltr->pitch / 4 + x] >> 24;
            differing += std::abs(int(a) - int(rtl.rgba[(std::size_t(y) * rtl.width + x) * 4 + 3])) > 64;
        }
    EXPECT_GT(differing, 100);
    SDL_FreeSurface(ltr);
    SDL_FreeSurface(plain);
    TTF_CloseFont(face);

    // A Latin label made after the Arabic one: exactly what the Latin face draws on its own.
    engine::Label::setLanguage("en");
    capture_.made.clear();
    show(engine::Label::create("Kolirama", "Round.ttf", 40));
    ASSERT_EQ(capture_.made.size(), 1u);
    const engine::Image& latin = capture_.made[0];
    TTF_Font* latinFace = TTF_OpenFont(kLatin, 40);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(latinFace, "Kolirama", {255, 255, 255, 255});
    SDL_Surface* direct = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    ASSERT_EQ(direct->w, latin.width);
    int mismatched = 0;
    for (int y = 0; y < std::min(direct->h, latin.height); ++y)
        for (int x = 0; x < latin.width; ++x)
            mismatched += (static_cast<const std::uint32_t*>(direct->pixels)[y * direct->pitch / 4 + x] >>
                           24) != latin.rgba[(std::size_t(y) * latin.width + x) * 4 + 3];
    EXPECT_EQ(mismatched, 0);
    SDL_FreeSurface(direct);
    TTF_CloseFont(latinFace);
}

TEST_F(LabelTest, DigitsInsideRightToLeftTextReadLeftToRight) {
    // "number 123 is": the number is its own left-to-right run between the two words, and the
    // spaces around it belong to the Arabic words.
    const auto chain = engine::FontLibrary::get().chain("Round.ttf", "ar", 40);
    ASSERT_FALSE(chain.empty());
    bool rtlLine = false;
    const auto runs = engine::text::runs(
        engine::text::decode("\u0639\u062f\u062f \u06f1\u06f2.\u06f3 \u0627\u0633\u062a"), chain, rtlLine);
    EXPECT_TRUE(rtlLine);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].rtl);
    EXPECT_EQ(runs[0].utf8, "\u0639\u062f\u062f ");
    EXPECT_FALSE(runs[1].rtl);
    EXPECT_EQ(runs[1].utf8, "\u06f1\u06f2.\u06f3");
    EXPECT_TRUE(runs[2].rtl);
    EXPECT_EQ(runs[0].face, chain[0]);
}

TEST_F(LabelTest, GlyphsTheMainFaceLacksComeFromTheNextFace) {
    engine::Label::setLanguage("sc");
    auto cat = engine::Label::create("\u732b", "Round.ttf", 40);  // one CJK character
    const int cjkWidth = faceWidth(kCjk, kCjkSimplified, 40, "\u732b");
    EXPECT_GT(cjkWidth, 30);
    EXPECT_EQ(cat->contentSize().width, cjkWidth);
    auto mixed = engine::Label::create("ab\u732b", "Round.ttf", 40);
    EXPECT_EQ(mixed->contentSize().width, faceWidth(kLatin, 0, 40, "ab") + cjkWidth);
    show(std::move(mixed));
    ASSERT_EQ(capture_.made.size(), 1u);
    // The CJK glyph has real strokes, not the outline of a missing-glyph box.
    const engine::Image& image = capture_.made[0];
    int inked = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = image.width - cjkWidth; x < image.width; ++x)
            inked += image.rgba[(std::size_t(y) * image.width + x) * 4 + 3] > 128;
    EXPECT_GT(inked, 150);
}

TEST_F(LabelTest, BoxWrapsAndAligns) {
    const char* text = "one two three four five six seven";
    auto line = engine::Label::create(text, "Round.ttf", 24);
    auto left = engine::Label::create(text, "Round.ttf", 24, {200, 0}, engine::TextAlign::Left);
    EXPECT_EQ(left->contentSize().width, 200);
    EXPECT_GE(left->contentSize().height, 2 * line->contentSize().height);

    left->setAnchorPoint({0, 0});
    show(std::move(left));
    const float leftX = capture_.draws.back().vertices[0].position.x;
    auto right = engine::Label::create(text, "Round.ttf", 24, {200, 0}, engine::TextAlign::Right);
    right->setAnchorPoint({0, 0});
    show(std::move(right));
    const auto& v = capture_.draws.back().vertices;
    EXPECT_FLOAT_EQ(leftX, 200);              // starts at the box's left edge
    EXPECT_NEAR(v[1].position.x, 400, 0.01);  // ends at its right edge
}

TEST_F(LabelTest, InkBoxIsWhereTheGlyphsFall) {
    auto flat = engine::Label::create("ace", "Round.ttf", 40);
    auto deep = engine::Label::create("jog", "Round.ttf", 40);
    auto tall = engine::Label::create("Hill", "Round.ttf", 40);
    const engine::Rect a = flat->inkBox(), j = deep->inkBox(), h = tall->inkBox();
    for (const auto& [label, ink] : {std::pair{flat.get(), a}, {deep.get(), j}, {tall.get(), h}}) {
        SCOPED_TRACE(label->string());
        EXPECT_GT(ink.width, 0);
        EXPECT_GE(ink.x, 0);
        EXPECT_GE(ink.y, 0);
        EXPECT_LE(ink.x + ink.width, label->contentSize().width);
        EXPECT_LE(ink.y + ink.height, label->contentSize().height);
    }
    // The same line box; descenders reach lower, capitals and ascenders higher than small letters.
    EXPECT_LT(j.y + 5, a.y);
    EXPECT_GT(h.y + h.height, a.y + a.height + 5);
    EXPECT_EQ(engine::Label::create("", "Round.ttf", 40)->inkBox().height, 0);
}

TEST_F(LabelTest, AnOutlineIsDrawnUnderTheGlyphsInItsColourAndCountsAsInk) {
    auto plain = engine::Label::create("Hi", "Round.ttf", 40);
    const engine::Rect bare = plain->inkBox();
    auto label = engine::Label::create("Hi", "Round.ttf", 40);
    label->setColor({255, 230, 0});
    label->setOutline({10, 20, 30}, 3);
    const engine::Rect ink = label->inkBox();
    EXPECT_NEAR(ink.width, bare.width + 6, 1e-3);
    EXPECT_NEAR(ink.height, bare.height + 6, 1e-3);
    show(std::move(label));
    ASSERT_EQ(capture_.made.size(), 1u);
    const engine::Image& image = capture_.made[0];
    EXPECT_EQ(image.width, faceWidth(kLatin, 0, 40, "Hi") + 6);
    // The texture carries both colours, so it is drawn untinted.
    int line = 0, glyph = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        if (image.rgba[i + 3] < 255) continue;
        line += image.rgba[i] == 10 && image.rgba[i + 1] == 20 && image.rgba[i + 2] == 30;
        glyph += image.rgba[i] == 255 && image.rgba[i + 1] == 230 && image.rgba[i + 2] == 0;
    }
    EXPECT_GT(line, 50);
    EXPECT_GT(glyph, 50);
    const auto& v = capture_.draws.back().vertices;
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(v[0].b, 255);
}

TEST_F(LabelTest, MissingFontsGiveEmptyLabelsAndOneLogLine) {
    fs::remove(root_ / "fonts/fonts.plist");
    auto a = engine::Label::create("Hello", "Round.ttf", 40);
    auto b = engine::Label::create("World", "Round.ttf", 40);
    EXPECT_EQ(a->contentSize(), (engine::Size{}));
    EXPECT_EQ(b->contentSize(), (engine::Size{}));
    EXPECT_EQ(lines_.size(), 1u);
    show(std::move(a));
    EXPECT_TRUE(capture_.draws.empty());
}

}  // namespace
}  // namespace enginetest
