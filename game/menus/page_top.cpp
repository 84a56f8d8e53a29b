// The sky and the pink bar reach the window's edges on every shape.
#include "game/menus/page_top.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "game/util/captions.h"
#include "game/util/utilities.h"

using namespace engine;

void addPageTop(Node& inner, const std::string& title) {
    const Size window = director().windowSize();
    // A scale of zero or less counts as 1, as the sizes below are divided by it.
    const float s = inner.scale() > 0 ? inner.scale() : 1;
    auto* background = inner.add(Sprite::createWithFile("bg.png"), -1);
    const Size sky = background->contentSize();
    // The larger ratio wins, so neither direction leaves a gap: a window of 1200 by 900 at scale 1
    // and a sky of 1000 by 600 give 1.2 and 1.5, hence 1.5.
    if (sky.width > 0 && sky.height > 0)
        background->setScale(std::max({1.15f, window.width / s / sky.width, window.height / s / sky.height}));
    background->setPosition(512, 320);
    auto* bar = inner.add(Sprite::createWithFile("pinkbar.png"), 0);
    const float barWidth = bar->contentSize().width;
    // Only the width is stretched; the height stays, so the next line can put the bar's top edge
    // at 640.
    bar->setScaleX(barWidth > 0 ? std::max(2.0f, window.width / s / barWidth) : 2.0f);
    bar->setPosition(512, 640 - bar->contentSize().height / 2);
    auto label = Label::create(title, Utilities::localFont(), 40);
    label->setColor({255, 255, 255});
    label->setPosition(512, 597);
    shrinkToWidth(*inner.add(std::move(label), 1), 700);
}
