// The parents' words drawn with the packaged art and fonts: in every language the "on"/"off" word
// of each activity icon lies in the icon's band, clear of its border, and the progress page's
// "hold to clear" lies on the clear button's face right of the eraser, at a size read at a glance.
#include "caption_ink.h"
#include "engine/gfx/label.h"
#include "game/menus/progress.h"
#include "game/menus/settings.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// The icons: a 6-unit border whose inner edge is 8 units in, the band's colour up to 37.
constexpr float kIconBorder = 8;
constexpr float kBandTop = 37;
// The clear button: a 3-unit border and its eraser up to 80 units from the left.
constexpr float kClearBorder = 3;
constexpr float kEraserRight = 80;
// The smallest glyph size, in design units, a parent reads without leaning in.
constexpr float kReadable = 20;

using ParentsCaptions = CaptionInkTest;

}  // namespace

TEST_P(ParentsCaptions, OnAndOffLieInTheIconsBands) {
    for (int n = 1; n <= kActivities; ++n) store().setBool(keys::options(n), n % 2 == 1);
    run(Settings::scene());
    step();
    auto* settings = layer<Settings>();
    ASSERT_NE(settings, nullptr);
    const Image with = shot("states");
    for (int n = 1; n <= kActivities; ++n) settings->stateLabel(n)->setVisible(false);
    const Image without = shot("no-states");

    for (int n = 1; n <= 2; ++n) {  // one "on" and one "off"; every icon is the same picture
        ScaleButton& icon = *settings->icon(n);
        SCOPED_TRACE(settings->stateLabel(n)->string());
        const Ink ink = inkOn(icon, with, without);
        ASSERT_LT(ink.left, ink.right) << "no word drawn";
        EXPECT_GE(ink.left, kIconBorder + 2);
        EXPECT_LE(ink.right, icon.contentSize().width - kIconBorder - 2);
        EXPECT_GE(ink.bottom, kIconBorder + 2);
        EXPECT_LE(ink.top, kBandTop);
    }
}

TEST_P(ParentsCaptions, HoldToClearLiesOnTheClearButtonsFaceAndReads) {
    run(Progress::scene());
    auto* progress = layer<Progress>();
    ASSERT_NE(progress, nullptr);
    ScaleButton& clear = *progress->clearButton();
    auto* caption = dynamic_cast<Label*>(find(&clear, "Label"));
    ASSERT_NE(caption, nullptr);
    SCOPED_TRACE(caption->string());
    EXPECT_GE(caption->fontSize() * caption->scale(), kReadable);
    const Image with = shot("clear");
    caption->setVisible(false);
    const Image without = shot("no-clear");

    const Ink ink = inkOn(clear, with, without);
    const Size size = clear.contentSize();
    ASSERT_LT(ink.left, ink.right) << "no caption drawn";
    EXPECT_GE(ink.left, kEraserRight + 4);
    EXPECT_LE(ink.right, size.width - kClearBorder - 5);
    EXPECT_GE(ink.bottom, kClearBorder + 5);
    EXPECT_LE(ink.top, size.height - kClearBorder - 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, ParentsCaptions,
                         ::testing::Values("jp", "fr", "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp", "ar"));
