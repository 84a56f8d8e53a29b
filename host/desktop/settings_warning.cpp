#include "host/desktop/settings_warning.h"

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "game/util/utilities.h"

namespace desktop {

namespace {

constexpr int kWarningTag = 0x7761726e;  // one warning at a time; a new one replaces it
constexpr float kWarningSeconds = 2.0f;
constexpr float kWidest = 0.94f;  // of the window's width, band included

}  // namespace

void showSettingsWarning() {
    engine::Scene* scene = engine::director().runningScene();
    if (!scene) return;
    if (engine::Node* old = scene->childByTag(kWarningTag)) old->removeFromParent();

    const engine::Size window = engine::director().windowSize();
    const float size = window.height / 16;
    const std::string text = Utilities::localizedString("settings_keep_one_on");

    auto label = engine::Label::create(text, Utilities::localFont(), size);
    label->setColor({255, 236, 90});
    auto shadow = engine::Label::create(text, Utilities::localFont(), size);
    shadow->setColor({40, 40, 60});
    shadow->setPosition(size / 14, -size / 14);
    const float wide = label->contentSize().width + size;  // the band, a little wider than its words
    auto backing = engine::Sprite::createWithFile("fill.png");
    const engine::Size fill = backing->contentSize();
    if (fill.width > 0 && fill.height > 0) {
        backing->setScaleX(wide / fill.width);
        backing->setScaleY(size * 1.7f / fill.height);
    }
    backing->setColor({43, 43, 58});
    backing->setOpacity(230);

    auto box = std::make_unique<engine::Node>();
    box->addChild(std::move(backing));
    box->addChild(std::move(shadow));
    box->addChild(std::move(label));
    box->setPosition(window.width / 2, window.height * 0.8f);
    // Long words (Japanese, Russian) on a narrow window shrink to stay inside it.
    if (wide > window.width * kWidest) box->setScale(window.width * kWidest / wide);

    engine::Node* shown = scene->addChild(std::move(box), 10000, kWarningTag);
    shown->scheduleOnce(
        "hide", [shown](float) { shown->removeFromParent(); }, kWarningSeconds);
}

}  // namespace desktop
