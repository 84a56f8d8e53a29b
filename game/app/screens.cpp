// Screens: every step replaces the running scene at the start of the next frame.
#include "game/app/screens.h"

#include "engine/core/director.h"
#include "game/activities/activity_table.h"
#include "game/frame/game_layer.h"
#include "game/menus/main_menu.h"
#include "game/rewards/stamps.h"

using namespace engine;

namespace screens {

void showMainMenu() { director().replaceScene(MainMenu::scene()); }

void showStampBoard() { director().replaceScene(Stamps::scene()); }

void showQuestion() { director().replaceScene(questionScreen()); }

std::unique_ptr<Scene> questionScreen() { return GameLayer::scene(links()); }

const ScreenLinks& links() {
    static constexpr ScreenLinks kLinks{&activities::create, &showMainMenu, &showStampBoard};
    return kLinks;
}

}  // namespace screens
