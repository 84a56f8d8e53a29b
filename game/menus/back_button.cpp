// The parents' back button: 43 units in from the window's top left corner, past the bars a wide or
// tall window adds around the design area.
#include "game/menus/back_button.h"

#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"

using namespace engine;

ScaleButton* addBackButton(Node& inner, MenuItem::Callback callback) {
    auto button = ScaleButton::itemWithSprites(Sprite::createWithFile("bt_Back.png"),
                                               Sprite::createWithFile("bt_Back.png"), std::move(callback));
    button->setScale(0.7f);
    const float s = inner.scale();
    const Vec2 p = inner.position();
    button->setPosition(43 - p.x / s, p.y / s + 597);
    auto menu = Menu::create();
    auto* raw = static_cast<ScaleButton*>(menu->addItem(std::move(button)));
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    inner.add(std::move(menu), 0);
    return raw;
}
