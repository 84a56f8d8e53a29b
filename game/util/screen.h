// How a screen is made: its layer built by the layer's own init step, alone in a scene of its own.
#pragma once

#include <memory>

#include "engine/core/node.h"

// For a layer's create(): `return buildLayer(&MainMenu::init);` (a private init may be named there).
template <class T>
std::unique_ptr<T> buildLayer(void (T::*init)()) {
    auto layer = std::make_unique<T>();
    ((*layer).*init)();
    return layer;
}

inline std::unique_ptr<engine::Scene> sceneOf(std::unique_ptr<engine::Node> layer) {
    auto scene = engine::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

// A screen that holds nothing of its own (what it shows lives in the settings): when the window
// changes size (a tablet turned, a page resized) it is made again by `make`, laid out anew.
// `return remadeOnResize(sceneOf(create()), &MainMenu::scene);`
inline std::unique_ptr<engine::Scene> remadeOnResize(std::unique_ptr<engine::Scene> scene,
                                                     engine::Scene::Remake make) {
    scene->setRemake(std::move(make));
    return scene;
}
