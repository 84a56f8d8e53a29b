// Game1: letters L0..L3 follow each other and wrap from Z to A, so "Y Z A B" can appear. The
// letters' own sounds are localised only where the letter names differ from the English ones.
#include "game/activities/game1.h"

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/util/services.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kSlots[4] = {{242, 442}, {432, 312}, {620, 442}, {804, 312}};

const std::vector<LanguageDelay> kDelays = {
    {"jp", 0.01f}, {"ko", 0.01f}, {"sc", 1.6f}, {"tc", 2.45f}, {"ge", 2.0f},  {"fr", 1.45f},
    {"bp", 1.26f}, {"sp", 1.06f}, {"ru", 1.3f}, {"fa", 1.9f},  {"ar", 1.35f},
};

std::string letterSound(int letter) { return Utilities::append("l", letter, ".mp3"); }

std::string capital(int letter) { return std::string(1, static_cast<char>('A' + letter - 1)); }

}  // namespace

PickOneContent Game1::chooseContent() {
    letters_[0] = static_cast<int>(random32() % 26 + 1);
    for (int i = 1; i < 4; ++i) letters_[i] = letters_[i - 1] % 26 + 1;
    correctIndex_ = static_cast<int>(random32() & 3);
    const int asked = letters_[correctIndex_];

    PickOneContent content;
    for (int i = 0; i < 4; ++i) {
        const int l = letters_[i];
        content.items.push_back({kSlots[i], Utilities::append("abc", l, ".png"),
                                 Utilities::append("f-abc", l, ".png"), i == correctIndex_,
                                 letterItemSound(l)});
    }
    content.banner = {"Paint the letter " + capital(asked) + ".", "paint_letter_x", capital(asked)};
    content.voice = {"qgame1.mp3", letterSound(asked), 1.6f, kDelays};
    content.wrongTap = WrongTap::SayItThenFrown;
    return content;
}

std::string Game1::bannerString(const BannerText& banner) {
    if (!english()) log("redone string");
    return bannerText(banner);
}
