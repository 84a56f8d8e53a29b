// How long the desktop window loop sleeps when it has nothing to draw: a frame while something
// moves, until the next timer while the game waits, until the next event in the background.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/log.h"
#include "host/desktop/window.h"

namespace {

using engine::kFrame;
using engine::Micros;

TEST(WindowLoopSleep, SleepsAFrameWhileMovingUntilTheTimerWhileWaitingAndForEverInTheBackground) {
    struct Case {
        const char* what;
        bool moving;   // a node runs an action
        bool timer;    // a timer is due in two seconds
        bool paused;   // the application is in the background
        Micros sleep;  // -1: until the next event
    };
    const Micros pending = 5000;  // real time already counted towards the next step
    const Case cases[] = {
        {"nothing to do", false, false, false, -1},
        {"an action runs", true, false, false, kFrame - pending},
        {"a question waits for a tap", false, true, false, engine::seconds(2) - pending},
        {"an action runs in the background", true, false, true, -1},
        {"a timer waits in the background", false, true, true, -1},
    };
    engine::NullRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::start();
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        engine::Director& director = engine::director();
        director.runWithScene(engine::Scene::create());
        engine::Node* node = director.runningScene()->addChild(std::make_unique<engine::Node>());
        if (c.moving) node->runAction(engine::repeatForever(engine::moveBy(1, {10, 0})));
        if (c.timer)
            node->scheduleOnce(
                "praise", [](float) {}, 2);
        if (c.paused) director.pause();
        director.draw(renderer);
        EXPECT_EQ(desktop::sleepTime(director, pending), c.sleep);

        director.markDirty();  // something changed and is not drawn yet: at the next frame
        EXPECT_EQ(desktop::sleepTime(director, pending), kFrame - pending);
    }
    engine::Director::reset();
}

}  // namespace
