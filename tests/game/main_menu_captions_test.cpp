// The main menu's translated captions drawn with the packaged art and fonts: in every language
// the glyphs of the parents', rate and more-games captions lie on the button's face, clear of its
// border (and the parents' caption clear of its picture of a parent).
#include <algorithm>

#include "caption_ink.h"
#include "engine/gfx/label.h"
#include "game/menus/main_menu.h"

using namespace engine;

namespace {

// The column's pictures have a 3-unit border; the glyphs keep at least 5 units of colour beside it.
constexpr float kClear = 8;
// The parent drawn at the left of the parents' button ends 58 units from its left edge.
constexpr float kParentPictureRight = 62;

class MainMenuCaptions : public CaptionInkTest {
  protected:
    void SetUp() override {
        CaptionInkTest::SetUp();
        run(MainMenu::scene());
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
