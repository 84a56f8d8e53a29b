// Damaged picture files, as a table: each is refused with one log line naming it and leaves an
// empty sprite, and a header that claims a huge picture is refused before anything is decoded,
// so a few damaged bytes cannot make the game ask for gigabytes.
#include <cstdint>

#include "engine/gfx/sprite.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

// A PNG whose header says w x h, with a few bytes of picture data.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    const std::string header = bigEndian(w) + bigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string data = "\x78\x9c\x63\x00\x00\x00\x01\x00\x01";  // zlib of one zero byte
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
           chunk("IEND", "");
}

std::string littleEndian(std::uint32_t v, int bytes = 4) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
    return out;
}

// A 32-bit BMP of w x h pixels holding `pixels` bytes of picture.
std::string bmp(std::uint32_t w, std::uint32_t h, std::size_t pixels) {
    return "BM" + littleEndian(54 + pixels) + littleEndian(0) + littleEndian(54) + littleEndian(40) +
           littleEndian(w) + littleEndian(h) + littleEndian(1, 2) + littleEndian(32, 2) + littleEndian(0) +
           littleEndian(pixels) + littleEndian(2835) + littleEndian(2835) + littleEndian(0) +
           littleEndian(0) + std::string(pixels, '\x7f');
}

// The start of a GIMP picture claiming w x h pixels.
std::string xcf(std::uint32_t w, std::uint32_t h) {
    return std::string("gimp xcf file\0", 14) + bigEndian(w) + bigEndian(h) + bigEndian(0) +
           std::string(9, '\0');
}

using DamagedImageTest = SceneTest;

TEST_F(DamagedImageTest, EachIsRefusedWithOneLineAndLeavesAnEmptySprite) {
    writePng("images/good.png", solid(16, 16, {10, 200, 30, 255}));
    const std::string good = engine::readFile((root_ / "images/good.png").string()).value_or("");
    ASSERT_GT(good.size(), 40u);

    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;  // the log line also says this
    };
    std::vector<Case> cases = {
        {"empty", "", ""},
        {"words", "this is not a picture", ""},
        {"the header only", good.substr(0, 33), ""},
        {"a wrong checksum", good.substr(0, 29) + "\x01\x02\x03\x04" + good.substr(33), ""},
        {"claims 60000 x 60000", pngClaiming(60000, 60000), "60000 x 60000"},
        {"claims the widest int", pngClaiming(0x7fffffff, 1), "2147483647 x 1"},
        {"claims every bit", pngClaiming(0xffffffff, 0xffffffff), "4294967295 x 4294967295"},
        // Within the side limit, but more pixels than any picture of the game may have.
        {"claims 8192 x 8192", pngClaiming(8192, 8192), "16 megapixels"},
        {"claims 8000 x 2100", pngClaiming(8000, 2100), "16 megapixels"},
        {"claims nothing", pngClaiming(0, 0), ""},
        {"claims more than it holds", pngClaiming(64, 64), ""},
        // Whatever the content says it is, only PNG is decoded, so the size check always applies.
        {"a small BMP", bmp(2, 2, 16), "not a PNG"},
        {"a BMP claiming 30000 x 30000", bmp(30000, 30000, 16), "not a PNG"},
        {"a GIMP picture claiming 30000 x 30000", xcf(30000, 30000), "not a PNG"},
        // libpng took half a minute to refuse this one.
        {"a chunk longer than the file",
         good.substr(0, 33) + bigEndian(0x00e202a9) + "IDAT" + good.substr(41), "past the end"},
    };
    for (std::size_t at = 8; at < good.size(); at += good.size() / 6)
        cases.push_back({"truncated", good.substr(0, at), ""});

    fs::create_directories(root_ / "images/folder.png");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.bytes.size()) + " bytes)");
        lines_.clear();
        const std::string file = "damaged" + std::to_string(n++) + ".png";
        write("images/" + file, c.bytes);
        engine::Image image;
        if (engine::loadImage((root_ / "images" / file).string(), image)) {
            // Cut after the last picture data: what is there is the whole picture.
            EXPECT_EQ(std::string(c.name), "truncated");
            EXPECT_EQ(image.width, 16);
            EXPECT_TRUE(lines_.empty());
            continue;
        }
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(file), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(c.logged), std::string::npos) << lines_[0];

        // A picture whose header cannot be read is refused at once, one whose pixels cannot be
        // decoded when it is first drawn: one line either way, and nothing of it is painted.
        engine::Textures::reset();
        lines_.clear();
        auto sprite = engine::Sprite::createWithFile(file);
        auto& drawn = drawScene(std::move(sprite));
        engine::Director::get().draw(drawn);
        EXPECT_EQ(lines_.size(), 1u);
        for (const auto& call : drawn.draws) EXPECT_EQ(call.texture, nullptr);
    }

    // A folder where a picture should be, and the good picture still loads beside them all.
    engine::Image image;
    EXPECT_FALSE(engine::loadImage((root_ / "images/folder.png").string(), image));
    ASSERT_TRUE(engine::loadImage((root_ / "images/good.png").string(), image));
    EXPECT_EQ(image.width, 16);
}

// The software renderer reads a picture of palette indices as them when it is first drawn: one
// whose pixels turn out broken logs once, paints nothing, and is not read again, while a good
// one beside it is drawn.
TEST_F(DamagedImageTest, ABrokenPalettedPictureLogsOnceWhenDrawnAndPaintsNothing) {
    engine::Image picture = solid(40, 30, {200, 40, 40, 255});
    paint(picture, 10, 10, 5, 5, {0, 0, 250, 128});
    const std::string good = palettedPng(picture);
    write("images/good.png", good);
    std::string broken = good;
    broken[broken.size() - 40] ^= 0x5a;  // a byte of its last row: the checksums no longer hold
    write("images/broken.png", broken);
    auto& director = engine::Director::get();
    director.setWindowSize({100, 40});
    auto scene = engine::Scene::create();
    scene->add(engine::Sprite::createWithFile("broken.png"))->setPosition(25, 20);
    scene->add(engine::Sprite::createWithFile("good.png"))->setPosition(75, 20);
    director.runWithScene(std::move(scene));
    ASSERT_TRUE(lines_.empty());
    Canvas canvas(100, 40);
    for (int frame = 0; frame < 3; ++frame) {
        director.step();
        director.draw(canvas.renderer());
        canvas.renderer().invalidate();
    }
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("broken.png"), std::string::npos) << lines_[0];
    for (int x = 0; x < 50; ++x) EXPECT_EQ(canvas.pixel(x, 20).r, 0) << x;
    EXPECT_EQ(canvas.pixel(60, 20).r, 200);
    EXPECT_EQ(canvas.pixel(60, 20).g, 40);
}

}  // namespace
}  // namespace enginetest
