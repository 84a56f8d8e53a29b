// The hold button: its caption right of the eraser in one or two lines, as large as the face
// allows.
#include "game/menus/hold_button.h"

#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"
#include "game/util/captions.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

// The face right of the eraser, in the button's units (its 3-unit border inside).
constexpr float kFaceWidth = 220;
constexpr float kFaceRight = 12;
constexpr float kMargin = 12;
constexpr float kCaptionSize = 26;

}  // namespace

HoldButton::HoldButton(Node& inner, const std::string& caption, float seconds) : seconds_(seconds) {
    auto menu = Menu::create();
    auto button = ScaleButton::itemWithSprites(Sprite::createWithFile("bt_clear.png"),
                                               Sprite::createWithFile("bt_clear.png"), [](MenuItem*) {});
    button->setPosition(850, 66);
    const Size size = button->contentSize();
    auto label =
        Label::create(caption, Utilities::localFont(), kCaptionSize, {kFaceWidth, 0}, TextAlign::Center);
    label->setColor({255, 255, 255});
    label->setPosition(size.width - kFaceRight - kFaceWidth / 2, size.height / 2);
    Label* shown = button->add(std::move(label));
    shrinkToWidth(*shown, kFaceWidth);
    keepOnTheFace({shown}, kMargin, size.height - kMargin);
    button_ = static_cast<ScaleButton*>(menu->addItem(std::move(button)));
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    inner.add(std::move(menu), 1);
}

bool HoldButton::held(float dt) {
    if (!press_.lasts()) {
        held_ = 0;
        press_.end();
        if (!button_->isSelected()) return false;
        press_.start(*button_);
    }
    if (held_ < 0) return false;
    held_ += dt;
    if (held_ < seconds_) return false;
    held_ = -1;
    return true;
}
