// Game16: the objects never move; the question alone decides which one is right. It is spoken
// before the pictures are built. The English recordings carry no dash ("qgame161.mp3"), those of
// the other languages do ("qgame16-1.mp3").
#include "game/activities/game16.h"

#include "engine/platform/random.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

struct UseQuestion {
    Vec2 point;
    const char* frame;
    const char* fillFrame;
    const char* sound;
    const char* english;
    const char* key;
};

// By slot, which is also the question number. The picture numbers do not follow the slots.
constexpr UseQuestion kUses[4] = {
    {{262, 424},
     "obj1.png",
     "f-obj1.png",
     "umbrella.mp3",
     "Paint the object you need if it's raining.",
     "paint_raining"},
    {{422, 280},
     "obj4.png",
     "f-obj4.png",
     "scissors.mp3",
     "Paint the object you can cut paper with.",
     "paint_cut"},
    {{582, 424}, "obj2.png", "f-obj2.png", "airplane.mp3", "Paint the object you can fly on.", "paint_fly"},
    {{742, 280},
     "obj5.png",
     "f-obj5.png",
     "socks2.mp3",
     "Paint the object you can wear on your feet.",
     "paint_wear"},
};

}  // namespace

PickOneContent Game16::chooseContent() {
    question_ = static_cast<int>(random32() & 3);

    PickOneContent content;
    for (int i = 0; i < 4; ++i) {
        const UseQuestion& use = kUses[i];
        content.items.push_back({use.point, use.frame, use.fillFrame, i == question_,
                                 Utilities::localizedSound(use.sound), 0.8f});
    }
    const UseQuestion& asked = kUses[question_];
    content.banner = {asked.english, asked.key, ""};
    content.voice = {Utilities::append("qgame16", question_ + 1, ".mp3"),
                     "",
                     0,
                     {},
                     Utilities::append("qgame16-", question_ + 1, ".mp3")};
    content.wrongTap = WrongTap::SayItThenFrown;
    content.askBeforeItems = true;
    return content;
}
