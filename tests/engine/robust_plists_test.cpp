// Damaged property lists of the asset folder, a table of them for each kind: atlases, particle
// effects and the font chains. A broken file is logged and leaves empty pictures, a broken entry
// is logged and skipped while the good ones still load, and nothing the files say can crash the
// game, make it loop, allocate without bound or hand the renderer a coordinate that is not a number.
#include <cmath>
#include <map>

#include "engine/core/fields.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/random.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

// The body goes in as it is, with nothing escaped or checked, so a case can pass any element as
// the top value or put malformed content between valid plist tags.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)" + body + "</plist>";
}

// Every vertex of every batch is a real number the rasteriser can round.
::testing::AssertionResult finiteVertices(const CaptureRenderer& capture) {
    // Returns at the first bad coordinate and puts its value in the failure text. With no draws
    // captured the result is success, so this check says nothing about whether a picture appeared.
    for (const auto& draw : capture.draws) {
        for (const engine::Vertex& v : draw.vertices) {
            for (float f : {v.position.x, v.position.y, v.u, v.v}) {
                // The finite test is needed beside the limit because every comparison with NaN is
                // false, so NaN would pass the 1e7 check alone. The limit catches coordinates that
                // are finite but far beyond a 400 by 300 window.
                if (!std::isfinite(f) || std::abs(f) > 1e7f)
                    return ::testing::AssertionFailure() << "vertex coordinate " << f;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Shared by the atlas, particle and font tests. Each test writes its files, builds nodes on a
// stage and calls run(), which fills capture_ for finiteVertices() and also sends some frames
// through a real rasteriser.
class BrokenPlistTest : public SceneTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The same size as canvas_ below, so the captured frames and the rasterised ones show the
        // same scene. Change both together.
        engine::Director::get().setWindowSize({400, 300});
        engine::Director::get().setRandom(std::make_unique<engine::ScriptedRandom>(5));
    }
    // Steps and draws both onto the capture and onto SDL's software rasteriser.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::get().step();
            engine::Director::get().draw(capture_);
            // The software rasteriser gets only every tenth frame, starting with frame 0. So
            // run(2) and run(10) draw on it once and run(90) nine times, at frames 0, 10 and so on
            // to 80.
            if (i % 10 == 0) engine::Director::get().draw(canvas_.renderer());
        }
    }
    Canvas canvas_{400, 300};
};

// --- atlases ---

const char* kGoodFrame =
    "<key>good.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>4</integer><key>h</key><integer>4</integer><key>ow</key><integer>4</integer>"
    "<key>oh</key><integer>4</integer><key>ox</key><integer>0</integer><key>oy</key><integer>0</integer>"
    "</dict>";

// Dictionaries inside dictionaries, `depth` deep.
std::string nested(int depth) {
    // Each level is a dictionary whose key "a" holds the next level, and the innermost holds true.
    // A depth of 2 gives dict, key a, dict, key a, true and two closing tags. The text is well
    // formed at any depth, so only the nesting itself puts a strain on the reader.
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<dict><key>a</key>";
    s += "<true/>";
    for (int i = 0; i < depth; ++i) s += "</dict>";
    return s;
}

// The texture argument is a whole element and not just a name, so a case can pass an integer in
// its place. The good frame comes before the extra ones, and with both arguments left plain the
// result is a valid atlas.
std::string atlas(const std::string& frames, const std::string& texture = "<string>page.png</string>") {
    return plist("<dict><key>texture</key>" + texture + "<key>frames</key><dict>" + kGoodFrame + frames +
                 "</dict></dict>");
}

// A frame whose rectangle has one value replaced.
std::string frameWith(const std::string& key, const std::string& value) {
    // An empty value leaves the key out altogether, and any other value must be a complete
    // element, because its type is often what the case is about. A key that is not in the table
    // below changes nothing, and the frame then stays a good one.
    std::string frame = "<key>bad.png</key><dict>";
    // Unchanged, these values fit: a 4 by 4 rectangle at (4, 0) of the 8 by 8 page, placed at
    // offset 1 in an original of 6 by 6. One change is enough to break that: x = 6 reaches 6 + 4 =
    // 10, past the page's 8, and ox = 5 reaches 5 + 4 = 9, past the original's 6.
    const std::pair<const char*, const char*> values[] = {{"x", "4"},  {"y", "0"},  {"w", "4"},  {"h", "4"},
                                                          {"ow", "6"}, {"oh", "6"}, {"ox", "1"}, {"oy", "1"}};
    for (const auto& [k, v] : values) {
        if (k == key) {
            if (!value.empty()) frame += "<key>" + key + "</key>" + value;
        } else {
            frame += std::string("<key>") + k + "</key><integer>" + v + "</integer>";
        }
    }
    return frame + "</dict>";
}

TEST_F(BrokenPlistTest, AnAtlasThatCannotBeReadIsLoggedAndLeavesEmptySprites) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The intact text is the source of the truncated cases, which are added after the table.
    const std::string good = atlas("");
    // The texts with zero bytes are built with an explicit length, since a plain literal would end
    // at its first zero byte. Keep the length in step with the literal when changing one. Cases
    // named "truncated" get looser checks below, so the name matters.
    std::vector<Case> cases = {
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"binary property list", std::string("bplist00\xd1\x01\x02\x51\x61\x51\x62\x08\x0b\x00", 18)},
        {"not a property list", "<html><body>atlas</body></html>"},
        {"an array at the top", plist("<array><string>page.png</string></array>")},
        {"a text at the top", plist("<string>page.png</string>")},
        {"no texture", plist(std::string("<dict><key>frames</key><dict>") + kGoodFrame + "</dict></dict>")},
        {"no frames", plist("<dict><key>texture</key><string>page.png</string></dict>")},
        {"frames as an array", plist("<dict><key>texture</key><string>page.png</string><key>frames</key>"
                                     "<array><string>good.png</string></array></dict>")},
        {"texture as a number", atlas("", "<integer>7</integer>")},
        {"texture outside the folder", atlas("", "<string>../images/page.png</string>")},
        {"texture missing", atlas("", "<string>gone.png</string>")},
        {"texture not a picture", atlas("", "<string>junk.png</string>")},
        {"texture a folder", atlas("", "<string>folder.png</string>")},
        {"deeply nested", plist(nested(5000))},
    };
    // Cut short anywhere: either refused with a log line or loaded with only whole frames.
    for (std::size_t at = 0; at < good.size(); at += 23) cases.push_back({"truncated", good.substr(0, at)});

    writePng("atlases/page.png", solid(8, 8, {255, 255, 255, 255}));
    write("atlases/junk.png", "not a picture at all");
    // A directory with a picture's name: the path exists, yet there is no file content to read
    // from it.
    fs::create_directories(root_ / "atlases/folder.png");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.text.size()) + " bytes)");
        engine::Textures::reset();
        lines_.clear();
        // A fresh name for each case keeps the log count below tied to this atlas alone.
        const std::string file = "Atlas" + std::to_string(n++) + ".plist";
        write("atlases/" + file, c.text);
        const bool loaded = engine::Textures::get().addAtlas(file);
        // Whether a cut file loads depends on where the cut fell and on what the parser tolerates,
        // so neither outcome is demanded. If it loads, the good frame must be there. All other
        // cases must be refused.
        if (std::string(c.name) == "truncated") {
            if (loaded) {
                EXPECT_TRUE(engine::Textures::get().frame("good.png"));
            }
        } else {
            EXPECT_FALSE(loaded);
        }
        if (!loaded) {
            // Exactly one line: silence would hide the broken file, and repeated lines would bury
            // it. The count is taken before the sprite is made, so nothing logged by the sprite
            // can enter it.
            EXPECT_EQ(linesContaining(file), 1) << "one line naming the atlas";
        }

        auto* layer = stage();
        // The sprite is asked for even when the atlas was refused, and must come back as a usable
        // node, since it is positioned and drawn like any other.
        auto* sprite = layer->add(engine::Sprite::createWithFrame("good.png"));
        sprite->setPosition(100, 100);
        run(2);
        // The good frame's original width is 4, so a loaded atlas gives 4. After a refusal the
        // sprite stays on the stage with no size.
        EXPECT_EQ(sprite->contentSize().width, loaded ? 4 : 0);
        EXPECT_TRUE(finiteVertices(capture_));
    }
}

TEST_F(BrokenPlistTest, ABrokenFrameIsLoggedAndSkippedWhileTheOthersLoad) {
    struct Case {
        const char* name;
        std::string frame;
    };
    // The whole table differs from a good atlas in bad.png alone. Some values have the wrong type
    // or are missing, some are not finite or overflow, and others are proper numbers that break
    // the geometry.
    const Case cases[] = {
        {"a value as text", frameWith("w", "<string>4</string>")},
        {"a value missing", frameWith("oh", "")},
        {"negative", frameWith("x", "<integer>-4</integer>")},
        {"not a number", frameWith("y", "<real>nan</real>")},
        {"infinite width", frameWith("w", "<real>inf</real>")},
        {"infinite original size", frameWith("ow", "<real>inf</real>")},
        {"huge original size", frameWith("oh", "<real>1e300</real>")},
        {"huge integer", frameWith("h", "<integer>99999999999999999999999</integer>")},
        {"outside the page", frameWith("x", "<integer>6</integer>")},
        {"offset beyond the original", frameWith("ox", "<integer>5</integer>")},
        {"a fraction", frameWith("w", "<real>3.5</real>")},
        {"an array", "<key>bad.png</key><array><integer>0</integer></array>"},
        {"a text", "<key>bad.png</key><string>0 0 4 4</string>"},
    };
    writePng("atlases/page.png", solid(8, 8, {255, 255, 255, 255}));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Textures::reset();
        lines_.clear();
        const std::string file = "Frames" + std::to_string(n++) + ".plist";
        write("atlases/" + file, atlas(c.frame));
        // Here the atlas as a whole must load, the reverse of the test above. It is an assertion
        // that stops the test, because the checks after it mean nothing without the atlas.
        ASSERT_TRUE(engine::Textures::get().addAtlas(file));
        EXPECT_TRUE(engine::Textures::get().frame("good.png")) << "the good frame still loads";

        auto* layer = stage();
        auto* bad = layer->add(engine::Sprite::createWithFrame("bad.png"));
        bad->setPosition(200, 150);
        layer->add(engine::Sprite::createWithFrame("good.png"))->setPosition(100, 100);
        run(2);
        // Loaded or not, the picture is something the screen can hold.
        const engine::Size size = bad->contentSize();
        // The bound of 1e6 matters beside the finite test: an original size could be finite and
        // still far too large to lay out. The 1e300 case does not even fit a float.
        EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height) && size.width <= 1e6f &&
                    size.height <= 1e6f)
            << size.width << " x " << size.height;
        // The table does not fix which frames are refused, so a frame that is accepted passes as
        // long as its size and vertices are sane. A refused one must be named in the log at least
        // once.
        if (!engine::Textures::get().frame("bad.png")) {
            EXPECT_GE(linesContaining("bad.png"), 1);
        }
        EXPECT_TRUE(finiteVertices(capture_));
    }
}

// --- particle effects ---

int particleCount(const engine::ParticleSystem& system) {
    // Reads the count from the system's own description, as text. The searched key is 12
    // characters long with its quotes and colon, so at + 12 is where the number starts, and stoi
    // stops at the first character after it. Without the field the result is -1, which fails the
    // callers' range checks.
    engine::Fields fields;
    system.describe(fields);
    const std::string described = fields.object();
    const auto at = described.find("\"particles\":");
    return at == std::string::npos ? -1 : std::stoi(described.substr(at + 12));
}

// The definition of a small endless effect with some values replaced (an empty value drops the key).
std::string effect(const std::map<std::string, std::string>& changes) {
    // Left unchanged, 100 particles a second living about 0.5 s come to about 50 at a time, which
    // is also maxParticles.
    const std::pair<const char*, const char*> values[] = {
        {"texture", "<string>dot.png</string>"},
        {"maxParticles", "<integer>50</integer>"},
        {"duration", "<real>-1</real>"},
        {"emissionRate", "<real>100</real>"},
        {"life", "<real>0.5</real>"},
        {"lifeVar", "<real>0.1</real>"},
        {"angle", "<real>90</real>"},
        {"angleVar", "<real>180</real>"},
        {"speed", "<real>60</real>"},
        {"speedVar", "<real>10</real>"},
        {"gravityX", "<real>0</real>"},
        {"gravityY", "<real>-30</real>"},
        {"startSize", "<real>8</real>"},
        {"startSizeVar", "<real>2</real>"},
        {"endSize", "<real>2</real>"},
        {"endSizeVar", "<real>0</real>"},
        {"posVarX", "<real>5</real>"},
        {"posVarY", "<real>5</real>"},
        {"startColor", "<array><real>1</real><real>1</real><real>1</real><real>1</real></array>"},
        {"endColor", "<array><real>1</real><real>1</real><real>1</real><real>0</real></array>"},
        {"additive", "<true/>"},
    };
    std::string body = "<dict>";
    for (const auto& [key, value] : values) {
        // Changes are looked up by the keys of the table, so a misspelt key in a case is silently
        // ignored and the effect stays the good one.
        const auto change = changes.find(key);
        const std::string v = change == changes.end() ? value : change->second;
        if (!v.empty()) body += std::string("<key>") + key + "</key>" + v;
    }
    return plist(body + "</dict>");
}

TEST_F(BrokenPlistTest, ParticleValuesOutOfReasonGiveABoundedEffectOnTheScreen) {
    struct Case {
        const char* key;
        const char* value;
    };
    // One value is changed at a time, so a failure points at a single key. The traced name shows
    // which.
    const Case cases[] = {
        {"maxParticles", "<real>1e12</real>"},
        {"maxParticles", "<integer>9223372036854775807</integer>"},
        {"maxParticles", "<integer>-5</integer>"},
        {"maxParticles", "<real>nan</real>"},
        {"maxParticles", "<real>inf</real>"},
        {"maxParticles", "<string>many</string>"},
        {"emissionRate", "<real>inf</real>"},
        {"emissionRate", "<real>nan</real>"},
        {"emissionRate", "<real>1e30</real>"},
        {"emissionRate", "<real>-100</real>"},
        {"life", "<real>nan</real>"},
        {"life", "<real>inf</real>"},
        {"life", "<real>-1</real>"},
        {"lifeVar", "<real>1e30</real>"},
        {"duration", "<real>nan</real>"},
        {"duration", "<real>-inf</real>"},
        {"startSize", "<real>1e30</real>"},
        {"startSize", "<real>nan</real>"},
        {"endSize", "<real>-inf</real>"},
        {"speed", "<real>inf</real>"},
        {"speedVar", "<real>nan</real>"},
        {"angle", "<real>inf</real>"},
        {"gravityY", "<real>1e38</real>"},
        {"gravityX", "<real>nan</real>"},
        {"posVarX", "<real>1e30</real>"},
        {"startColor", "<array><real>1</real></array>"},
        {"startColor", "<array><string>red</string><true/><real>2</real><real>-1</real></array>"},
        {"endColor", "<array><real>nan</real><real>inf</real><real>1e30</real><real>-inf</real></array>"},
        {"endColor", "<string>white</string>"},
        {"additive", "<string>yes</string>"},
        {"texture", "<string></string>"},
        {"texture", "<string>../images/dot.png</string>"},
        {"texture", "<string>gone.png</string>"},
        {"texture", "<integer>3</integer>"},
    };
    writePng("particles/dot.png", solid(4, 4, {255, 255, 255, 255}));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        lines_.clear();
        const std::string file = "effect" + std::to_string(n++) + ".plist";
        write("particles/" + file, effect({{c.key, c.value}}));
        auto* layer = stage();
        auto* system = layer->add(engine::ParticleSystem::create(file));
        system->setPosition(200, 150);
        // 90 steps are about 1.5 s, three times the normal life of 0.5 s, so particles are born,
        // age and die under the bad value before anything is checked.
        run(90);
        const int count = particleCount(*system);
        // 10000 is the engine's cap, pinned exactly by the test on absurd maxima. The lower bound
        // also catches the -1 of a description without a count.
        EXPECT_TRUE(count >= 0 && count <= 10000) << count << " particles";
        EXPECT_TRUE(finiteVertices(capture_));
    }
}

TEST_F(BrokenPlistTest, ANulInsideATextIsRefusedWithALine) {
    // libplist's own getter aborts on these: the atlas's page name and the effect's picture.
    const std::string nulName("<string>dot\0.png</string>", 25);
    // The name above has its length, 25, spelt out because the literal would otherwise end at the
    // NUL after "dot". A real dot.png lies in both folders, so the refusal cannot be put down to a
    // picture that is not there.
    writePng("atlases/dot.png", solid(4, 4, {255, 255, 255, 255}));
    writePng("particles/dot.png", solid(4, 4, {255, 255, 255, 255}));
    write("atlases/Nul.plist", atlas("", nulName));
    write("particles/nul.plist", effect({{"texture", nulName}}));

    EXPECT_FALSE(engine::Textures::get().addAtlas("Nul.plist"));
    // "NUL" is the reason and "Nul.plist" the file, so the two counts check separately that the
    // line says what is wrong and where.
    EXPECT_EQ(linesContaining("NUL"), 1);
    EXPECT_EQ(linesContaining("Nul.plist"), 1);
    lines_.clear();
    auto* system = stage()->add(engine::ParticleSystem::create("nul.plist"));
    system->setPosition(200, 150);
    run(10);
    EXPECT_EQ(linesContaining("NUL"), 1);
}

TEST_F(BrokenPlistTest, AnAbsurdMaximumIsCappedLikeAnyLargeOne) {
    // The largest effect the engine allows, whether the file says 20000 or a number past any int.
    writePng("particles/dot.png", solid(4, 4, {255, 255, 255, 255}));
    int counts[2] = {};
    const char* values[2] = {"<integer>20000</integer>", "<real>1e12</real>"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(values[i]);
        const std::string file = "big" + std::to_string(i) + ".plist";
        // At 1e9 particles a second one frame of 16667 microseconds asks for some 16 million, so
        // the cap is reached at once and two steps are enough to see it.
        write("particles/" + file,
              effect({{"maxParticles", values[i]}, {"emissionRate", "<real>1e9</real>"}}));
        auto* layer = stage();
        auto* system = layer->add(engine::ParticleSystem::create(file));
        run(2);
        counts[i] = particleCount(*system);
    }
    // The first count fixes the cap itself, as 20000 was asked for and 10000 came. The second
    // shows that 1e12, too large for an int, ends at the same cap and not at zero or a wrapped
    // number.
    EXPECT_EQ(counts[0], 10000);
    EXPECT_EQ(counts[1], counts[0]);
}

// --- font chains ---

TEST_F(BrokenPlistTest, BrokenFontChainsGiveLogLinesAndLabelsStillWork) {
    struct Case {
        const char* name;
        std::string fonts;
    };
    // The one good entry. Most cases put it after a broken one, so the chain still has a font to
    // fall back on.
    const std::string entry =
        "<dict><key>file</key><string>face.ttf</string><key>index</key><integer>0</integer></dict>";
    auto chain = [](const std::string& entries) {
        return plist("<dict><key>Round.ttf</key><dict><key>en</key><array>" + entries +
                     "</array></dict></dict>");
    };
    // Puts a face index under test in front of the good entry. The file is the real font both
    // times, so only the index can be at fault.
    auto indexed = [&](const std::string& index) {
        return chain("<dict><key>file</key><string>face.ttf</string><key>index</key>" + index + "</dict>" +
                     entry);
    };
    // In the truncated case 150 bytes end inside the closing tag of the first file name, so not
    // one entry is complete. The name with a NUL needs its length of 54 for the same reason as the
    // binary text.
    const Case cases[] = {
        {"empty", ""},
        {"binary", std::string("\0\x01\x02\xff", 4)},
        {"an array at the top", plist("<array>" + entry + "</array>")},
        {"a font that is not a dictionary",
         plist("<dict><key>Round.ttf</key><string>face.ttf</string></dict>")},
        {"a language that is not an array",
         plist("<dict><key>Round.ttf</key><dict><key>en</key>" + entry + "</dict></dict>")},
        {"an entry that is not a dictionary", chain("<string>face.ttf</string>" + entry)},
        {"an entry without a file", chain("<dict><key>index</key><integer>0</integer></dict>" + entry)},
        {"a file outside the folder",
         chain("<dict><key>file</key><string>../fonts/face.ttf</string></dict>" + entry)},
        {"a file that is not a font", chain("<dict><key>file</key><string>junk.ttf</string></dict>" + entry)},
        {"a file that is missing", chain("<dict><key>file</key><string>gone.ttf</string></dict>" + entry)},
        {"a negative face", indexed("<integer>-1</integer>")},
        {"a face past the last", indexed("<integer>7</integer>")},
        {"a face past any int", indexed("<real>1e20</real>")},
        {"a face that is not a number", indexed("<real>nan</real>")},
        {"a face as text", indexed("<string>0</string>")},
        {"truncated", chain(entry).substr(0, 150)},
        {"a NUL inside a file name",
         chain(std::string("<dict><key>file</key><string>face\0.ttf</string></dict>", 54) + entry)},
    };
    const std::string face = std::string(KOLIRAMA_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    // The font is a product of the build, so without it the test is skipped and not failed.
    if (!fs::exists(face)) GTEST_SKIP() << face << " is not built";
    fs::create_symlink(face, root_ / "fonts/face.ttf");
    write("fonts/junk.ttf", "this is not a font file, only some words");
    engine::Label::setLanguage("en");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.clear();
        // Another folder each time, so the chains are read afresh.
        const fs::path folder = root_ / ("case" + std::to_string(n++));
        fs::create_directories(folder / "fonts");
        fs::create_symlink(face, folder / "fonts/face.ttf");
        fs::copy(root_ / "fonts/junk.ttf", folder / "fonts/junk.ttf");
        // Binary mode and a string of known size write zero bytes unchanged. The temporary stream
        // closes at the end of this statement, so the file is complete before the asset root moves
        // to its folder.
        std::ofstream(folder / "fonts/fonts.plist", std::ios::binary) << c.fonts;
        engine::setAssetRoot(folder.string());

        auto* layer = stage();
        auto* label = layer->add(engine::Label::create("Hello", "Round.ttf", 40));
        label->setPosition(200, 150);
        run(2);
        const engine::Size size = label->contentSize();
        EXPECT_TRUE(std::isfinite(size.width) && size.width < 1000) << size.width;
        // A chain with nothing usable may leave the label empty, and that is accepted, but only
        // with at least one log line to explain it.
        if (size.width == 0) {
            EXPECT_FALSE(lines_.empty()) << "an empty label says why";
        }
        EXPECT_TRUE(finiteVertices(capture_));
    }
}

}  // namespace
}  // namespace enginetest
