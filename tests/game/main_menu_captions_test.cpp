// The main menu's translated captions drawn with the packaged art and fonts: in every language
// the glyphs of the parents', rate and more-games captions lie on the button's face, clear of its
// border (and the parents' caption clear of its picture of a parent).
#include <algorithm>
#include <cmath>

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

namespace {

// Pixels on this picture that the captions turned dark: their outline.
int outlinePixelsOn(const Node& picture, const Image& with, const Image& without) {
    const Transform toPicture = picture.worldTransform().inverse();
    const Size size = picture.contentSize();
    int n = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
            const Vec2 p = toPicture.apply({x + 0.5f, with.height - y - 0.5f});
            if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) continue;
            const bool dark = with.rgba[i] + with.rgba[i + 1] + with.rgba[i + 2] < 200;
            n += dark && !std::equal(&with.rgba[i], &with.rgba[i + 3], &without.rgba[i]);
        }
    }
    return n;
}

using MainMenuCaptionLooks = MainMenuCaptions;

}  // namespace

TEST_P(MainMenuCaptionLooks, AreOutlinedAsTheEnglishWordsStayOnThePlayFaceAndKeepApart) {
    std::vector<Label*> captions;
    for (Node* n : findAll(mainLayer(), "Label")) captions.push_back(static_cast<Label*>(n));
    ASSERT_EQ(captions.size(), 5u);
    const Image with = shot("captions");
    for (Label* caption : captions) caption->setVisible(false);
    const Image without = shot("no-captions");
    Label* play = nullptr;
    std::vector<Label*> parents;
    for (Label* caption : captions) {
        SCOPED_TRACE(caption->string());
        // White on a dark line, as the English buttons' drawn words are.
        EXPECT_GT(outlinePixelsOn(*caption->parent(), with, without), 5);
        if (caption->parent()->contentSize().height > 100)
            play = caption;
        else if (std::count_if(captions.begin(), captions.end(),
                               [&](Label* c) { return c->parent() == caption->parent(); }) == 2)
            parents.push_back(caption);
    }
    // The play button's word inside its green face (radius 118 inside the ring, centre 130, 130).
    ASSERT_NE(play, nullptr);
    const Ink word = inkOn(*play->parent(), with, without);
    ASSERT_LT(word.left, word.right);
    for (const float x : {word.left, word.right})
        for (const float y : {word.bottom, word.top})
            EXPECT_LE(std::hypot(x - 130, y - 130), 118) << play->string() << " at " << x << ", " << y;
    // The parents' two lines do not touch.
    ASSERT_EQ(parents.size(), 2u);
    std::vector<Ink> lines;
    for (Label* line : parents) {
        line->setVisible(true);
        lines.push_back(inkOn(*line->parent(), shot("line"), without));
        line->setVisible(false);
    }
    const Ink& upper = lines[0].top > lines[1].top ? lines[0] : lines[1];
    const Ink& lower = lines[0].top > lines[1].top ? lines[1] : lines[0];
    EXPECT_GE(upper.bottom - lower.top, 2) << parents[0]->string() << " / " << parents[1]->string();
}

// One language of each script.
INSTANTIATE_TEST_SUITE_P(Languages, MainMenuCaptionLooks,
                         ::testing::Values("jp", "fr", "ko", "ru", "fa", "ar"));

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuCaptions,
                         ::testing::Values("jp", "fr", "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp", "ar"));
