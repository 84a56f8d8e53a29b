// Menus and sprite menu items. The menu follows one finger at a time: the item under it is the
// selected one, lifting the finger activates it. The held item is looked up again on every event,
// so an item removed or disabled while held is never activated.
#include "engine/input/menu.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/input/touch.h"

namespace engine {

namespace {

// The held item may have been removed (and destroyed) since; compare pointers only.
bool holds(const Menu& menu, const MenuItem* item) {
    std::vector<MenuItem*> items = menu.items();
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

Menu::Menu() { setTouchEnabled(true, kMenuTouchPriority, true); }

std::unique_ptr<Menu> Menu::create(std::vector<std::unique_ptr<MenuItem>> items) {
    auto menu = std::make_unique<Menu>();
    for (auto& item : items) menu->addItem(std::move(item));
    return menu;
}

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item, int z, int tag) {
    return add(std::move(item), z, tag);
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* c : children())
        if (auto* item = dynamic_cast<MenuItem*>(c)) out.push_back(item);
    return out;
}

MenuItem* Menu::itemAt(Vec2 windowPoint) const {
    Vec2 local = convertToNodeSpace(windowPoint);
    // Topmost first: the last drawn wins where items overlap.
    std::vector<Node*> kids = childrenInDrawOrder();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->boundingBox().contains(local))
            return item;
    }
    return nullptr;
}

void Menu::onExit() {
    if (holds(*this, selected_)) selected_->unselected();
    selected_ = nullptr;
    tracking_ = false;
    Layer::onExit();
}

bool Menu::onTouchBegan(const Touch& touch) {
    if (tracking_ || !enabled_ || !isVisibleOnStage()) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    selected_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!tracking_) return;
    MenuItem* item = itemAt(touch.location);
    if (item == selected_) return;
    if (holds(*this, selected_)) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(const Touch&) {
    MenuItem* item = selected_;
    selected_ = nullptr;
    tracking_ = false;
    if (!holds(*this, item)) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(const Touch&) {
    MenuItem* item = selected_;
    selected_ = nullptr;
    tracking_ = false;
    if (holds(*this, item)) item->unselected();
}

// --- items ---------------------------------------------------------------------------------------

MenuItem::MenuItem(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> selected,
                   std::unique_ptr<Sprite> disabled, Callback callback)
    : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    auto place = [this](std::unique_ptr<Sprite> sprite) -> Sprite* {
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        return add(std::move(sprite));
    };
    normal_ = place(std::move(normal));
    selectedImage_ = place(std::move(selected));
    disabled_ = place(std::move(disabled));
    if (normal_) setContentSize(normal_->contentSize());
    updateImages();
}

std::unique_ptr<MenuItem> MenuItem::create(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> selected,
                                           Callback callback, std::unique_ptr<Sprite> disabled) {
    return std::make_unique<MenuItem>(std::move(normal), std::move(selected), std::move(disabled),
                                      std::move(callback));
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) selected_ = false;
    updateImages();
}

void MenuItem::selected() {
    if (!enabled_) return;
    ++presses_;
    selected_ = true;
    updateImages();
}

void MenuItem::unselected() {
    selected_ = false;
    updateImages();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may replace itself; run a copy.
    Callback cb = callback_;
    cb(this);
}

void MenuItem::updateImages() {
    // One picture at a time: disabled, else selected while held, else normal. A missing picture
    // falls back to the normal one.
    Sprite* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Sprite* s : {normal_, selectedImage_, disabled_})
        if (s) s->setVisible(s == shown);
}

void MenuItem::describe(Fields& fields) const { fields.add("enabled", enabled_).add("selected", selected_); }

}  // namespace engine
