// Game4: every slot shows the same animal but the odd slot, whose other animal is the right one.
#include "game/activities/game4.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kSlots[4] = {{282, 452}, {400, 282}, {602, 452}, {720, 282}};

// The low two bits give 0 to 3, so the result is a picture number from 1 to 4.
int drawAnimal() { return static_cast<int>(random32() & 3) + 1; }

}  // namespace

PickOneContent Game4::chooseContent() {
    const int same = drawAnimal();
    // Drawn again until it differs from the common animal; if both were 2, all four pictures would
    // look alike though only one counts as right.
    int odd = drawAnimal();
    while (odd == same) odd = drawAnimal();
    const int oddSlot = static_cast<int>(random32() & 3);

    PickOneContent content;
    for (int i = 0; i < 4; ++i) {
        // With same 1, odd 3 and oddSlot 2, the slots show 1, 1, 3, 1.
        const int animal = i == oddSlot ? odd : same;
        content.items.push_back({kSlots[i], Utilities::append("an", animal, ".png"),
                                 Utilities::append("f-an", animal, ".png"), i == oddSlot, "", 0.95f});
    }
    content.banner = {"Paint the different one.", "paint_different", ""};
    content.voice = {"qgame4.mp3", "", 0, {}};
    content.wrongTap = WrongTap::FrownAtOnce;
    return content;
}
