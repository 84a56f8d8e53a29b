// The question on the pink bar, drawn with the packaged fonts: on every window shape and in every
// language, the glyphs of every activity's banner stand between the back and the speaker buttons,
// clear of both.
#include <algorithm>

#include "caption_ink.h"
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "game/app/screens.h"
#include "game/frame/activity.h"
#include "game/frame/game_layer.h"
#include "game/frame/scale_button.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// The buttons' round faces: a 52-unit radius in their 110-unit pictures. The glyphs keep 8 units
// of the pink bar beside them.
constexpr float kFaceRadius = 52;
constexpr float kClear = 8;

// Left and right ends, in window pixels, of a node's rectangle in its own units.
std::pair<float, float> across(const Node& n, float left, float right) {
    const Transform t = n.worldTransform();
    const float a = t.apply({left, 0}).x;
    const float b = t.apply({right, 0}).x;
    return {std::min(a, b), std::max(a, b)};
}

std::pair<float, float> face(const Node& button) {
    const float middle = button.contentSize().width / 2;
    return across(button, middle - kFaceRadius, middle + kFaceRadius);
}

class BannerFit : public CaptionInkTest {};

}  // namespace

TEST_P(BannerFit, EveryBannerStandsBetweenTheBackAndSpeakerButtons) {
    for (const Size window : {Size{1024, 768}, Size{1280, 1024}, Size{1280, 720}, Size{2560, 1080}}) {
        director().setWindowSize(window);
        for (int n = 1; n <= kActivities; ++n) {
            SCOPED_TRACE(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)) +
                         ", activity " + std::to_string(n));
            for (int k = 1; k <= kActivities; ++k) store().setBool(keys::options(k), k == n);
            run(screens::questionScreen());
            wait(0.1);
            auto* game = layer<GameLayer>();
            ASSERT_NE(game, nullptr);
            ScaleButton* back = nullptr;
            for (Node* child : game->children())
                if (child != game->crayonMenu() && child->typeName() == "Menu")
                    back = dynamic_cast<ScaleButton*>(child->children().front());
            Label* banner = nullptr;
            ScaleButton* speaker = nullptr;
            for (Node* label : findAll(game->question(), "Label"))
                if (label->position().y > 500) banner = static_cast<Label*>(label);
            for (Node* button : findAll(game->question(), "ScaleButton"))
                if (button->position().y > 500) speaker = static_cast<ScaleButton*>(button);
            ASSERT_TRUE(back && banner && speaker);
            const Rect ink = banner->inkBox();
            const auto [left, right] = across(*banner, ink.x, ink.x + ink.width);
            const float clear = kClear * game->scale();
            EXPECT_GE(left, face(*back).second + clear) << banner->string();
            EXPECT_LE(right, face(*speaker).first - clear) << banner->string();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BannerFit,
                         ::testing::Values("en", "jp", "fr", "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp",
                                           "ar"));
