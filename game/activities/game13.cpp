// Game13: the slot fixes the word, the banner's key and the sounds. English asks "Can you paint"
// and names the position 0.8 s later; the other languages recorded each whole question once, and
// their numbering ("qgame13-3.mp3" for the left one) does not follow the slots.
#include "game/activities/game13.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

struct Position {
    Vec2 point;
    const char* word;
    const char* key;
    const char* localQuestion;
};

constexpr Position kPositions[5] = {
    {{350, 373}, "left", "paint_left", "qgame13-3.mp3"},
    {{512, 493}, "top", "paint_top", "qgame13-1.mp3"},
    {{674, 373}, "right", "paint_right", "qgame13-4.mp3"},
    {{512, 253}, "bottom", "paint_bottom", "qgame13-2.mp3"},
    {{512, 373}, "middle", "paint_middle", "qgame13-5.mp3"},
};

}  // namespace

PickOneContent Game13::chooseContent() {
    const int animal = static_cast<int>(random32() & 3) + 1;
    const int target = static_cast<int>(random32() % 5);

    PickOneContent content;
    for (int i = 0; i < 5; ++i) {
        content.items.push_back({kPositions[i].point, Utilities::append("an", animal, ".png"),
                                 Utilities::append("f-an", animal, ".png"), i == target, "", 0.6f});
    }
    const Position& asked = kPositions[target];
    positionWord_ = asked.word;
    content.banner = {"Can you paint the " + positionWord_ + " one?", asked.key, ""};
    content.voice = {"qgame13.mp3", positionWord_ + ".mp3", 0.8f, {}, asked.localQuestion};
    content.wrongTap = WrongTap::SayItThenFrown;
    return content;
}
