// Game7: shape n is drawn as "sh" + n, filled by "f-sh" + n and named by "s" + n; the banner ends
// with the shape's name.
#include "game/activities/game7.h"

#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/util/services.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kSlots[4] = {{262, 442}, {422, 298}, {582, 442}, {742, 298}};

// By shape number 1 to 11: the English banner ending and the text-table key of the name.
constexpr const char* kEnglishEndings[11] = {"oval.",     "rectangle.", "heart.",   "parallelogram.",
                                             "star.",     "hexagon.",   "square.",  "circle.",
                                             "triangle.", "diamond.",   "pentagon."};
constexpr const char* kNameKeys[11] = {"oval",     "rectangle", "heart",   "parallelogram",
                                       "star",     "hexagon",   "square",  "circle",
                                       "triangle", "diamond",   "pentagon"};

const std::vector<LanguageDelay> kDelays = {
    {"jp", 0.01f}, {"ko", 0.01f}, {"sc", 0.93f}, {"tc", 1.0f},  {"ge", 1.55f}, {"fr", 0.68f},
    {"bp", 0.81f}, {"sp", 0.66f}, {"ru", 1.02f}, {"fa", 0.01f}, {"ar", 0.7f},
};

}  // namespace

PickOneContent Game7::chooseContent() {
    shapes_[0] = static_cast<int>(random32() % 11 + 1);
    for (int i = 1; i < 4; ++i) shapes_[i] = shapes_[i - 1] % 11 + 1;
    targetSlot_ = static_cast<int>(random32() & 3);
    const int asked = shapes_[targetSlot_];

    PickOneContent content;
    for (int i = 0; i < 4; ++i) {
        const int n = shapes_[i];
        content.items.push_back({kSlots[i], Utilities::append("sh", n, ".png"),
                                 Utilities::append("f-sh", n, ".png"), i == targetSlot_,
                                 Utilities::localizedSound(Utilities::append("s", n, ".mp3"))});
    }
    content.banner = {std::string("Paint the ") + kEnglishEndings[asked - 1], "paint_x", ""};
    content.voice = {"qgame7.mp3", Utilities::append("s", asked, ".mp3"), 0.9f, kDelays,
                     "",           Utilities::append("qs", asked, ".mp3")};
    return content;
}

// The shape's name comes from the text table only for a banner from the table; an English banner
// looks nothing up.
std::string Game7::bannerString(const BannerText& banner) {
    if (english()) return banner.english;
    const std::string text = Utilities::localizedString(banner.key);
    const std::string name = Utilities::localizedString(kNameKeys[shapes_[targetSlot_] - 1]);
    return Utilities::replaceStringWithStringFromString("XXXX", name, text);
}
