// Paint by the colour pattern: four shapes in the four crayons' colours on the panel, the same
// shapes unpainted below in their own order; a tap paints only with the shape's own crayon.
#include "game/activities/game12.h"

#include <algorithm>
#include <set>

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

// Indexed by an item's colourNumber and, in the same order, by the crayon passed to raise().
const Color3 kCrayons[4] = {{0, 124, 255}, {98, 214, 0}, {255, 192, 0}, {230, 0, 0}};

// The pattern: the pictures added at z 255 and the fills under them, in the order added.
struct Pattern {
    // Both lists keep the order of adding, so shapes[j] and fills[j] belong to the same piece.
    std::vector<const Sprite*> shapes, fills;
};

Pattern patternOf(const Node& game) {
    Pattern p;
    for (const Node* child : game.children()) {
        const auto* sprite = dynamic_cast<const Sprite*>(child);
        // Scale 0.5 tells the pattern's pieces from the other sprites, such as the items' own. The
        // exact comparison works because 0.5 has an exact float value.
        if (!sprite || sprite->scale() != 0.5f) continue;
        (sprite->frameName().rfind("f-", 0) == 0 ? p.fills : p.shapes).push_back(sprite);
    }
    return p;
}

class PatternTest : public GameTest {
  protected:
    // Taps the crayon in the running GameLayer, so a game must have been started first.
    void raise(int crayon) { tap(*layer<GameLayer>()->crayonMenu()->children()[crayon]); }
};

}  // namespace

TEST_F(PatternTest, FourShapesFourCrayonsAndTheirOwnOrderBelow) {
    const float xs[4] = {332, 452, 572, 692};
    // The shapes below are shuffled, so their places are compared as a set: each slot used once,
    // in whatever order.
    const std::set<float> slotXs = {212, 412, 612, 812};
    for (std::uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        auto* game = playOnly<Game12>(12, {});
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->neededRightTaps(), 4);
        const Pattern pattern = patternOf(*game);
        ASSERT_EQ(pattern.shapes.size(), 4u);
        ASSERT_EQ(pattern.fills.size(), 4u);
        // Sets drop duplicates, so four entries at the end prove that no shape, crayon or slot was
        // used twice.
        std::set<std::string> shapes;
        std::set<int> crayons;
        std::set<float> below;
        for (int j = 0; j < 4; ++j) {
            const std::string frame = pattern.shapes[j]->frameName();
            const int n = std::stoi(frame.substr(2));
            EXPECT_TRUE(n == 3 || n == 5 || n == 6 || n == 7 || n == 9) << frame;
            shapes.insert(frame);
            EXPECT_EQ(pattern.shapes[j]->position(), (Vec2{xs[j], 480}));
            EXPECT_EQ(pattern.shapes[j]->zOrder(), 255);
            EXPECT_EQ(pattern.fills[j]->frameName(), "f-" + frame);
            EXPECT_EQ(pattern.fills[j]->position(), pattern.shapes[j]->position());
            EXPECT_EQ(pattern.fills[j]->zOrder(), 0);
            // The item of the same shape is painted right by the crayon of the pattern's colour.
            const ItemChoice* item = game->items()[j];
            EXPECT_EQ(item->normalImage()->frameName(), frame);
            EXPECT_EQ(pattern.fills[j]->color(), kCrayons[item->colourNumber]);
            EXPECT_EQ(item->position().y, 324);
            // No item is right by itself: whether a tap is right depends on the crayon raised at
            // that moment.
            EXPECT_FALSE(item->correct);
            EXPECT_TRUE(item->soundName.empty());
            crayons.insert(item->colourNumber);
            below.insert(item->position().x);
        }
        EXPECT_EQ(shapes.size(), 4u);
        EXPECT_EQ(crayons, (std::set<int>{0, 1, 2, 3}));
        EXPECT_EQ(below, slotXs);
        EXPECT_EQ(game->banner()->string(), "Use the pattern and paint the shapes.");
    }
}

TEST_F(PatternTest, OnlyTheShapesOwnCrayonPaintsItAndFourPaintedShapesFinish) {
    // Shapes 3 5 6 7; crayons 2 0 3 1; slots 1 3 0 2.
    auto* game = playOnly<Game12>(12, {0, 2, 4, 5, 6, 2, 0, 3, 1, 1, 3, 0, 2});
    ASSERT_NE(game, nullptr);
    // After the leading 0, a shape is its draw plus 1, so 2 4 5 6 give 3 5 6 7. Item 0 is then
    // shape 3 with crayon 2 in slot 1, which is x = 412.
    ASSERT_EQ(itemFrames(*game), (std::vector<std::string>{"sh3.png", "sh5.png", "sh6.png", "sh7.png"}));
    ASSERT_EQ(game->items()[0]->colourNumber, 2);
    EXPECT_EQ(game->items()[0]->position(), (Vec2{412, 324}));
    wait(2);

    raise(0);
    draws({1});  // wrong_2
    double t = now();
    tap(*game->items()[0]);
    // With no name to say, the frown sounds at the tap itself and not after a delay.
    EXPECT_EQ(effects(t), std::vector<std::string>{"wrong_2.mp3"});
    EXPECT_FALSE(game->items()[0]->fill()->isVisible());

    raise(2);
    draws({3});  // pencil4
    t = now();
    tap(*game->items()[0]);
    EXPECT_EQ(effects(t), (std::vector<std::string>{"pencil4.mp3", "magic.mp3"}));
    EXPECT_TRUE(game->items()[0]->fill()->isVisible());
    EXPECT_EQ(game->items()[0]->fill()->color(), kCrayons[2]);
    // A painted shape stays enabled so that a later tap with another crayon can still be answered
    // as wrong.
    EXPECT_TRUE(game->items()[0]->isEnabled());
    EXPECT_EQ(findAll(game->container(), "ParticleSystem").size(), 1u);  // one burst

    // Painted already: the same crayon does nothing, another is wrong.
    t = now();
    tap(*game->items()[0]);
    EXPECT_TRUE(effects(t).empty());
    // A repeated tap must not count, or one shape tapped four times would finish the question.
    EXPECT_EQ(game->rightTaps(), 1);
    raise(3);
    t = now();
    tap(*game->items()[0]);
    // No draw was queued for this frown, so only the start of its name is checked.
    EXPECT_EQ(effects(t).size(), 1u);
    EXPECT_EQ(effects(t)[0].rfind("wrong_", 0), 0u);

    // Crayon 3 is still raised from the wrong tap above, and it is the one item 2 needs.
    tap(*game->items()[2]);  // crayon 3
    raise(0);
    tap(*game->items()[1]);
    // Three of the four shapes are painted here, so the question must still be open.
    EXPECT_FALSE(game->container()->isFinished());
    raise(1);
    tap(*game->items()[3]);
    EXPECT_TRUE(game->container()->isFinished());
    // The two wrong taps and the repeated one have left the count alone.
    EXPECT_EQ(game->rightTaps(), 4);
}
