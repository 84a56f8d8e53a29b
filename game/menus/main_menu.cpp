// MainMenu: the title scene.
#include "game/menus/main_menu.h"

std::unique_ptr<engine::Scene> MainMenu::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

std::unique_ptr<MainMenu> MainMenu::create() { return std::make_unique<MainMenu>(); }
