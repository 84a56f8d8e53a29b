// Game11 and Game14: the right number is the one after three counted ones (5 6 7 ? asks for 8);
// the right shape is C of the pattern A B C A B ?, so it always stands rightmost among the
// answers. The numbers' row is built before the answers, the shapes' row after them.
#include "game/activities/game11_14.h"

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/random.h"
#include "game/activities/draws.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kAnswers[3] = {{270, 300}, {512, 300}, {754, 300}};
constexpr float kRowY = 480;

std::unique_ptr<Label> blackLabel(const std::string& text, float size) {
    auto label = Label::create(text, Utilities::localFont(), size);
    label->setColor({0, 0, 0});
    return label;
}

}  // namespace

void SequenceActivity::addBeforeItems() {
    auto panel = Sprite::createWithFrame("bg-little.png");
    panel->setPosition(512, kRowY);
    add(std::move(panel));
}

// The raw pointer is taken from add() because the member has been moved away by then, and both the
// action and its callback still need it. The parameter `delay` hides the action of that name,
// hence engine::delay. One pulse lasts 0.1 + 0.4 + 0.1 = 0.6 s.
void SequenceActivity::addMember(std::unique_ptr<Node> member, Vec2 at, int z, int value, float delay,
                                 float restScale, float pulseScale) {
    member->setPosition(at);
    member->setScale(restScale);
    Node* raw = add(std::move(member), z, value);
    raw->runAction(sequence(engine::delay(delay), scaleTo(0.1f, pulseScale),
                            callFunc([this, raw] { playSoundForSprite(raw); }), engine::delay(0.4f),
                            scaleTo(0.1f, restScale)));
}

// The tag is the only link from a node to its sound, so it must hold the value the subclass's
// memberSound() expects: a number in Game11, a shape number in Game14.
void SequenceActivity::playSoundForSprite(Node* member) {
    director().audio().playEffect(memberSound(member->tag()));
}

PickOneContent Game11::chooseContent() {
    int values[3];
    // The span covers just the values already drawn, so the unset rest of the array is not read
    // and the first draw is always accepted. Draws run from 3 to 8, which keeps the row's first
    // number, next_ - 3, at 0 or more.
    for (int i = 0; i < 3; ++i)
        values[i] = drawNew(std::span(values, i), [] { return static_cast<int>(random32() % 6 + 3); });
    const int right = static_cast<int>(random32() % 3);
    // addBeforeItems() builds the row from next_, so the content has to be chosen before it runs.
    next_ = values[right];

    PickOneContent content;
    for (int i = 0; i < 3; ++i) {
        const std::string v = std::to_string(values[i]);
        content.items.push_back(
            {kAnswers[i], v + ".png", "f-" + v + ".png", i == right, Utilities::localizedSound(v + ".mp3")});
    }
    content.banner = {"Paint the number that comes next.", "paint_number_next", ""};
    content.voice = {"qgame11.mp3", "", 0, {}};
    return content;
}

void Game11::addBeforeItems() {
    // The panel goes in first so that the numbers and the question mark are added after it.
    SequenceActivity::addBeforeItems();
    const float xs[3] = {332, 452, 572};
    // Starts are 0.8 s apart and a pulse takes 0.6 s, so one number is back at rest 0.2 s before
    // the next grows.
    const float delays[3] = {2.55f, 3.35f, 4.15f};
    for (int m = 0; m < 3; ++m) {
        // With next_ = 3 the row is 0 1 2, so a recording for 0 is needed too.
        const int value = next_ - 3 + m;
        addMember(blackLabel(std::to_string(value), 66), {xs[m], kRowY}, 1, value, delays[m], 1.0f, 1.14f);
    }
    auto mark = blackLabel("?", 66);
    mark->setPosition(692, kRowY);
    add(std::move(mark));
}

std::string Game11::memberSound(int tag) const {
    return Utilities::localizedSound(std::to_string(tag) + ".mp3");
}

PickOneContent Game14::chooseContent() {
    // The three shapes must differ, or the pattern would have more than one right answer.
    for (int i = 0; i < 3; ++i) shapes_[i] = drawNew(std::span(shapes_, i), drawPatternShape);

    PickOneContent content;
    for (int i = 0; i < 3; ++i) {
        const int s = shapes_[i];
        content.items.push_back({kAnswers[i], Utilities::append("sh", s, ".png"),
                                 Utilities::append("f-sh", s, ".png"), i == 2,
                                 Utilities::localizedSound(Utilities::append("s", s, ".mp3"))});
    }
    content.banner = {"Paint the shape that comes next.", "paint_shape_next", ""};
    content.voice = {"qgame14.mp3", "", 0, {}};
    return content;
}

void Game14::addAfterItems() {
    const float xs[5] = {280, 368, 464, 560, 656};
    for (int m = 0; m < 5; ++m) {
        // m % 3 gives 0 1 2 0 1, so the missing sixth member would be index 2, the answer marked
        // right. The delays come to 2.55, 3.35, 4.15, 5.75 and 6.55 s.
        const int value = shapes_[m % 3];
        // A pause between A B C and the repeated A B.
        const float delay = m * 0.8f + 2.55f + (m >= 3 ? 0.8f : 0);
        addMember(Sprite::createWithFrame(Utilities::append("sh", value, ".png")), {xs[m], kRowY}, 255, value,
                  delay, 0.4f, 0.55f);
    }
    auto mark = blackLabel("?", 80);
    mark->setScale(0.6f);
    mark->setPosition(744, kRowY);
    add(std::move(mark), 255);
}

std::string Game14::memberSound(int tag) const {
    return Utilities::localizedSound(Utilities::append("s", tag, ".mp3"));
}
