// The queue between the activity's UI thread and the game's thread, and the game's frame.
#include "host/android/game_thread.h"

#include "engine/core/director.h"
#include "engine/gfx/textures.h"
#include "game/app/app_delegate.h"

namespace android {

namespace {

constexpr int kMaxSteps = 4;  // steps a frame catches up at most when the device falls behind

}  // namespace

void GameThread::post(const HostEvent& event) {
    std::lock_guard lock(mutex_);
    posted_.push_back(event);
}

void GameThread::frame(engine::Micros now) {
    std::vector<HostEvent> events;
    {
        std::lock_guard lock(mutex_);
        events.swap(posted_);
    }
    for (const HostEvent& e : events) handle(e, now);
    if (!started_ || background_) return;
    engine::Director& director = engine::director();
    const int steps = clock_.advance(now, kMaxSteps);
    for (int i = 0; i < steps; ++i) director.step(engine::kFrame);
    if (director.needsRedraw()) director.draw(engine::Textures::get().renderer());
}

void GameThread::handle(const HostEvent& e, engine::Micros now) {
    using K = HostEvent::Kind;
    if (e.kind == K::Surface) {
        // A surface re-created under a running game keeps the game's size (it reloads textures).
        if (!started_) {
            beforeStart_();
            height_ = static_cast<float>(e.height);
            clock_.start(now);
        }
        app::rendererInitialised(e.width, e.height);
        started_ = true;
        return;
    }
    // Nothing can be touched before the game has a surface.
    if (!started_) return;
    engine::Director& director = engine::director();
    const engine::Vec2 at{e.x, height_ - e.y};
    switch (e.kind) {
        case K::TouchBegan:
            director.touchBegan(e.finger, at);
            break;
        case K::TouchMoved:
            director.touchMoved(e.finger, at);
            break;
        case K::TouchEnded:
            director.touchEnded(e.finger, at);
            break;
        case K::TouchCancelled:
            director.touchCancelled(e.finger);
            break;
        case K::BackKey:
            director.backKey();
            break;
        case K::Background:
            if (background_) break;
            background_ = true;
            app::applicationDidEnterBackground();
            break;
        case K::Foreground:
            if (!background_) break;
            background_ = false;
            // The time away is not game time: timers go on where they stopped.
            clock_.start(now);
            app::applicationWillEnterForeground();
            break;
        case K::Surface:
            break;
    }
}

}  // namespace android
