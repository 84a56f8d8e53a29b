// Game8 and Game9: the right animal takes the asked size, the two others the remaining sizes in
// slot order, so the sizes are always 1.0, 0.85 and 0.7. The question sounds are crossed against
// the activity numbers: the biggest one is asked by "qgame9.mp3", the smallest by "qgame8.mp3".
#include "game/activities/game8_9.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr SizeQuestion kBiggest = {
    1.0f, {0.85f, 0.7f}, "Can you paint the biggest one?", "paint_biggest", "qgame9.mp3"};
constexpr SizeQuestion kSmallest = {
    0.7f, {1.0f, 0.85f}, "Can you paint the smallest one?", "paint_smallest", "qgame8.mp3"};

constexpr Vec2 kSlots[3] = {{280, 412}, {512, 322}, {750, 404}};

}  // namespace

Game8::Game8() : AnimalSizes(kBiggest) {}
Game9::Game9() : AnimalSizes(kSmallest) {}

PickOneContent AnimalSizes::chooseContent() {
    const int animal = static_cast<int>(random32() & 3) + 1;
    const int correct = static_cast<int>(random32() % 3);

    PickOneContent content;
    int others = 0;
    for (int i = 0; i < 3; ++i) {
        const float scale = i == correct ? question_.targetScale : question_.otherScales[others++];
        content.items.push_back({kSlots[i], Utilities::append("an", animal, ".png"),
                                 Utilities::append("f-an", animal, ".png"), i == correct, "", scale});
    }
    content.banner = {question_.english, question_.key, ""};
    content.voice = {question_.sound, "", 0, {}};
    content.wrongTap = WrongTap::FrownAtOnce;
    return content;
}
