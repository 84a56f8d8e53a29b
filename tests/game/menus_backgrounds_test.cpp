// The parents' screens drawn with the packaged art: the settings, the review prompt, the language
// choice, the progress page and the recorder show their own colours to every edge of any window shape, never
// black bars beside or above the picture, nor a plain black screen (in one language: the colours
// are the same in all).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "caption_ink.h"
#include "engine/core/director.h"
#include "game/menus/language.h"
#include "game/menus/menu_rate.h"
#include "game/menus/progress.h"
#include "game/menus/recorder.h"
#include "game/menus/settings.h"

using namespace engine;

namespace {

struct Screen {
    const char* name;
    std::function<std::unique_ptr<Scene>()> make;
};

class ParentsScreens : public CaptionInkTest {};

bool black(const Image& shot, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
    return shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2] < 60;
}

}  // namespace

TEST_P(ParentsScreens, FillEveryWindowShapeToItsEdges) {
    const std::vector<Screen> screens = {{"settings", [] { return Settings::scene(); }},
                                         {"review prompt", [] { return MenuRate::scene(); }},
                                         {"language choice", [] { return Language::scene(); }},
                                         {"progress", [] { return Progress::scene(); }},
                                         {"recorder", [] { return Recorder::scene(); }}};
    for (const Size window : {Size{1280, 720}, Size{1024, 768}, Size{1680, 720}, Size{720, 1280}}) {
        director().setWindowSize(window);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(int(window.width)) + "x" +
                         std::to_string(int(window.height)));
            run(screen.make());
            wait(0.5);
            const Image shot = this->shot(screen.name);
            ASSERT_EQ(shot.width, int(window.width));
            int blackEdge = 0;
            // Every fourth pixel along the four edges, and a line across the middle.
            for (int x = 0; x < shot.width; x += 4)
                blackEdge +=
                    black(shot, x, 0) + black(shot, x, shot.height - 1) + black(shot, x, shot.height / 2);
            for (int y = 0; y < shot.height; y += 4)
                blackEdge += black(shot, 0, y) + black(shot, shot.width - 1, y);
            EXPECT_EQ(blackEdge, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ParentsScreens, ::testing::Values("en"));
