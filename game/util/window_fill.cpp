#include "game/util/window_fill.h"

#include "engine/core/director.h"
#include "engine/gfx/sprite.h"

using namespace engine;

void addWindowFill(Node& parent, float parentScale, Color3 colour, int z) {
    auto fill = Sprite::createWithFile("fill.png");
    const Size picture = fill->contentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    const Size window = director().windowSize();
    const float s = parentScale > 0 ? parentScale : 1;
    // A unit more on each side, so no edge of the stretched picture stands inside the window.
    fill->setScaleX((window.width / s + 2) / picture.width);
    fill->setScaleY((window.height / s + 2) / picture.height);
    fill->setPosition(window.width / s / 2, window.height / s / 2);
    fill->setColor(colour);
    parent.addChild(std::move(fill), z);
}
