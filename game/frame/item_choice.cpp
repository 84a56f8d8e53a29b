// Answer pieces: the fields activities read and write, and what the node dump shows of them.
#include "game/frame/item_choice.h"

#include "engine/core/fields.h"

using namespace engine;

ItemChoice::ItemChoice(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> selected, Callback callback)
    : MenuItem(std::move(normal), std::move(selected), nullptr, std::move(callback)) {}

std::unique_ptr<ItemChoice> ItemChoice::itemWithSprites(std::unique_ptr<Sprite> normal,
                                                        std::unique_ptr<Sprite> selected, Callback callback) {
    return std::make_unique<ItemChoice>(std::move(normal), std::move(selected), std::move(callback));
}

// The user object is the picture PickOneActivity::buildItems hangs on the item. The cast gives
// null when nothing is attached or it is not a Sprite, so callers test the result first.
Sprite* ItemChoice::fill() const { return dynamic_cast<Sprite*>(userObject()); }

void ItemChoice::describe(Fields& fields) const {
    MenuItem::describe(fields);
    fields.add("correct", correct).add("sound", soundName).add("colour", colourNumber);
}

std::unique_ptr<ItemChoice18> ItemChoice18::itemWithSpriteFrameName1(const std::string& name) {
    auto item = std::make_unique<ItemChoice18>();
    item->setFrame(name);
    return item;
}

// Position is the picture's centre, and the margin is added after scaling, so it does not shrink
// with the picture. A 100 x 60 picture at scale 0.5, centred on (200, 100) with margin 10, gives w
// = 50 and h = 30, so the rectangle starts at (165, 75) and measures 70 x 50.
Rect ItemChoice18::hitRect(float margin) const {
    const float w = contentSize().width * scale();
    const float h = contentSize().height * scale();
    return {position().x - w / 2 - margin, position().y - h / 2 - margin, w + 2 * margin, h + 2 * margin};
}

void ItemChoice18::describe(Fields& fields) const {
    Sprite::describe(fields);
    fields.add("pair", pairNumber).add("done", done).add("sound", soundName);
}
