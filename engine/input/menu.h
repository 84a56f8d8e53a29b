// Menus of sprite buttons. A touch starts on the topmost enabled, visible item under the finger;
// moving selects the item under the finger; lifting activates the selected item; a cancel only
// unselects it. Disabled items are never activated.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/sprite.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
  public:
    Menu();
    static std::unique_ptr<Menu> create() { return std::make_unique<Menu>(); }
    static std::unique_ptr<Menu> create(std::vector<std::unique_ptr<MenuItem>> items);
    std::string typeName() const override { return "Menu"; }
    MenuItem* addItem(std::unique_ptr<MenuItem> item, int z = 0, int tag = -1);
    std::vector<MenuItem*> items() const;  // children that are items, in insertion order
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onExit() override;
    bool onTouchBegan(const Touch&) override;
    void onTouchMoved(const Touch&) override;
    void onTouchEnded(const Touch&) override;
    void onTouchCancelled(const Touch&) override;

  private:
    MenuItem* itemAt(Vec2 windowPoint) const;
    MenuItem* selected_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

// A button made of sprites: normal, selected (while held) and optionally disabled. Its content
// size is the normal sprite's; the sprites are its children at (0, 0) with anchor (0, 0).
class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem* sender)>;
    MenuItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> selected,
             std::unique_ptr<Sprite> disabled, Callback callback);
    static std::unique_ptr<MenuItem> create(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> selected,
                                            Callback callback, std::unique_ptr<Sprite> disabled = nullptr);
    std::string typeName() const override { return "MenuItem"; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    // Raised at each press that selects the item, so a lift and the next press delivered in one
    // frame, which leave it selected, still read as two presses.
    unsigned presses() const { return presses_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }

    // Hooks the menu calls; subclasses extend them and call the base.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selectedImage_; }
    Sprite* disabledImage() const { return disabled_; }
    void describe(Fields& fields) const override;

  private:
    void updateImages();
    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    unsigned presses_ = 0;
};

// One press of an item followed over time, for buttons that act only after a hold: it lasts while
// the item stays selected by that same press.
class HeldPress {
  public:
    void start(const MenuItem& item) {
        item_ = &item;
        press_ = item.presses();
    }
    void end() { item_ = nullptr; }
    bool lasts() const { return item_ && item_->isSelected() && item_->presses() == press_; }
    const MenuItem* item() const { return item_; }

  private:
    const MenuItem* item_ = nullptr;
    unsigned press_ = 0;
};

}  // namespace engine
