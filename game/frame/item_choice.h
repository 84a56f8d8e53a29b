// Answer pieces. ItemChoice is a tappable answer picture that knows whether it is right, what it
// says when tapped and (for the colour-pattern activity) which crayon paints it; its hidden fill
// picture hangs on it as user data. ItemChoice18 is a plain picture for the connecting
// activities, which handle the touches themselves.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"

class ItemChoice : public engine::MenuItem {
  public:
    ItemChoice(std::unique_ptr<engine::Sprite> normal, std::unique_ptr<engine::Sprite> selected,
               Callback callback);
    static std::unique_ptr<ItemChoice> itemWithSprites(std::unique_ptr<engine::Sprite> normal,
                                                       std::unique_ptr<engine::Sprite> selected,
                                                       Callback callback);
    std::string typeName() const override { return "ItemChoice"; }
    void describe(engine::Fields& fields) const override;

    // The fill picture the activity placed under this item (not owned).
    engine::Sprite* fill() const;

    std::string soundName;
    bool correct = false;
    int colourNumber = 0;
};

class ItemChoice18 : public engine::Sprite {
  public:
    static std::unique_ptr<ItemChoice18> itemWithSpriteFrameName1(const std::string& name);
    std::string typeName() const override { return "ItemChoice18"; }
    void describe(engine::Fields& fields) const override;

    // The picture's scaled bounds around its centre, grown by margin on every side.
    engine::Rect hitRect(float margin = 0) const;

    int pairNumber = 0;
    bool done = false;
    float baseScale = 0;
    std::string soundName;
};
