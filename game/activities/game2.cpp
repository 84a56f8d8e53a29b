// Game2: the digits follow each other and wrap from 9 to 0; each says its own name when tapped.
#include "game/activities/game2.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kSlots[4] = {{262, 442}, {436, 312}, {610, 442}, {784, 312}};

const std::vector<LanguageDelay> kDelays = {
    {"jp", 0.01f}, {"ko", 0.01f}, {"sc", 1.6f},  {"tc", 1.6f},  {"ge", 1.7f},  {"fr", 1.65f},
    {"bp", 1.33f}, {"sp", 1.3f},  {"ru", 1.64f}, {"fa", 1.95f}, {"ar", 1.05f},
};

}  // namespace

// The draw is kept in digits_ and targetSlot_ as well as in the returned content, so digits() and
// targetSlot() hold zeros until this has run.
PickOneContent Game2::chooseContent() {
    digits_[0] = static_cast<int>(random32() % 10);
    // A start of 8 gives 8, 9, 0, 1. Four steps on a ring of ten cannot repeat a digit, so exactly
    // one slot holds the asked one.
    for (int i = 1; i < 4; ++i) digits_[i] = (digits_[i - 1] + 1) % 10;
    // The mask yields 0 to 3 and so fits exactly four slots.
    targetSlot_ = static_cast<int>(random32() & 3);
    const std::string asked = std::to_string(digits_[targetSlot_]);

    PickOneContent content;
    for (int i = 0; i < 4; ++i) {
        const std::string d = std::to_string(digits_[i]);
        content.items.push_back({kSlots[i], d + ".png", "f-" + d + ".png", i == targetSlot_,
                                 Utilities::localizedSound(d + ".mp3")});
    }
    content.banner = {"Paint the number " + asked + ".", "paint_number_x", asked};
    // The fields go by position: the empty fifth one keeps "q7.mp3", for an asked 7, in the sixth.
    content.voice = {"qgame2.mp3", asked + ".mp3", 1.6f, kDelays, "", "q" + asked + ".mp3"};
    return content;
}
