// Game5 and Game6: heights 1, 2 and 3 end the robot's frame name in "a", "b" and "c"; the three
// slots carry the three heights in a random order, so exactly one robot is the asked one.
#include "game/activities/game5_6.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr RobotQuestion kTallest = {3, "Paint the tallest robot.", "paint_tallest", "qgame5.mp3"};
constexpr RobotQuestion kShortest = {1, "Paint the shortest robot.", "paint_shortest", "qgame6.mp3"};

constexpr Vec2 kSlots[3] = {{294, 370}, {512, 370}, {730, 370}};

int drawHeight() { return static_cast<int>(random32() % 3 + 1); }

std::string robotFrame(const char* prefix, int model, int height) {
    return Utilities::append(prefix, model, std::string(1, static_cast<char>('a' + height - 1)) + ".png");
}

}  // namespace

Game5::Game5() : RobotHeights(kTallest) {}
Game6::Game6() : RobotHeights(kShortest) {}

PickOneContent RobotHeights::chooseContent() {
    int heights[3];
    heights[0] = drawHeight();
    do heights[1] = drawHeight();
    while (heights[1] == heights[0]);
    do heights[2] = drawHeight();
    while (heights[2] == heights[0] || heights[2] == heights[1]);
    const int model = static_cast<int>(random32() % 3 + 1);

    PickOneContent content;
    for (int i = 0; i < 3; ++i) {
        content.items.push_back({kSlots[i], robotFrame("r", model, heights[i]),
                                 robotFrame("f-r", model, heights[i]), heights[i] == question_.targetHeight,
                                 "", 0.95f});
    }
    content.banner = {question_.english, question_.key, ""};
    content.voice = {question_.sound, "", 0, {}};
    content.wrongTap = WrongTap::FrownAtOnce;
    return content;
}
