// Game15: the faces always stand in the same places, a pair per mood and column (happy left, sad
// in the middle, angry right); each face says its mood. Game17: three balloons and one other
// object, which is never a balloon; the pictures say nothing and a wrong one frowns at once.
#include "game/activities/game15_17.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kFaces[6] = {{252, 266}, {252, 436}, {512, 266}, {512, 436}, {772, 266}, {772, 436}};
constexpr const char* kMoods[3] = {"happy", "sad", "angry"};

constexpr Vec2 kSlots[4] = {{262, 424}, {422, 280}, {582, 424}, {742, 280}};
constexpr int kBalloon = 6;

}  // namespace

PickOneContent Game15::chooseContent() {
    mood_ = static_cast<int>(random32() % 3);

    PickOneContent content;
    for (int n = 1; n <= 6; ++n) {
        const int faceMood = (n - 1) / 2;
        content.items.push_back({kFaces[n - 1], Utilities::append("face", n, ".png"),
                                 Utilities::append("f-face", n, ".png"), faceMood == mood_,
                                 Utilities::localizedSound(std::string(kMoods[faceMood]) + ".mp3")});
    }
    content.needed = 2;
    const std::string mood = kMoods[mood_];
    content.banner = {"Paint all the " + mood + " faces.", "paint_" + mood, ""};
    content.voice = {Utilities::append("qgame15-", mood_ + 1, ".mp3"), "", 0, {}};
    return content;
}

PickOneContent Game17::chooseContent() {
    int odd = 0;
    do odd = static_cast<int>(random32() % 6 + 1);
    while (odd == kBalloon);
    const int oddSlot = static_cast<int>(random32() & 3);

    PickOneContent content;
    for (int i = 0; i < 4; ++i) {
        const int id = i == oddSlot ? odd : kBalloon;
        content.items.push_back({kSlots[i], Utilities::append("obj", id, ".png"),
                                 Utilities::append("f-obj", id, ".png"), i != oddSlot, "", 0.8f});
    }
    content.needed = 3;
    content.banner = {"Paint all the balloons.", "paint_all_balloons", ""};
    content.voice = {"qgame17.mp3", "", 0, {}};
    content.wrongTap = WrongTap::FrownAtOnce;
    return content;
}
