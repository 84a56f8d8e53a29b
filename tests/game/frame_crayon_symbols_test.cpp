// Crayon symbols: with the parents' switch on, crayon n wears "sym_n.png" and a picture painted
// with it, a shape of the colour pattern in its colour, or a line drawn with it, wears the same
// symbol; with the switch off (the default) no symbol is anywhere.
#include "fixture.h"
#include "game/activities/game1.h"
#include "game/activities/game12.h"
#include "game/activities/game18.h"
#include "game/app/screens.h"
#include "game/frame/crayon_symbols.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// Runs each test with the symbols switch off and on, through real question screens. A test stores
// the switch, puts up a screen, plays the input it needs, then compares the symbol pictures on
// single nodes with those expected. A count over the whole main layer, where a test takes one,
// catches symbols that turn up anywhere else. With the switch off the same steps run and the
// expected lists are empty.
class CrayonSymbolsTest : public GameTest, public ::testing::WithParamInterface<bool> {
  protected:
    // The symbols directly on a node.
    static std::vector<std::string> symbolsOn(const Node& node) {
        std::vector<std::string> names;
        for (Node* child : node.children()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (sprite && sprite->imageName().rfind("sym_", 0) == 0) names.push_back(sprite->imageName());
        }
        return names;
    }
    static std::size_t symbolsBelow(Node* root) {
        std::size_t n = 0;
        // Unlike symbolsOn, this goes through the whole subtree, so it also finds symbols nested
        // under menus and fills.
        for (Node* sprite : findAll(root, "Sprite"))
            n += static_cast<Sprite*>(sprite)->imageName().rfind("sym_", 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_P(CrayonSymbolsTest, OnTheCrayonsAndOnWhatTheyPaint) {
    const bool on = GetParam();
    store().setBool(keys::crayonSymbols, on);
    // The stored crayon counts from 0 and the picture names from 1, so crayon 2 paints with
    // "sym_3.png".
    store().setInt(keys::whichCrayon, 2);
    draws({0, 0, 1, 2});  // paint the letter, "B" asked
    run(screens::questionScreen());
    GameLayer* game = layer<GameLayer>();
    const auto crayons = game->crayonMenu()->items();
    ASSERT_EQ(crayons.size(), 4u);
    for (std::size_t i = 0; i < crayons.size(); ++i) {
        const std::vector<std::string> want =
            on ? std::vector<std::string>{"sym_" + std::to_string(i + 1) + ".png"}
               : std::vector<std::string>{};
        EXPECT_EQ(symbolsOn(*crayons[i]), want) << "crayon " << i;
    }

    auto* letters = dynamic_cast<Game1*>(find(mainLayer(), "Game1"));
    ASSERT_NE(letters, nullptr);
    ItemChoice* right = letters->items()[1];
    tap(*right);
    ASSERT_TRUE(right->fill()->isVisible());
    EXPECT_EQ(right->fill()->color(), (Color3{255, 192, 0}));
    EXPECT_EQ(symbolsOn(*right->fill()),
              on ? std::vector<std::string>{"sym_3.png"} : std::vector<std::string>{});
    // Four crayons and the one painted fill make 5; a symbol on an unpainted letter would raise
    // the count.
    EXPECT_EQ(symbolsBelow(mainLayer()), on ? 5u : 0u);
}

TEST_P(CrayonSymbolsTest, OnThePatternsShapesAsOnTheirCrayons) {
    const bool on = GetParam();
    store().setBool(keys::crayonSymbols, on);
    // Shapes 3 5 6 7 in crayons 2 0 3 1.
    auto* game = playOnly<Game12>(12, {0, 2, 4, 5, 6, 2, 0, 3, 1, 1, 3, 0, 2});
    ASSERT_NE(game, nullptr);
    std::vector<std::vector<std::string>> pattern;  // the panel's fills, drawn at half size
    for (Node* child : game->children()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // The half scale and the "f-" frame together single out the panel's fills from the
        // activity's other sprites.
        if (sprite && sprite->scale() == 0.5f && sprite->frameName().rfind("f-", 0) == 0)
            pattern.push_back(symbolsOn(*sprite));
    }
    using Names = std::vector<std::string>;
    // Crayons 2 0 3 1 give symbols 3 1 4 2. Switched off, four empty lists are still expected, so
    // the four fills must be found either way.
    const std::vector<Names> want =
        on ? std::vector<Names>{{"sym_3.png"}, {"sym_1.png"}, {"sym_4.png"}, {"sym_2.png"}}
           : std::vector<Names>(4);
    EXPECT_EQ(pattern, want);
    for (int j = 0; j < 4; ++j) {
        // For shape 0 the colour number is 2, and crayon 2 must wear "sym_3.png", the same as
        // want[0].
        const int crayon = game->items()[j]->colourNumber;
        EXPECT_EQ(symbolsOn(*layer<GameLayer>()->crayonMenu()->items()[crayon]), want[j]) << "shape " << j;
    }
    // Four shapes in the pattern and four crayons make 8, so nothing else wears a symbol before
    // the first tap.
    EXPECT_EQ(symbolsBelow(mainLayer()), on ? 8u : 0u);
}

TEST_P(CrayonSymbolsTest, OnTheMiddleOfAFinishedLine) {
    const bool on = GetParam();
    store().setBool(keys::crayonSymbols, on);
    store().setInt(keys::whichCrayon, 1);
    // Capitals Y Z A above (y 450), small letters a z y below (y 250).
    playOnly(18, {24, 0, 1, 2, 2, 1, 0});
    auto* letters = dynamic_cast<ConnectingActivity*>(find(mainLayer(), "Game18"));
    ASSERT_NE(letters, nullptr);
    press({260, 450});
    move({512, 350});
    EXPECT_TRUE(symbolsOn(*letters).empty()) << "none while the line is drawn";
    release({764, 250});
    // Stops here if the letters were not joined, since lines()[0] is read below.
    ASSERT_EQ(letters->connectionsMade(), 1);
    EXPECT_EQ(symbolsOn(*letters), on ? std::vector<std::string>{"sym_2.png"} : std::vector<std::string>{});
    for (Node* child : letters->children()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || sprite->imageName() != "sym_2.png") continue;
        // Halfway between the ends: (260 + 764) / 2 = 512 and (450 + 250) / 2 = 350.
        EXPECT_EQ(sprite->position(), (Vec2{512, 350}));
        EXPECT_GT(sprite->zOrder(), letters->lines()[0]->zOrder());
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, CrayonSymbolsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });
