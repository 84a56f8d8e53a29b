// The main menu's translated captions drawn with the packaged art and fonts: in every language
// the glyphs of the parents', rate and more-games captions lie on the button's face, clear of its
// border (and the parents' caption clear of its picture of a parent).
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/gfx/label.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "fixture.h"
#include "game/menus/main_menu.h"
#include "game/util/utilities.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The column's pictures have a 3-unit border; the glyphs keep at least 5 units of colour beside it.
constexpr float kClear = 8;
// The parent drawn at the left of the parents' button ends 58 units from its left edge.
constexpr float kParentPictureRight = 62;

struct Ink {
    float left, bottom, right, top;  // in the button's units, origin at the picture's bottom left
};

class MainMenuCaptions : public GameTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        setAssetRoot(KOLIRAMA_ASSETS_DIR);
        Utilities::initUtilities();  // the packaged text table
        Textures::reset();
        Textures::get().setRenderer(&renderer_);
        director().setWindowSize({960, 540});
        setLanguage(GetParam());
        run(MainMenu::scene());
    }

    Image shot(const std::string& name) {
        const std::string file =
            (fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()) + ".png")).string();
        Image image;
        EXPECT_TRUE(screenshot(file, director().windowSize()));
        EXPECT_TRUE(loadImage(file, image));
        fs::remove(file);
        return image;
    }

    // Where the frame drawn with the captions differs from the one without them, on this button.
    static Ink inkOn(const Node& button, const Image& with, const Image& without) {
        const Transform toButton = button.worldTransform().inverse();
        Ink ink{1e9f, 1e9f, -1e9f, -1e9f};
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
                if (std::equal(&with.rgba[i], &with.rgba[i + 3], &without.rgba[i])) continue;
                const Vec2 p = toButton.apply({x + 0.5f, with.height - y - 0.5f});
                const Size size = button.contentSize();
                if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) continue;
                ink = {std::min(ink.left, p.x), std::min(ink.bottom, p.y), std::max(ink.right, p.x),
                       std::max(ink.top, p.y)};
            }
        }
        return ink;
    }
};

}  // namespace

TEST_P(MainMenuCaptions, LieOnTheButtonFaceClearOfItsBorder) {
    std::vector<Node*> captions;
    std::vector<Node*> buttons;
    for (Node* n : findAll(mainLayer(), "Label")) {
        if (n->parent()->contentSize().height > 100) continue;  // the play button's
        captions.push_back(n);
        if (std::find(buttons.begin(), buttons.end(), n->parent()) == buttons.end())
            buttons.push_back(n->parent());
    }
    ASSERT_EQ(captions.size(), 4u);
    ASSERT_EQ(buttons.size(), 3u);
    const Image with = shot("captions");
    for (Node* caption : captions) caption->setVisible(false);
    const Image without = shot("no-captions");
    ASSERT_EQ(with.rgba.size(), without.rgba.size());

    for (Node* button : buttons) {
        const Size size = button->contentSize();
        std::string texts;
        int lines = 0;
        for (Node* n : button->children())
            if (auto* label = dynamic_cast<Label*>(n)) texts += label->string() + " ", ++lines;
        SCOPED_TRACE(texts);
        const Ink ink = inkOn(*button, with, without);
        ASSERT_LT(ink.left, ink.right) << "no caption drawn";
        const bool parents = lines == 2;
        EXPECT_GE(ink.left, parents ? kParentPictureRight : kClear);
        EXPECT_LE(ink.right, size.width - kClear);
        EXPECT_GE(ink.bottom, kClear);
        EXPECT_LE(ink.top, size.height - kClear);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuCaptions,
                         ::testing::Values("jp", "fr", "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp", "ar"));
